#include "seqeng/files/work/WorkEventRead.h"

#include <cstring>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/clips/AudEvent.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkEmbeddedWave.h"
#include "seqeng/files/work/WorkEventEncoding.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "util/strings/String.h"

namespace
{
// Appends the event (in the stream's run of appends, which CBulkLoad ends);
// OutOfMemory when the stream cannot take it.
void Append(CWorkReader& in, CStream* stream, const CEvent& event)
{
    if (!stream->BulkAppend(event))
        in.Fail(CSeq::OutOfMemory);
}

// Text, Lyric, MCICmd: a uint32 length and the text.
void ReadTextEvent(CWorkReader& in, CEvent::Type type, long time, CStream* stream)
{
    CString text;
    if (!in.Text(in.U32(), text))
        return;
    CEvent event(type, static_cast<const char*>(text));
    if (!text.IsEmpty() && !*event.GetText())
    {
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    event.SetTime(time);
    Append(in, stream, event);
}

void ReadExpressionEvent(CWorkReader& in, long time, CStream* stream)
{
    in.U16();
    ReadTextEvent(in, CEvent::Expression, time, stream);
}

void ReadHairpinEvent(CWorkReader& in, long time, CStream* stream)
{
    const unsigned crescendo = in.U16();
    const uint16_t duration = in.U16();
    in.U32();
    if (!in.IsOk())
        return;
    CEvent event(CEvent::Hairpin);
    event.SetIsCrescendo(crescendo != 0);
    event.SetDur(duration);
    event.SetTime(time);
    Append(in, stream, event);
}

void ReadChordEvent(CWorkReader& in, long time, CStream* stream)
{
    CString name;
    if (!in.Text(in.U32(), name))
        return;
    const int strings = in.U8();
    int8_t grid[2 * CEvent::MaxGridStrings];
    if (!in.Read(grid, 2 * strings))
        return;
    CEvent event(CEvent::Chord, static_cast<const char*>(name));
    if (std::strcmp(event.GetText(), name) != 0 || !event.SetGridStringCount(strings))
    {
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    for (int i = 0; i < strings; ++i)
    {
        event.SetFret(i, grid[2 * i]);
        // A finger no hand has (a damaged byte) is left unset.
        const int finger = grid[2 * i + 1];
        const bool known = finger >= CEvent::FingerUnset && finger <= CEvent::FingerThumb;
        event.SetFinger(i, known ? static_cast<CEvent::Finger>(finger) : CEvent::FingerUnset);
    }
    event.SetTime(time);
    Append(in, stream, event);
}

// An event holds at most 255 bytes of a message: a longer one is a value no
// song holds.
void ReadSysxDataEvent(CWorkReader& in, long time, CStream* stream)
{
    const unsigned length = in.U16();
    uint8_t data[CEvent::MaxSysxLength];
    if (in.IsOk() && length > CEvent::MaxSysxLength)
    {
        in.Fail(in.CanHold(length, 1) ? CSeq::BadData : CSeq::ReadError);
        return;
    }
    if (!in.Read(data, static_cast<long>(length)))
        return;
    CEvent event(CEvent::SysxData, data, static_cast<int>(length));
    if (length > 0 && event.GetSysxDataLength() != static_cast<int>(length))
    {
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    event.SetTime(time);
    Append(in, stream, event);
}

// An archive entry naming a body of the audio chunk read before; an entry
// whose body is not there makes no event.
void ReadArchivedWave(CWorkLoad& load, long time, CStream* stream)
{
    CWorkReader& in = load.m_in;
    CAudEvent* clip = nullptr;
    const int read = CAudArchive::Read(in.GetFile(), &clip);
    in.Resync();
    if (read && clip)
    {
        CEvent wave(clip);
        wave.SetTime(time);
        Append(in, stream, wave);
    }
    FailOnAudioStatus(load);
}

void SkipUnknownEvent(CWorkReader& in)
{
    const uint32_t length = in.U32();
    if (in.IsOk() && !in.CanHold(length, 1))
        in.Fail(CSeq::ReadError);
    else
        in.Skip(static_cast<long>(length));
}

// One event below 0x90 of a clip record.
void ReadClipKind(CWorkLoad& load, uint8_t kind, long time, CStream* stream)
{
    CWorkReader& in = load.m_in;
    switch (kind)
    {
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::MCICmd:
        ReadTextEvent(in, static_cast<CEvent::Type>(kind), time, stream);
        break;
    case CEvent::Wave:
        ReadArchivedWave(load, time, stream);
        break;
    case CEvent::Expression:
        ReadExpressionEvent(in, time, stream);
        break;
    case CEvent::Hairpin:
        ReadHairpinEvent(in, time, stream);
        break;
    case CEvent::Chord:
        ReadChordEvent(in, time, stream);
        break;
    case CEvent::SysxData:
        ReadSysxDataEvent(in, time, stream);
        break;
    default:
        SkipUnknownEvent(in);
        break;
    }
}

// One event below 0x90 of record 18, by the kind ids of record 22.
void ReadRecord18Kind(CWorkLoad& load, uint8_t kind, long time, CStream* stream)
{
    const LoadContext& context = load.m_context;
    if (kind == context.m_kindText)
        ReadTextEvent(load.m_in, CEvent::Text, time, stream);
    else if (kind == context.m_kindLyric)
        ReadTextEvent(load.m_in, CEvent::Lyric, time, stream);
    else if (kind == context.m_kindMciCmd)
        ReadTextEvent(load.m_in, CEvent::MCICmd, time, stream);
    else if (kind == context.m_kindWave)
        ReadEmbeddedWave(load, stream, time);
    else
        SkipUnknownEvent(load.m_in);
}

// Appending a record's events to a new stream. The array keeps its size
// until the events are in. An empty event at time 0 holds the stream's start
// at 0 meanwhile: an event earlier than those before it (a record out of
// order) would otherwise move every event already in. The stream is sorted
// only when it is out of order, and the placeholder taken out at the end.
class CBulkLoad
{
public:
    explicit CBulkLoad(CStream* stream, CWorkReader& in) : m_pStream(stream)
    {
        stream->SetAutoShrink(CStream::AutoShrinkOff);
        CEvent placeholder;
        placeholder.init();
        if (!stream->InsertAt(0, placeholder))
            in.Fail(CSeq::OutOfMemory);
    }
    ~CBulkLoad()
    {
        m_pStream->EndBulkAppend();
        if (!IsInTimeOrder())
            m_pStream->TemporalSort();
        for (int i = 0; i < m_pStream->GetLength(); ++i)
        {
            if (m_pStream->GetRefAt(i, nullptr).GetType() == CEvent::None)
            {
                m_pStream->RemoveAt(i);
                break;
            }
        }
        m_pStream->SetAutoShrink(CStream::AutoShrinkOn);
    }

private:
    bool IsInTimeOrder() const
    {
        const int count = m_pStream->GetLength();
        if (count < 2)
            return true;
        // The stream's events lie in one array.
        const CEvent* events = &m_pStream->GetRefAt(0, nullptr);
        for (int i = 1; i < count; ++i)
            if (events[i].GetTime() < events[i - 1].GetTime())
                return false;
        return true;
    }

    CStream* m_pStream;
};
}

void InsertLoadedEvent(const uint8_t packed[PackedEventSize], CTrack* track, CStream* stream,
                       RpnTranslator& translator, CWorkReader& in)
{
    CEvent event;
    event.init();
    if (!UnpackEvent8(packed, event))
    {
        in.Fail(CSeq::ReadError);
        return;
    }
    const int count = stream->GetLength();
    switch (event.GetType())
    {
    case CEvent::Control:
        if (!translator.TranslateIntoStream(event.GetTime(), event.GetMidiChan(), event.GetCtrlNum(),
                                            event.GetCtrlVal(), stream, count))
            in.Fail(CSeq::OutOfMemory);
        break;
    case CEvent::Patch:
    {
        // A track that leaves the channel to its events plays each on its own.
        const int chan = track->GetChan() >= 0 ? track->GetChan() : event.GetMidiChan();
        if (CTheInstrMap::Get(track->GetPort(), chan))
        {
            if (!CInstrument::CombineBankAndPatch(event, stream, count, 1))
                in.Fail(CSeq::OutOfMemory);
        }
        else
        {
            Append(in, stream, event);
        }
        break;
    }
    default:
        Append(in, stream, event);
        break;
    }
}

void ReadWorkEvents(CWorkLoad& load, CTrack* track, CStream* stream, uint32_t count, WorkEventKinds kinds)
{
    CWorkReader& in = load.m_in;
    CBulkLoad bulk(stream, in);
    RpnTranslator translator;
    for (uint32_t i = 0; i < count && in.IsOk(); ++i)
    {
        uint8_t packed[PackedEventSize] = {};
        if (!in.Read(packed, WorkEventHeadSize))
            return;
        const uint8_t kind = packed[3];
        const long time = EventHeadTime(packed);
        if (kind >= CEvent::Note)
        {
            if (in.Read(packed + WorkEventHeadSize, WorkMidiBodySize(kind)))
                InsertLoadedEvent(packed, track, stream, translator, in);
        }
        else if (kinds == KindsOfRecord18)
        {
            ReadRecord18Kind(load, kind, time, stream);
        }
        else
        {
            ReadClipKind(load, kind, time, stream);
        }
    }
}

void ReadPackedEvents(CWorkLoad& load, CTrack* track, CStream* stream, uint32_t count)
{
    CWorkReader& in = load.m_in;
    CBulkLoad bulk(stream, in);
    RpnTranslator translator;
    for (uint32_t i = 0; i < count && in.IsOk(); ++i)
    {
        uint8_t packed[PackedEventSize];
        if (in.Read(packed, PackedEventSize))
            InsertLoadedEvent(packed, track, stream, translator, in);
    }
}
