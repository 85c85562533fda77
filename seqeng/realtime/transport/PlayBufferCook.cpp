#include "seqeng/realtime/transport/PlayBufferCook.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoConvert.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Chase.h"
#include "seqeng/realtime/transport/CookOutput.h"
#include "seqeng/realtime/transport/PlayingList.h"

uint32_t TempoEntryData(int hundredthsBpm)
{
    return seqcore::MakeData(seqcore::kTempo, static_cast<uint32_t>(hundredthsBpm));
}

uint32_t MeterEntryData(int beatsPerMeasure, int ticksPerBeat, int ppqDiv24)
{
    const uint32_t clocks = ppqDiv24 > 0 ? static_cast<uint32_t>(ticksPerBeat / ppqDiv24) & 0xFF : 0;
    return seqcore::MakeData(seqcore::kMeter, (static_cast<uint32_t>(beatsPerMeasure & 0xFF) << 8) | clocks);
}

namespace
{

// Where a track's streams start playing for a song position: the stream
// time that sounds at first, with 0 when that lies before the song.
long StreamStartFor(long first, long offset)
{
    if (offset < 0 && first < -offset)
        return 0;
    const long t = first - offset;
    return t < 0 ? 0 : t;
}

class BufferWriter
{
public:
    explicit BufferWriter(seqcore::PlayBuffer& buffer) : m_buffer(buffer) {}

    bool HasRoom(int entries) const { return m_buffer.count + entries <= seqcore::kMaxPlayEntries; }
    int Room() const { return seqcore::kMaxPlayEntries - m_buffer.count; }

    void Write(long tick, uint32_t data, int track, unsigned long device, uint16_t extra)
    {
        seqcore::PlayEntry& entry = m_buffer.entries[m_buffer.count];
        entry.tick = static_cast<int32_t>(tick);
        entry.data = data;
        entry.track = static_cast<uint16_t>(track);
        entry.device = static_cast<uint32_t>(device);
        entry.extra = extra;
        ++m_buffer.count;
    }

private:
    seqcore::PlayBuffer& m_buffer;
};

uint32_t ShortData(int status, int data1, int data2)
{
    return seqcore::MakeData(seqcore::kShortMsg, static_cast<uint32_t>(status & 0xFF)
                                                     | (static_cast<uint32_t>(data1 & 0xFF) << 8)
                                                     | (static_cast<uint32_t>(data2 & 0xFF) << 16));
}

typedef CCookWindow::Item Item;

// The entries of one event, without their tick, track and device: into
// parts (room for three), their number returned; 0 for kinds that play
// nothing. A MIDI track's events play on chan when it is 0..15, else on
// their own channel; an audio track plays its controllers through the
// audio engine.
int EventEntries(const CEvent& event, bool audio, int chan, Item* parts)
{
    Item& part = parts[0];
    part.extra = 0;
    part.group = 1;
    part.deferred = 0;
    if (audio)
    {
        if (event.GetType() != CEvent::Control)
            return 0;
        part.data = seqcore::MakeData(seqcore::kAudioCtrl,
                                      (0xB0u | static_cast<uint32_t>(event.GetMidiChan()))
                                          | (static_cast<uint32_t>(event.GetCtrlNum() & 0xFF) << 8)
                                          | (static_cast<uint32_t>(event.GetCtrlVal() & 0xFF) << 16));
        return 1;
    }
    if (chan < 0)
        chan = event.GetMidiChan();
    switch (event.GetType())
    {
    case CEvent::Note:
        part.data = ShortData(0x90 | chan, event.GetKey() & 0x7F, event.GetVel() & 0x7F);
        part.extra = event.GetDur();
        return 1;
    case CEvent::KeyAft:
        part.data = ShortData(0xA0 | chan, event.GetKey() & 0x7F, event.GetPressure() & 0x7F);
        return 1;
    case CEvent::Control:
        part.data = ShortData(0xB0 | chan, event.GetCtrlNum(), event.GetCtrlVal());
        return 1;
    case CEvent::Patch:
    {
        CEvent split[3];
        const unsigned int n = CInstrument::SeparateBankAndPatch(event, split);
        for (unsigned int i = 0; i < n; ++i)
        {
            parts[i].extra = 0;
            parts[i].group = i == 0 ? static_cast<uint8_t>(n) : 0;
            parts[i].deferred = 0;
            parts[i].data = split[i].GetType() == CEvent::Control
                                ? ShortData(0xB0 | chan, split[i].GetCtrlNum(), split[i].GetCtrlVal())
                                : ShortData(0xC0 | chan, split[i].GetPatch() & 0x7F, 0);
        }
        return static_cast<int>(n);
    }
    case CEvent::ChanAft:
        part.data = ShortData(0xD0 | chan, event.GetPressure(), 0);
        return 1;
    case CEvent::Wheel:
        part.data = ShortData(0xE0 | chan, event.GetWheelLSB(), event.GetWheelMSB());
        return 1;
    case CEvent::RPN:
    case CEvent::NRPN:
    {
        const seqcore::PlayKind kind = event.GetType() == CEvent::RPN ? seqcore::kRpn : seqcore::kNrpn;
        part.data = seqcore::MakeData(kind, (static_cast<uint32_t>(chan) << 16) | (event.GetCtrlVal() & 0x3FFF));
        part.extra = static_cast<uint16_t>(event.GetCtrlNum() & 0x3FFF);
        return 1;
    }
    case CEvent::MCICmd:
    case CEvent::SysxData:
    case CEvent::SysxBank:
        // A place holder in the buffer; the event itself waits in the
        // deferred send queue unless its track is muted.
        part.data = seqcore::MakeData(seqcore::kPlaceHolder, 0);
        part.deferred = 1;
        return 1;
    default:
        return 0;
    }
}

void RestartAt(const CookContext& c, long first)
{
    CSeq* song = c.song;
    CTempoMap* tempos = song->GetTempoMap();
    CMeterMap* meters = song->GetMeterMap();
    SeqCoreObject* core = c.core;

    const int ti = tempos->IndexForTime(first);
    const CTempo tempo = tempos->GetAt(ti);
    core->SetTimebase(static_cast<unsigned long>(song->GetPPQ()));
    core->SetTempo(static_cast<unsigned long>(tempo.GetBPM()));
    const int64_t clock = static_cast<int64_t>(MicrosecondsPerQuarter(static_cast<unsigned long>(tempo.GetBPM())))
                              * (first - tempo.GetTime())
                          + tempo.GetCount();
    core->SetTempoClock(static_cast<unsigned long>(static_cast<uint32_t>(clock)));
    *c.ixTempoMap = ti + 1;

    const int mi = meters->IndexForTime(first);
    const CMeterKey meter = meters->GetAt(mi);
    core->SetMeterBeats(static_cast<unsigned long>(meter.GetTop()));
    // A song of fewer than 24 ticks a quarter has no whole ticks per MIDI
    // clock: it gives no clock count, and the core keeps the one it has.
    const int ticksPerClock = song->GetPPQDiv24();
    core->SetBeatClocks(ticksPerClock > 0 ? static_cast<unsigned long>(meter.GetTicksPerBeat() / ticksPerClock) : 0);
    *c.ixMeterMap = mi + 1;

    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        CTrack* track = tracks->GetAt(i);
        if (!track || track->GetIsArchived())
            continue;
        const long t = StreamStartFor(first, track->GetTimePlus());
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            c.list->Add(streams->GetAt(s), t, 0);
        core->SetTrackProps(static_cast<unsigned long>(track->GetTrackNumber()), track->GetIsMute() ? 1 : 0,
                            static_cast<unsigned long>(track->GetKeyPlus() & 0xFFFF),
                            static_cast<unsigned long>(track->GetVelPlus() & 0xFFFF));
        if (!track->GetIsMute() && (first == 0 || song->GetHasMoved())
            && (track->GetChan() >= 0 || track->IsAudioTrack()))
        {
            if (track->GetPatch() != -1)
            {
                CEvent patch(CEvent::Patch, track->GetBank(), track->GetPatch());
                patch.SetBankSelectMethod(track->GetBankSelectMethod());
                c.output->RenderNow(track, patch);
            }
            if (track->GetVolume() != -1)
                c.output->RenderNow(track, CEvent(CEvent::Control, 7, track->GetVolume()));
            if (track->GetPan() != -1)
                c.output->RenderNow(track, CEvent(CEvent::Control, 10, track->GetPan()));
        }
    }
    c.list->Sort();
    c.list->Seek(first);
    if (song->GetOutputProps()->m_bSearchback)
    {
        if (first > 0 && song->GetHasMoved())
            ChaseControllers(first, *c.list, *c.output);
        else if (first == 0)
            SendTimeZeroAudioControllers(*c.list, *c.output);
    }
    song->SetHasMoved(0);
}

void LoopRestartAt(const CookContext& c, BufferWriter& out, long first)
{
    CSeq* song = c.song;
    CTempoMap* tempos = song->GetTempoMap();
    CMeterMap* meters = song->GetMeterMap();
    const int ti = tempos->IndexForTime(first);
    out.Write(first, TempoEntryData(tempos->GetAt(ti).GetBPM()), 0, 0, 0);
    *c.ixTempoMap = ti + 1;
    const int mi = meters->IndexForTime(first);
    const CMeterKey meter = meters->GetAt(mi);
    out.Write(first, MeterEntryData(meter.GetTop(), meter.GetTicksPerBeat(), song->GetPPQDiv24()), 0, 0, 0);
    *c.ixMeterMap = mi + 1;

    CPlayingListHold hold(*c.list);
    for (int i = 0; i < c.list->GetCount(); ++i)
    {
        CStream* stream = c.list->GetAt(i);
        CTrack* track = stream->GetParentTrack();
        stream->SetPlayIndex(stream->IndexForTimeGE(StreamStartFor(first, track ? track->GetTimePlus() : 0)));
    }
    c.list->Seek(first);
}

// How far a window's gathering goes: every entry before tick, and at tick
// the entries of events while fitting entries remain. Once an event of that
// tick did not fit, fitting is -1 and nothing more of the tick is taken, so
// the next buffer plays the rest of it in order.
struct Reach
{
    long tick;
    int fitting;

    // Whether an event of n entries at t is gathered.
    bool Takes(long t, int n)
    {
        if (t < tick)
            return true;
        if (t > tick || fitting < 0)
            return false;
        if (n > fitting)
        {
            fitting = -1;
            return false;
        }
        fitting -= n;
        return true;
    }
};

// The tempo or meter entries due in the window, from map index *ix on; *ix
// ends past the last one gathered.
template <class Map, class Data>
void GatherMap(CCookWindow& window, Map& map, int source, int* ix, Reach& reach, Data data)
{
    const int count = map.GetLength();
    for (int& i = *ix; i >= 0 && i < count; ++i)
    {
        const long tick = map[i].GetTime() > window.First() ? map[i].GetTime() : window.First();
        if (!reach.Takes(tick, 1))
            break;
        window.Add({static_cast<int32_t>(tick), data(map[i]), 0, source, i, 0, 0, 1, 0});
    }
}

// The entries of one stream due in the window, from its play index on: the
// play index ends at the first event not gathered. A stream's events play
// in its own order at the cook time, which moves only forward: an event
// stored before the time reached (the window's first tick, or an earlier
// event's) plays at that time, and a take being filled only plays the
// events of the time itself, never replaying those it got before.
void GatherStream(CCookWindow& window, int source, CStream* stream, CTrack* track, unsigned long device, Reach& reach)
{
    CStreamReadLock hold(*stream);
    const int length = stream->GetLength();
    const CEvent* events = stream->GetStoredEvents();
    const long offset = track->GetTimePlus() + stream->GetTimeOffset();
    const bool take = stream->GetIsRecordStream() == CStream::RecordTake;
    const bool audio = track->GetPort() < 0;
    const int chan = track->GetChan() >= 0 ? (track->GetChan() & 0x0F) : -1;
    const uint16_t number = static_cast<uint16_t>(track->GetTrackNumber());
    long at = window.First();
    int index = stream->GetPlayIndex();
    for (; index < length; ++index)
    {
        const CEvent& event = events[index];
        const long time = event.GetTime() + offset;
        if (take && time < at)
            continue;
        const long tick = time > at ? time : at;
        Item parts[3];
        const int n = EventEntries(event, audio, chan, parts);
        if (!reach.Takes(tick, n))
            break;
        at = tick;
        for (int i = 0; i < n; ++i)
        {
            parts[i].tick = static_cast<int32_t>(tick);
            parts[i].device = static_cast<uint32_t>(device);
            parts[i].source = source;
            parts[i].index = index;
            parts[i].track = number;
            window.Add(parts[i]);
        }
    }
    stream->SetPlayIndex(index);
}

// Gathers the window's entries: the tempo and meter entries, then the
// streams from the first live one up to the first that starts after the
// buffer. A stream without a track or whose port has no device is passed
// over and keeps its place. Returns the index of the first stream passed
// over that way (the walk's end when none): the first live index never
// moves beyond it.
int GatherWindow(const CookContext& c, CCookWindow& window, long end, Reach reach)
{
    CSeq* song = c.song;
    const int ppqDiv24 = song->GetPPQDiv24();
    GatherMap(window, *song->GetTempoMap(), CCookWindow::kTempoSource, c.ixTempoMap, reach,
              [](const CTempo& tempo) { return TempoEntryData(tempo.GetBPM()); });
    GatherMap(window, *song->GetMeterMap(), CCookWindow::kMeterSource, c.ixMeterMap, reach,
              [ppqDiv24](const CMeterKey& meter) {
                  return MeterEntryData(meter.GetTop(), meter.GetTicksPerBeat(), ppqDiv24);
              });

    CPlayingList& list = *c.list;
    int passedOver = -1;
    int i = list.GetFirstLive();
    for (; i < list.GetCount(); ++i)
    {
        CStream* stream = list.GetAt(i);
        if (stream->GetStartTime() + list.GetMinTimePlus() > end)
            break;
        CTrack* track = stream->GetParentTrack();
        unsigned long device = 0;
        if (track && track->GetPort() >= 0)
            device = c.output->DeviceFor(track->GetPort());
        if (!track || (track->GetPort() >= 0 && !device))
        {
            if (passedOver < 0)
                passedOver = i;
            continue;
        }
        window.AddWalked(stream, stream->GetPlayIndex());
        GatherStream(window, window.WalkedCount() - 1, stream, track, device, reach);
    }
    return passedOver < 0 ? i : passedOver;
}

// The first live index moves past the streams at its front that have
// played their last event, up to limit.
void AdvanceFirstLive(CPlayingList& list, int limit)
{
    while (list.GetFirstLive() < limit)
    {
        const CStream* stream = list.GetAt(list.GetFirstLive());
        if (stream->GetPlayIndex() < stream->GetLength())
            break;
        list.AdvanceFirstLive();
    }
}

// The map indices and play indices from before a window's gathering, to
// gather it again from the same place.
struct WindowStart
{
    int tempo;
    int meter;
};

// Gathers the window again, only up to reach.
void Regather(const CookContext& c, CCookWindow& window, long end, const WindowStart& start, Reach reach)
{
    for (int w = 0; w < window.WalkedCount(); ++w)
        window.GetWalked(w).stream->SetPlayIndex(window.GetWalked(w).startIndex);
    *c.ixTempoMap = start.tempo;
    *c.ixMeterMap = start.meter;
    window.Clear();
    GatherWindow(c, window, end, reach);
}

// Writes the window's entries in order, handing the events that wait in
// the deferred send queue to it. Returns how many were written: fewer than
// all when the buffer or the deferred send queue is full.
int WriteWindow(const CookContext& c, BufferWriter& out, const CCookWindow& window)
{
    const int count = window.Count();
    for (int k = 0; k < count; ++k)
    {
        const Item& item = window.Sorted(k);
        if (item.group && !out.HasRoom(item.group))
            return k;
        if (item.deferred)
        {
            CStream* stream = window.GetWalked(item.source).stream;
            CTrack* track = stream->GetParentTrack();
            if (!track->GetIsMute())
            {
                CStreamReadLock hold(*stream);
                if (item.index >= stream->GetLength()
                    || !c.output->Defer(item.tick, &stream->GetRefAt(item.index, nullptr), track->GetPort()))
                    return k;
            }
        }
        out.Write(item.tick, item.data, item.track, item.device, item.extra);
    }
    return count;
}

// Writes the entries of the window from first to end, the caller holding
// the maps and the list. False when the buffer or the deferred send queue
// filled at *cook, the tick that the next buffer then starts at: every
// entry from there on is left to it, and the streams wait at its events.
bool MergeWindow(const CookContext& c, BufferWriter& out, long first, long end, long* cook)
{
    CPlayingList& list = *c.list;
    CCookWindow& window = list.GetWindow();
    *cook = first;
    if (!window.Begin(first, end, out.Room(), list.GetCount() - list.GetFirstLive()))
        return false;
    const WindowStart start = {*c.ixTempoMap, *c.ixMeterMap};
    const int liveLimit = GatherWindow(c, window, end, {window.End(), -1});
    bool cut = window.End() < end;
    long cutAt = window.End();
    if (window.Overflowed())
    {
        // More entries than the buffer holds: only those up to where it
        // fills are gathered.
        Reach reach = {0, 0};
        window.Limit(&reach.tick, &reach.fitting);
        Regather(c, window, end, start, reach);
        cut = true;
        cutAt = reach.tick;
    }
    window.Sort();
    const int written = WriteWindow(c, out, window);
    if (written < window.Count())
    {
        // The buffer ends at the tick of the first entry not written; the
        // entries written at that tick stay, and the window is gathered
        // again up to them, which leaves each stream at its first event
        // not written.
        cutAt = window.Sorted(written).tick;
        int atCut = 0;
        for (int k = written; k > 0 && window.Sorted(k - 1).tick == cutAt; --k)
            ++atCut;
        Regather(c, window, end, start, {cutAt, atCut});
        cut = true;
    }
    AdvanceFirstLive(list, liveLimit);
    *cook = cutAt;
    return !cut;
}

} // namespace

int CookPlayBuffer(const CookContext& c, seqcore::PlayBuffer& buffer)
{
    CSeq* song = c.song;
    CPlayingList& list = *c.list;
    const long first = buffer.firstTick;
    BufferWriter out(buffer);

    if (list.TakeResort())
    {
        list.Sort();
        list.Seek(first);
    }
    if (buffer.restart)
        RestartAt(c, first);
    else if (buffer.loopRestart)
        LoopRestartAt(c, out, first);

    CTempoMap::ReadHold tempoHold(*song->GetTempoMap());
    CMeterMap::ReadHold meterHold(*song->GetMeterMap());
    CPlayingListHold hold(list);
    long cook = first;
    if (!MergeWindow(c, out, first, buffer.endTick, &cook))
    {
        // The buffer ends where it filled; the next one starts at this tick
        // with the events not yet written.
        buffer.endTick = static_cast<int32_t>(cook);
        buffer.loopEnd = 0;
    }
    return 1;
}
