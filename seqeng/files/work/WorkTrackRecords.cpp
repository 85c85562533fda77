// The current version's track records: properties (36), bank-select method
// (54) and percussion layout (50, both versions).
#include "seqeng/files/work/WorkTrackRecords.h"

#include <climits>

#include "audio/engine/transport/AudChannels.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkTrackSettings.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

using namespace WorkFile;

namespace
{
// The stored ports that stood for the left and right side of a stereo
// output in files from machines with more outputs.
const int LeftSidePort = -3;
const int RightSidePort = -2;
const int PanLeft = 0;
const int PanRight = 127;

// An audio port that names no output of this machine plays through output
// channel 0; on a machine of one stereo output and no limit on playing audio
// tracks, a track of a former left or right side keeps its side as a pan.
// On a machine with no audio output at all the track keeps its port: it
// stays an audio track (that plays nowhere here), so that saving the song
// again does not turn it into a MIDI track for good.
void TakeAudioPort(CTrack* track, int port)
{
    if (port >= 0 || CTheOutPorts::GetAudioOutChan(port) >= 0 || CAudChannels::GetOutputCount() <= 0)
    {
        track->SetPort(port);
        return;
    }
    track->SetPort(CTheOutPorts::ConvertAudioChannelToPortNumber(0));
    if (CAudChannels::GetOutputCount() == 1 && CAudChannels::GetOutputBus(0) == CAudChannels::BusStereoOutput &&
        SeqGetMaxPlayingAudioTracks() == INT_MAX)
    {
        if (port == LeftSidePort)
            track->SetPan(PanLeft);
        else if (port == RightSidePort)
            track->SetPan(PanRight);
    }
}
}

CTrack* GetOrCreateTrack(CWorkLoad& load, int number)
{
    CTrack* track = nullptr;
    if (load.m_pSong->GetTracks()->Lookup(number, &track))
        return track;
    track = CTrack::Create(load.m_pSong, number);
    if (!track)
        load.m_in.Fail(CSeq::OutOfMemory);
    return track;
}

void ReadTrackPropsRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    CTrack* track = GetOrCreateTrack(load, in.U16());
    CString name, reserved;
    in.ShortString(name);
    const int bank = in.I16();
    const int patch = in.I16();
    const int volume = in.I16();
    const int pan = in.I16();
    const int keyPlus = in.I8();
    const int velPlus = in.I8();
    const int32_t timePlus = in.I32();
    const int splitKey = in.I8();
    const int clef = in.I8();
    in.ShortString(reserved);
    const int port = in.I8();
    const int chan = in.I8();
    const int mute = in.U8();
    const int archived = in.U8();
    if (!in.IsOk())
        return;
    track->SetName(name);
    track->SetBank(bank);
    track->SetPatch(patch);
    track->SetVolume(volume);
    track->SetPan(pan);
    track->SetKeyPlus(keyPlus);
    track->SetVelPlus(velPlus);
    track->SetTimePlus(timePlus);
    SetTrackStaff(track, splitKey, clef);
    TakeAudioPort(track, port);
    track->SetChan(chan);
    track->SetIsMute(mute);
    track->SetIsArchived(archived);
    TakeAssignedBankSelMethod(track);
}

void WriteTrackPropsRecord(CWorkWriter& out, const CTrack* track)
{
    const long lengthAt = out.BeginRecord(RecTrackProps);
    const CStaveConfig staff = track->GetStaveConfig();
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    out.ShortString(track->GetName());
    out.I16(track->GetBank());
    out.I16(track->GetPatch());
    out.I16(track->GetVolume());
    out.I16(track->GetPan());
    out.I8(track->GetKeyPlus());
    out.I8(track->GetVelPlus());
    out.I32(static_cast<int32_t>(track->GetTimePlus()));
    out.I8(staff.GetSplitKey());
    out.I8(staff.GetClef());
    out.ShortString("");
    out.I8(track->GetPort());
    out.I8(track->GetChan());
    out.U8(track->GetIsMute() ? 1 : 0);
    out.U8(track->GetIsArchived() ? 1 : 0);
    out.PatchRecordLength(lengthAt);
}

void ReadBankSelMethodRecord(CWorkLoad& load)
{
    const int32_t number = load.m_in.I32();
    const int32_t method = load.m_in.I32();
    if (!load.m_in.IsOk())
        return;
    if (CTrack* track = GetOrCreateTrack(load, number))
        track->SetBankSelectMethod(method);
}

void WriteBankSelMethodRecord(CWorkWriter& out, const CTrack* track)
{
    out.Record(RecBankSelMethod, 8);
    out.I32(track->GetTrackNumber());
    out.I32(track->GetBankSelectMethod());
}

void ReadPercLayoutRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    CTrack* track = GetOrCreateTrack(load, in.U16());
    const long length = in.BytesLeft();
    if (!in.IsOk())
        return;
    unsigned char* flat = static_cast<unsigned char*>(UtilAlloc(length > 0 ? static_cast<size_t>(length) : 1));
    CPercLayout* layout = flat ? CPercLayout::Create() : nullptr;
    if (!layout)
    {
        UtilFree(flat);
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    if (in.Read(flat, length))
    {
        // A layout that refuses an entry holds a pitch out of range; what
        // it took stays with the track.
        if (!layout->LoadFromFlat(flat, length))
            in.Fail(CSeq::BadData);
        track->SetPercLayout(layout);
        layout = nullptr;
    }
    CPercLayout::Destroy(layout);
    UtilFree(flat);
}

void WritePercLayoutRecord(CWorkWriter& out, const CTrack* track)
{
    const CPercLayout* layout = track->GetPercLayout();
    const long length = layout ? layout->FlatLength() : 0;
    if (length <= 0 || !out.IsOk())
        return;
    unsigned char* flat = static_cast<unsigned char*>(UtilAlloc(static_cast<size_t>(length)));
    if (!flat)
    {
        out.Fail(CSeq::OutOfMemory);
        return;
    }
    layout->SaveToFlat(flat);
    out.Record(RecPercLayout, 2 + length);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    out.Write(flat, length);
    UtilFree(flat);
}
