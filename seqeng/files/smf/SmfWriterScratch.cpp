// CSmfScratchSong: the maps moved by the set-up plan, and tracks merged into
// the scratch stream with their properties applied.
#include "seqeng/files/smf/SmfWriterScratch.h"

#include <algorithm>
#include <climits>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
const int LargestBank = 16383;

long HeldTime(long time)
{
    if (time < 0)
        return 0;
    return time > CEvent::MaxTime ? static_cast<long>(CEvent::MaxTime) : time;
}

// The kinds the chunk writer writes; the others are not copied at all.
bool IsWritten(CEvent::Type type)
{
    switch (type)
    {
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::SysxData:
    case CEvent::RPN:
    case CEvent::NRPN:
    case CEvent::Note:
    case CEvent::KeyAft:
    case CEvent::Control:
    case CEvent::Patch:
    case CEvent::ChanAft:
    case CEvent::Wheel:
    case CEvent::SysxBank:
        return true;
    default:
        return false;
    }
}

// A key moved by the track's transposition stays a key: below 0 and above
// 127 it keeps its pitch class in the lowest or highest octave.
int TransposedKey(int key, int offset)
{
    const int moved = key + offset;
    if (moved < 0)
        return (moved + 132) % 12;
    if (moved > 127)
        return moved % 12 + 108;
    return moved;
}
}

CSmfScratchSong::CSmfScratchSong(CSeq* song, const SmfSetupPlan& plan)
    : m_pSong(song), m_plan(plan), m_nPort(0)
{
    // Measures added after the first meter entry move every later entry by
    // the plan's ticks.
    const CMeterMap* meter = song->GetMeterMap();
    for (int i = 0; i < meter->GetLength(); ++i)
    {
        const CMeterKey key = meter->GetAt(i);
        m_meters.push_back({HeldTime(key.GetTime() + (i > 0 ? plan.tickOffset : 0)), key.GetTop(), key.GetBottom(),
                            key.GetKeySig()});
    }
    const CTempoMap* tempo = song->GetTempoMap();
    for (int i = 0; i < tempo->GetLength(); ++i)
    {
        const CTempo change = tempo->GetAt(i);
        m_tempos.push_back({HeldTime(change.GetTime() + (i > 0 ? plan.tickOffset : 0)), change.GetBPM()});
    }
    const CMarkerMap* markers = song->GetMarkerMap();
    for (int i = 0; i < markers->GetLength(); ++i)
    {
        const CMarker& marker = markers->GetAt(i);
        m_markers.push_back({HeldTime(markers->GetTickTime(marker) + plan.tickOffset), marker.GetIsLocked(),
                             marker.GetName() ? marker.GetName() : ""});
    }
}

void CSmfScratchSong::EmptyStream()
{
    m_events.clear();
    m_order.clear();
}

void CSmfScratchSong::add(const CEvent& event, long time)
{
    m_events.push_back(event);
    m_events.back().SetTime(HeldTime(time));
}

bool CSmfScratchSong::addPatch(const CEvent& patch, long setUpTime)
{
    const int bank = patch.GetBank();
    const int method = patch.GetBankSelectMethod();
    CEvent sendable(patch);
    // A bank that no bank-select message can carry (read from a damaged file,
    // say) is left out: the patch change goes alone rather than the song
    // failing to save.
    if (bank != -1 && (method < CInstrument::BankSelNormal || method > CInstrument::BankSelPatch100 || bank < 0 ||
                       bank > LargestBank))
        sendable.SetBank(-1);
    CEvent split[3];
    const unsigned count = CInstrument::SeparateBankAndPatch(sendable, split);
    for (unsigned i = 0; i < count; ++i)
    {
        long time = patch.GetTime();
        if (setUpTime >= 0)
        {
            // Bank selects first, the patch change after them.
            const int k = split[i].GetType() == CEvent::Patch ? 2 : split[i].GetCtrlNum() == 32 ? 1 : 0;
            time = setUpTime + k;
        }
        add(split[i], time);
    }
    return true;
}

bool CSmfScratchSong::addTrackSetupEvents(const CTrack* track, int chan)
{
    if (chan < 0 || chan > 15)
        return true;
    // With a set-up plan each channel's set-up lies on beat 2 of the first
    // measure, five ticks apart from the next channel's.
    const CMeterMap* meter = m_pSong->GetMeterMap();
    const long base = m_plan.wanted ? meter->Mbt2Tick(1, 2, 5 * chan) : 0;
    if (track->GetPatch() != -1)
    {
        CEvent patch(CEvent::Patch, track->GetBank(), track->GetPatch());
        patch.SetBankSelectMethod(track->GetBankSelectMethod());
        patch.SetMidiChan(chan);
        patch.SetTime(0);
        if (!addPatch(patch, m_plan.wanted ? base : -1))
            return false;
    }
    const long time = m_plan.wanted ? base + 3 : 0;
    if (track->GetVolume() >= 0)
    {
        CEvent volume(CEvent::Control, 7, track->GetVolume());
        volume.SetMidiChan(chan);
        add(volume, time);
    }
    if (track->GetPan() >= 0)
    {
        CEvent pan(CEvent::Control, 10, track->GetPan());
        pan.SetMidiChan(chan);
        add(pan, time);
    }
    return true;
}

bool CSmfScratchSong::MergeTrack(const CTrack* track)
{
    m_nPort = track->GetPort();
    m_name = track->GetName() ? track->GetName() : "";
    const int chan = track->GetChan();
    if (!addTrackSetupEvents(track, chan))
        return false;

    const CStreamPtrArray* streams = track->GetStreams();
    long firstNote = LONG_MAX;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            if (stream->GetRefAt(i, &time).GetType() == CEvent::Note)
            {
                firstNote = std::min(firstNote, time);
                break;
            }
        }
    }
    // The set-up room keeps only what comes before the song's music: an
    // event after the song's first note but before the track's own (a
    // track without notes, or one that starts later) plays while the music
    // plays, and moves with it. Left in place, a bank, patch, volume or pan
    // change there would come before the track's properties, which the
    // song plays first, and be replaced by them.
    if (m_plan.firstMusic != LONG_MAX)
        firstNote = std::min(firstNote, m_plan.firstMusic - track->GetTimePlus());

    const int keyPlus = track->GetKeyPlus();
    const int velPlus = track->GetVelPlus();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        bool noteSeen = false;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            const CEvent& source = stream->GetRefAt(i, &time);
            const CEvent::Type type = source.GetType();
            if (!IsWritten(type))
                continue;
            CEvent event(source);
            if (event.HasMidiChan() && chan >= 0 && chan <= 15)
                event.SetMidiChan(chan);
            if (type == CEvent::Note)
            {
                noteSeen = true;
                if (keyPlus)
                    event.SetKey(TransposedKey(event.GetKey(), keyPlus));
                if (velPlus)
                    event.SetVel(std::min(127, std::max(1, event.GetVel() + velPlus)));
            }
            // What lies before the first note stays in the set-up room; the
            // music moves by the plan.
            if (noteSeen || time > firstNote)
                time += m_plan.tickOffset;
            time += track->GetTimePlus();
            if (time < 0)
                time = 0;
            if (type == CEvent::Patch)
            {
                event.SetTime(HeldTime(time));
                if (!addPatch(event, -1))
                    return false;
                continue;
            }
            add(event, time);
        }
    }
    return true;
}

void CSmfScratchSong::Sort()
{
    m_order.resize(m_events.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](uint32_t a, uint32_t b) { return m_events[a].GetTime() < m_events[b].GetTime(); });
}
