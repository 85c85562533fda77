// CSmfScratchSong: the maps moved by the set-up plan, and tracks merged into
// the scratch stream with their properties applied.
#include "seqeng/files/smf/SmfWriterScratch.h"

#include <algorithm>
#include <climits>

#include "seqeng/files/smf/SmfMetaTypes.h"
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

// Calls visit(event, time, music) for each event of the track that the file
// holds, stream after stream, in order: time is the event's own, music
// whether it moves with the music. What lies before the first note of its
// stream and at or before the track's first note stays in the set-up room,
// unless it comes after the song's first note: it then plays while the
// music plays, and moves with it; so does what a later track plays on a
// channel at the song's first note, which sounds there before it. Texts and
// lyrics belong to the music wherever they lie: a syllable at the first note
// is sung with it.
template <class Visit>
void WalkWrittenEvents(const CTrack* track, const SmfSetupPlan& plan, Visit visit)
{
    const CStreamPtrArray* streams = track->GetStreams();
    long firstNote = LONG_MAX;
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            if (StartsMusic(stream->GetRefAt(i, &time).GetType()))
            {
                firstNote = std::min(firstNote, time);
                break;
            }
        }
    }
    const long songFirstNote = plan.firstMusic == LONG_MAX ? LONG_MAX : plan.firstMusic - track->GetTimePlus();
    firstNote = std::min(firstNote, songFirstNote);
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        bool noteSeen = false;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            const CEvent& event = stream->GetRefAt(i, &time);
            if (!IsWritten(event.GetType()))
                continue;
            const CEvent::Type type = event.GetType();
            noteSeen = noteSeen || StartsMusic(type);
            const bool words = type == CEvent::Text || type == CEvent::Lyric;
            // System-exclusive data from the song's first note on is a timed
            // change inside the music, as a file is read.
            const bool timedData = (type == CEvent::SysxData || type == CEvent::SysxBank) && time >= songFirstNote;
            bool afterFirstNote = false;
            if (time == songFirstNote)
            {
                const int chan = SmfEventChannel(event, track->GetChan());
                afterFirstNote = chan >= 0 && track->GetTrackNumber() > plan.firstMusicTrack[chan];
            }
            visit(event, time, noteSeen || words || timedData || afterFirstNote || time > firstNote);
        }
    }
}
}

CSmfScratchSong::CSmfScratchSong(CSeq* song, const SmfSetupPlan& plan)
    : m_pSong(song), m_plan(plan), m_abSetsPatch{}, m_abSetsVolume{}, m_abSetsPan{}, m_nPort(0)
{
    if (plan.wanted)
        planSetupRoom();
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
        m_markers.push_back({HeldTime(markers->GetTickTime(marker) + plan.tickOffset),
                             marker.GetIsLocked() ? MetaCuePoint : MetaMarker, marker.GetName() ? marker.GetName() : ""});
    }
}

void CSmfScratchSong::AddSongTexts(const std::vector<SmfSongText>& texts)
{
    for (const SmfSongText& text : texts)
        m_markers.push_back({HeldTime(text.time + m_plan.tickOffset), MetaText, text.text});
    std::stable_sort(m_markers.begin(), m_markers.end(),
                     [](const MarkerItem& a, const MarkerItem& b) { return a.time < b.time; });
}

bool CSmfScratchSong::isSetByProperty(const CEvent& event, int chan) const
{
    if (chan < 0 || chan > 15)
        return false;
    const CEvent::Type type = event.GetType();
    const int number = type == CEvent::Control ? event.GetCtrlNum() : -1;
    const bool patchKind = type == CEvent::Patch || number == 0 || number == 32;
    return (patchKind && m_abSetsPatch[chan]) || (number == 7 && m_abSetsVolume[chan])
           || (number == 10 && m_abSetsPan[chan]);
}

int CSmfScratchSong::setupRankChannel(const CTrack* track, const CEvent& event) const
{
    const int chan = SmfEventChannel(event, track->GetChan());
    if (isSetByProperty(event, chan))
        return chan;
    // System-exclusive data ends the part of a track that sets its
    // properties up, so what a track's properties stand for must come
    // before its data: the data goes after the properties too.
    const CEvent::Type type = event.GetType();
    const int trackChan = track->GetChan();
    const bool hasProperty = track->GetPatch() != -1 || track->GetVolume() >= 0 || track->GetPan() >= 0;
    if ((type == CEvent::SysxData || type == CEvent::SysxBank) && trackChan >= 0 && trackChan <= 15 && hasProperty)
        return trackChan;
    return -1;
}

void CSmfScratchSong::planSetupRoom()
{
    // A song plays every track's properties before any event, so a bank,
    // patch, volume or pan event in the set-up room leaves its value in
    // force over the property of its kind on its channel, whichever track
    // the property belongs to. Such events go after their channel's set-up
    // ticks, one tick apart in the order the song plays them (by time, then
    // track), so that no file reader's order at one tick can change which
    // value is left.
    const CIntToTrackPtrDict* tracks = m_pSong->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        const int chan = track->GetChan();
        if (chan < 0 || chan > 15)
            continue;
        m_abSetsPatch[chan] = m_abSetsPatch[chan] || track->GetPatch() != -1;
        m_abSetsVolume[chan] = m_abSetsVolume[chan] || track->GetVolume() >= 0;
        m_abSetsPan[chan] = m_abSetsPan[chan] || track->GetPan() >= 0;
    }
    struct Kept
    {
        long time;
        std::vector<long>* moves;
        size_t slot;
    };
    std::vector<Kept> kept[16];
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        std::vector<long>& moves = m_setupMoves[track];
        WalkWrittenEvents(track, m_plan, [&](const CEvent& event, long time, bool music) {
            const int chan = music ? -1 : setupRankChannel(track, event);
            if (chan < 0)
                return;
            kept[chan].push_back({std::max(0L, time + track->GetTimePlus()), &moves, moves.size()});
            moves.push_back(0);
        });
    }
    const CMeterMap* meter = m_pSong->GetMeterMap();
    for (int chan = 0; chan < 16; ++chan)
    {
        std::stable_sort(kept[chan].begin(), kept[chan].end(),
                         [](const Kept& a, const Kept& b) { return a.time < b.time; });
        const long after = meter->Mbt2Tick(1, 2, 5 * chan + 4);
        for (size_t rank = 0; rank < kept[chan].size(); ++rank)
            (*kept[chan][rank].moves)[kept[chan][rank].slot] =
                std::max(kept[chan][rank].time, after + static_cast<long>(rank));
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

    const auto found = m_setupMoves.find(track);
    const std::vector<long>* moves = found == m_setupMoves.end() ? nullptr : &found->second;
    size_t nextMove = 0;
    const int keyPlus = track->GetKeyPlus();
    const int velPlus = track->GetVelPlus();
    bool ok = true;
    WalkWrittenEvents(track, m_plan, [&](const CEvent& source, long time, bool music) {
        if (!ok)
            return;
        CEvent event(source);
        if (event.HasMidiChan() && chan >= 0 && chan <= 15)
            event.SetMidiChan(chan);
        if (event.GetType() == CEvent::Note)
        {
            if (keyPlus)
                event.SetKey(TransposedKey(event.GetKey(), keyPlus));
            if (velPlus)
                event.SetVel(std::min(127, std::max(1, event.GetVel() + velPlus)));
        }
        // What lies before the first note stays in the set-up room; the
        // music moves by the plan.
        if (music)
            time += m_plan.tickOffset;
        time += track->GetTimePlus();
        if (time < 0)
            time = 0;
        if (!music && moves && setupRankChannel(track, source) >= 0 && nextMove < moves->size())
            time = (*moves)[nextMove++];
        if (event.GetType() == CEvent::Patch)
        {
            event.SetTime(HeldTime(time));
            ok = addPatch(event, -1);
            return;
        }
        add(event, time);
    });
    return ok;
}

void CSmfScratchSong::Sort()
{
    m_order.resize(m_events.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](uint32_t a, uint32_t b) { return m_events[a].GetTime() < m_events[b].GetTime(); });
}
