/*
 * Plays songs through the engine's transport, with g_srk.song as the one current song that all the
 * methods work on. Open first puts an empty song in place, loads the file into a separate song and
 * swaps that in only if the load succeeded; Close goes back to an empty song. Positions are in
 * ticks, and timeText turns them into text.
 */
#include "playlist/app/media/WrkFile.h"

#include <cstring>

#include "audio/engine/transport/AudTransport.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "seqeng/files/bundle/BundleLoad.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "util/files/BufDiskFile.h"

bool EmptyCurrentSong()
{
    // Made before anything is touched, so a failure here leaves the old song current.
    CSeq* empty = CSeq::Create();
    if (!empty)
        return false;
    if (!CTransport::SetPlaySeq(empty))
    {
        // The old song still plays: it must stop before it goes.
        CTransport::Stop(0);
        CTransport::SetPlaySeq(empty);
    }
    if (g_srk.song)
        CSeq::Destroy(g_srk.song);
    g_srk.song = empty;
    CAudioRecordMapper::ClearAll();
    CAudTransport::SetSampleRate(-1);
    return true;
}

CWrkFile::CWrkFile(const char* path)
{
    strncpy(m_szPath, path, sizeof m_szPath - 1);
    m_szPath[sizeof m_szPath - 1] = 0;
    SetMci(0);
}

int CWrkFile::Open()
{
    if (!EmptyCurrentSong())
        return 0;
    CSeq* song = CSeq::Create();
    if (!song)
        return 0;
    bool loaded = false;
    {
        CBufDiskFile file(8192);
        if (file.Open(m_szPath, CFile::OpenRead))
        {
            // Truncated loops count as loaded without a message, missing audio counts as loaded
            // with one, and a bad format gets a second try as a bundle.
            const CSeq::FileResult result = song->Load(file, m_szPath);
            file.Close();
            switch (result)
            {
            case CSeq::Ok:
            case CSeq::LoopsTruncated:
                loaded = true;
                break;
            case CSeq::AudioMissing:
                SrkMessageBoxTitled(IDS_AUDIO_MISSING, "Error", MB_OK | MB_ICONEXCLAMATION);
                loaded = true;
                break;
            case CSeq::BadFormat:
                // What a bundle gives: its song is in the "wrk4" chunk.
                loaded = LoadBundle(song, m_szPath);
                break;
            default:
                break;
            }
        }
    }
    if (!loaded)
    {
        // The half-loaded song was never made current, so it can go at once; the empty song stays
        // in place.
        CSeq::Destroy(song);
        return 0;
    }
    CSeq* empty = g_srk.song;
    g_srk.song = song;
    // While the transport is playing, its play song is left alone; Play sets it again before it
    // starts.
    if (!CTransport::IsPlaying())
        CTransport::SetPlaySeq(song);
    // The empty song is destroyed only if the transport no longer holds it, as it would otherwise
    // be left with a dead pointer.
    if (CTransport::GetPlaySeq() != empty)
        CSeq::Destroy(empty);
    if (song->RequiresPatchCaching())
        song->CachePatches();
    return 1;
}

int CWrkFile::Close()
{
    EmptyCurrentSong();
    return 1;
}

int CWrkFile::Play()
{
    CTransport::SetPlaySeq(g_srk.song);
    CTransport::SetNextSeq(nullptr);
    return CTransport::Start(nullptr, nullptr) ? 1 : 0;
}

int CWrkFile::Stop()
{
    return CTransport::Stop(0) ? 1 : 0;
}

int CWrkFile::Scan(int percent)
{
    CSeq* song = g_srk.song;
    // The position is a share of the end time: 50 percent of 1920 ticks is 960. The 64-bit product
    // keeps long songs from overflowing.
    song->SetNow(static_cast<long>(static_cast<long long>(song->GetEndTime()) * percent / 100));
    return 1;
}

const char* CWrkFile::timeText(long tick)
{
    CSeq* song = g_srk.song;
    if (m_bHmsf)
        song->GetTempoMap()->Tick2HmsfStr(tick, m_szText);
    else
        song->GetMeterMap()->Tick2MbtStr(tick, m_szText, 0);
    return m_szText;
}

const char* CWrkFile::TimeTextAtPercent(int percent)
{
    return timeText(static_cast<long>(static_cast<long long>(g_srk.song->GetEndTime()) * percent / 100));
}

const char* CWrkFile::PositionText(int* percent)
{
    // An end time of 0 would divide by zero, so an empty song reports 1 percent.
    CSeq* song = g_srk.song;
    const long now = song->GetNow();
    const long end = song->GetEndTime();
    *percent = end == 0 ? 1 : static_cast<int>(static_cast<long long>(now) * 100 / end);
    return timeText(now);
}
