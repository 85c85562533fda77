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

#include <climits>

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

// The entries of one event of a MIDI track at tick. False, with nothing
// written, when the buffer has no room for all of them or the deferred
// send queue cannot take the event now.
bool WriteMidiEvent(BufferWriter& out, ICookOutput& output, long tick, CTrack* track, unsigned long device,
                    const CEvent& event, int port)
{
    const int number = track->GetTrackNumber();
    const int chan = track->GetChan() >= 0 ? (track->GetChan() & 0x0F) : event.GetMidiChan();
    switch (event.GetType())
    {
    case CEvent::Note:
        if (!out.HasRoom(1))
            return false;
        out.Write(tick, ShortData(0x90 | chan, event.GetKey() & 0x7F, event.GetVel() & 0x7F), number, device,
                  event.GetDur());
        return true;
    case CEvent::KeyAft:
        if (!out.HasRoom(1))
            return false;
        out.Write(tick, ShortData(0xA0 | chan, event.GetKey() & 0x7F, event.GetPressure() & 0x7F), number, device, 0);
        return true;
    case CEvent::Control:
        if (!out.HasRoom(1))
            return false;
        out.Write(tick, ShortData(0xB0 | chan, event.GetCtrlNum(), event.GetCtrlVal()), number, device, 0);
        return true;
    case CEvent::Patch:
    {
        CEvent parts[3];
        const unsigned int n = CInstrument::SeparateBankAndPatch(event, parts);
        if (!out.HasRoom(static_cast<int>(n)))
            return false;
        for (unsigned int i = 0; i < n; ++i)
        {
            if (parts[i].GetType() == CEvent::Control)
                out.Write(tick, ShortData(0xB0 | chan, parts[i].GetCtrlNum(), parts[i].GetCtrlVal()), number, device, 0);
            else
                out.Write(tick, ShortData(0xC0 | chan, parts[i].GetPatch() & 0x7F, 0), number, device, 0);
        }
        return true;
    }
    case CEvent::ChanAft:
        if (!out.HasRoom(1))
            return false;
        out.Write(tick, ShortData(0xD0 | chan, event.GetPressure(), 0), number, device, 0);
        return true;
    case CEvent::Wheel:
        if (!out.HasRoom(1))
            return false;
        out.Write(tick, ShortData(0xE0 | chan, event.GetWheelLSB(), event.GetWheelMSB()), number, device, 0);
        return true;
    case CEvent::RPN:
    case CEvent::NRPN:
    {
        if (!out.HasRoom(1))
            return false;
        const seqcore::PlayKind kind = event.GetType() == CEvent::RPN ? seqcore::kRpn : seqcore::kNrpn;
        out.Write(tick, seqcore::MakeData(kind, (static_cast<uint32_t>(chan) << 16) | (event.GetCtrlVal() & 0x3FFF)),
                  number, device, static_cast<uint16_t>(event.GetCtrlNum() & 0x3FFF));
        return true;
    }
    case CEvent::MCICmd:
    case CEvent::SysxData:
    case CEvent::SysxBank:
        if (!out.HasRoom(1))
            return false;
        if (!track->GetIsMute() && !output.Defer(tick, &event, port))
            return false;
        out.Write(tick, seqcore::MakeData(seqcore::kPlaceHolder, 0), number, device, 0);
        return true;
    default:
        return true;
    }
}

// An audio track plays its controllers through the audio engine.
bool WriteAudioEvent(BufferWriter& out, long tick, CTrack* track, const CEvent& event)
{
    if (event.GetType() != CEvent::Control)
        return true;
    if (!out.HasRoom(1))
        return false;
    const uint32_t message = (0xB0u | static_cast<uint32_t>(event.GetMidiChan()))
                             | (static_cast<uint32_t>(event.GetCtrlNum() & 0xFF) << 8)
                             | (static_cast<uint32_t>(event.GetCtrlVal() & 0xFF) << 16);
    out.Write(tick, seqcore::MakeData(seqcore::kAudioCtrl, message), track->GetTrackNumber(), 0, 0);
    return true;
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

// The tick (with the track's offset) of the stream's next event; false when
// it has played its last.
bool NextEventTick(const CStream& stream, long offset, long* tick)
{
    CStreamReadLock hold(stream);
    if (stream.GetPlayIndex() >= stream.GetLength())
        return false;
    long time = 0;
    stream.GetRefAt(stream.GetPlayIndex(), &time);
    *tick = time + offset;
    return true;
}

// The streams this buffer walks, from the first live one up to the first
// that starts after the buffer, each keyed by its next event (one due
// before the buffer is due at its first tick). A stream without a track or
// whose port has no device is passed over and keeps its place. Returns the
// index of the first stream passed over that way (the walk's end when
// none): the first live index never moves beyond it.
int StartMerge(const CookContext& c, long first, long end, CPlayMerge& merge)
{
    CPlayingList& list = *c.list;
    merge.Clear();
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
        long tick = 0;
        if (NextEventTick(*stream, track->GetTimePlus(), &tick))
            merge.Push({tick < first ? first : tick, i, device});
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

// Writes the entries of the window from first to end, the caller holding
// the maps and the list. False when the buffer or the deferred send queue
// filled at *cook, the tick that the next buffer then starts at.
bool MergeWindow(const CookContext& c, BufferWriter& out, long first, long end, long* cook)
{
    CSeq* song = c.song;
    CPlayingList& list = *c.list;
    CTempoMap* tempos = song->GetTempoMap();
    CMeterMap* meters = song->GetMeterMap();
    const int tempoCount = tempos->GetLength();
    const int meterCount = meters->GetLength();
    CPlayMerge& merge = list.GetMerge();
    *cook = first;
    if (!merge.Reserve(list.GetCount()))
        return false;
    const int liveLimit = StartMerge(c, first, end, merge);
    auto filled = [&]() {
        AdvanceFirstLive(list, liveLimit);
        return false;
    };

    for (;;)
    {
        const long at = *cook;
        bool more = false;
        long next = LONG_MAX;

        int& ti = *c.ixTempoMap;
        if (ti >= 0 && ti < tempoCount)
        {
            const CTempo& tempo = (*tempos)[ti];
            if (tempo.GetTime() == at)
            {
                if (!out.HasRoom(1))
                    return filled();
                out.Write(at, TempoEntryData(tempo.GetBPM()), 0, 0, 0);
                ++ti;
            }
            if (ti < tempoCount)
            {
                next = (*tempos)[ti].GetTime() < next ? (*tempos)[ti].GetTime() : next;
                more = true;
            }
        }
        int& mi = *c.ixMeterMap;
        if (mi >= 0 && mi < meterCount)
        {
            const CMeterKey& meter = (*meters)[mi];
            if (meter.GetTime() == at)
            {
                if (!out.HasRoom(1))
                    return filled();
                out.Write(at, MeterEntryData(meter.GetTop(), meter.GetTicksPerBeat(), song->GetPPQDiv24()), 0, 0, 0);
                ++mi;
            }
            if (mi < meterCount)
            {
                next = (*meters)[mi].GetTime() < next ? (*meters)[mi].GetTime() : next;
                more = true;
            }
        }

        // Every stream due at this tick, in list order. A take being filled
        // only plays the events of the tick itself: it never replays those
        // it got before.
        while (!merge.IsEmpty() && merge.Top().tick <= at)
        {
            const CPlayMerge::Cursor cursor = merge.Top();
            CStream* stream = list.GetAt(cursor.index);
            CTrack* track = stream->GetParentTrack();
            const int port = track->GetPort();
            const long offset = track->GetTimePlus();
            const bool take = stream->GetIsRecordStream() == CStream::RecordTake;
            CStreamReadLock streamHold(*stream);
            const int length = stream->GetLength();
            bool left = false;
            long later = 0;
            while (stream->GetPlayIndex() < length)
            {
                long time = 0;
                const CEvent& event = stream->GetRefAt(stream->GetPlayIndex(), &time);
                if (time + offset > at)
                {
                    left = true;
                    later = time + offset;
                    break;
                }
                if (!take || time + offset == at)
                {
                    const bool written = port >= 0 ? WriteMidiEvent(out, *c.output, at, track, cursor.device, event, port)
                                                   : WriteAudioEvent(out, at, track, event);
                    if (!written)
                        return filled();
                }
                stream->IncrementPlayIndex();
            }
            if (left)
                merge.MoveTopTo(later);
            else
                merge.Pop();
        }
        if (!merge.IsEmpty())
        {
            if (merge.Top().tick < next)
                next = merge.Top().tick;
            more = true;
        }

        if (!more)
            break;
        *cook = next;
        if (next >= end)
            break;
    }
    AdvanceFirstLive(list, liveLimit);
    return true;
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
