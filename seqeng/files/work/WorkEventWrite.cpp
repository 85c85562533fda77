// Writing events in the work encoding and as packed events, and the tests
// that choose the record a clip or a track's events go into.
#include "seqeng/files/work/WorkEventCodec.h"

#include <cstring>

#include "audio/engine/archive/AudArchive.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkEmbeddedWave.h"
#include "seqeng/files/work/WorkEventEncoding.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
// Turns the events of the model into the bytes of a work file, either in the variable-length work
// encoding or as packed events of one fixed size. One model event can become several stored ones:
// a parameter change is split into four controllers and a patch into bank selects and the patch,
// and both writers return how many they produced. The two tests at the end decide beforehand
// whether a stream fits a record. Nothing here keeps state between calls; failures are left in the
// writer that is passed through.
enum
{
    // Written where the older readers expected a word of their own.
    FillerWord = 0x8001,
    PackedRecordMaxEvents = 30000,
    PackedRecordMaxTrack = 256
};

// The controllers of a parameter change: 101/100 (RPN) or 99/98 (NRPN)
// with the parameter's high and low 7 bits, then data entry 6/38 with the
// value's.
int ParameterControllers(const CEvent& event, CEvent controllers[4])
{
    const bool rpn = event.GetType() == CEvent::RPN;
    const int param = event.GetCtrlNum();
    const int value = event.GetCtrlVal();
    const int numbers[4] = {rpn ? 101 : 99, rpn ? 100 : 98, 6, 38};
    // Both numbers are cut into 7-bit halves and bits above the 14th are dropped: NRPN 300 with
    // value 1000 gives 99=2, 98=44, 6=7, 38=104. The parameter number goes first because data
    // entry applies to the parameter selected last.
    const int values[4] = {(param >> 7) & 0x7F, param & 0x7F, (value >> 7) & 0x7F, value & 0x7F};
    for (int i = 0; i < 4; ++i)
    {
        controllers[i] = CEvent(CEvent::Control, numbers[i], values[i]);
        // Only the channel is carried over here; the callers supply the time, as an argument or
        // with SetTime.
        controllers[i].SetMidiChan(event.GetMidiChan());
    }
    return 4;
}

// A patch of a known track as the bank-select messages and the patch that
// go out for it; a patch whose bank or method no message can carry goes as
// it is, without its bank.
int PatchParts(const CEvent& event, const CTrack* track, CEvent parts[3])
{
    // The result is at least 1, so CanWritePackedEvents can subtract the original event without
    // going below zero. Without a track no split is tried.
    unsigned n = 0;
    if (track)
        n = CInstrument::SeparateBankAndPatch(event, parts);
    if (n == 0)
    {
        parts[0] = event;
        n = 1;
    }
    return static_cast<int>(n);
}

// The encoder gets a buffer of the full packed size, but only the head and the body length that
// the byte at offset 3 calls for are written. When the encoder refuses the event, nothing is
// written.
void WriteMidi(CWorkWriter& out, const CEvent& event, long time, bool spelling)
{
    uint8_t packed[PackedEventSize];
    if (EncodeMidiEvent(event, time, spelling, packed))
        out.Write(packed, WorkEventHeadSize + WorkMidiBodySize(packed[3]));
}

void WriteHead(CWorkWriter& out, long time, int kind)
{
    uint8_t head[WorkEventHeadSize];
    PutEventHead(head, time, static_cast<uint8_t>(kind));
    out.Write(head, WorkEventHeadSize);
}

// The text is stored as a 32-bit length and its bytes, without the terminating zero: "abc" takes 7
// bytes, an empty text just the 4 of its length.
void WriteText(CWorkWriter& out, const char* text)
{
    const size_t length = std::strlen(text);
    out.U32(static_cast<uint32_t>(length));
    out.Write(text, static_cast<long>(length));
}

void WriteArchivedClip(CWorkWriter& out, const CEvent& event, long time)
{
    WriteHead(out, time, CEvent::Wave);
    // The archive writes to the file itself, past this writer, so an earlier failure has to stop
    // here or clip data would follow a broken head.
    if (!out.IsOk())
        return;
    const int written = CAudArchive::Write(out.GetFile(), event.GetAudEvent());
    out.FailOnShortWrite();
    MapAudioStatus(out.Result(), nullptr);
    if (!written)
        out.Fail(CSeq::WriteError);
}

void WriteChord(CWorkWriter& out, const CEvent& event, long time)
{
    WriteHead(out, time, CEvent::Chord);
    WriteText(out, event.GetText());
    const int strings = event.GetGridStringCount();
    // The count goes ahead of the fret and finger pairs so that a reader knows where the event
    // ends: six strings give 1 + 12 = 13 bytes after the text.
    out.U8(static_cast<unsigned>(strings));
    for (int i = 0; i < strings; ++i)
    {
        out.I8(event.GetFret(i));
        out.I8(event.GetFinger(i));
    }
}
}

// Returns the number of stored events, which can differ from the one passed in: 4 for a parameter
// change, 0 for a type without an encoding. The last flag chooses archived over embedded audio and
// asks for the spelling of plain MIDI events.
int WriteWorkEvent(CWorkWriter& out, const CTrack* track, const CEvent& event, long time, bool spellingAndArchive)
{
    switch (event.GetType())
    {
    case CEvent::RPN:
    case CEvent::NRPN:
    {
        CEvent controllers[4];
        const int n = ParameterControllers(event, controllers);
        for (int i = 0; i < n; ++i)
            WriteMidi(out, controllers[i], time, false);
        return n;
    }
    case CEvent::Patch:
    {
        CEvent parts[3];
        const int n = PatchParts(event, track, parts);
        for (int i = 0; i < n; ++i)
            WriteMidi(out, parts[i], time, false);
        return n;
    }
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::MCICmd:
        WriteHead(out, time, event.GetType());
        WriteText(out, event.GetText());
        return 1;
    case CEvent::Wave:
        if (spellingAndArchive)
        {
            WriteArchivedClip(out, event, time);
            return 1;
        }
        return WriteEmbeddedWave(out, event, time);
    case CEvent::Expression:
        WriteHead(out, time, CEvent::Expression);
        out.I16(FillerWord);
        WriteText(out, event.GetText());
        return 1;
    case CEvent::Hairpin:
        WriteHead(out, time, CEvent::Hairpin);
        out.U16(event.GetIsCrescendo() ? 1 : 0);
        out.U16(event.GetDur());
        out.U16(FillerWord);
        out.U16(FillerWord);
        return 1;
    case CEvent::Chord:
        WriteChord(out, event, time);
        return 1;
    case CEvent::SysxData:
        WriteHead(out, time, CEvent::SysxData);
        out.U16(static_cast<unsigned>(event.GetSysxDataLength()));
        out.Write(event.GetSysxData(), event.GetSysxDataLength());
        return 1;
    default:
        // A type that no case above took and that lies below the first MIDI status has no
        // encoding; it writes nothing and counts as 0.
        if (event.GetMidiStatusByte() < CEvent::Note)
            return 0;
        WriteMidi(out, event, time, spellingAndArchive);
        return 1;
    }
}

int WritePackedEvent(CWorkWriter& out, const CTrack* track, const CEvent& event, long time)
{
    // Four places cover the largest expansion, a parameter change. A type with no packed form
    // leaves n at 0 and writes nothing.
    CEvent parts[4];
    int n = 0;
    if (event.GetType() == CEvent::RPN || event.GetType() == CEvent::NRPN)
        n = ParameterControllers(event, parts);
    else if (event.GetType() == CEvent::Patch)
        n = PatchParts(event, track, parts);
    else if (event.GetMidiStatusByte() >= CEvent::Note)
        parts[n++] = event;
    for (int i = 0; i < n; ++i)
    {
        uint8_t packed[PackedEventSize];
        // The packed form takes its time from the event, and the split controllers have none set
        // yet, so each part gets the caller's time.
        parts[i].SetTime(time);
        if (!PackEvent8(parts[i], packed))
        {
            out.Fail(CSeq::WriteError);
            // Counts just the parts that went out before the failing one.
            return i;
        }
        out.Write(packed, PackedEventSize);
    }
    return n;
}

bool CanWriteStreamRecord(const CStream* stream)
{
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent::Type type = stream->GetRefAt(i, nullptr).GetType();
        // The range tests rely on the order of the type values. A new type placed inside a range
        // is accepted here and so needs a matching case in WriteWorkEvent.
        const bool encoded = (type >= CEvent::Text && type <= CEvent::Chord) || type == CEvent::RPN ||
                             type == CEvent::NRPN || type >= CEvent::Note;
        if (!encoded)
            return false;
    }
    return true;
}

bool CanWritePackedEvents(const CTrack* track, const CStream* stream)
{
    if (track->GetTrackNumber() > PackedRecordMaxTrack || stream->GetLength() > PackedRecordMaxEvents)
        return false;
    // Each event counts once from the start and the loop adds only the extra parts, so the limit
    // applies to what is stored: 29,998 events with one parameter change make 30,001 and are
    // refused.
    long count = stream->GetLength();
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent& event = stream->GetRefAt(i, nullptr);
        switch (event.GetType())
        {
        case CEvent::RPN:
        case CEvent::NRPN:
            count += 3;
            break;
        case CEvent::Patch:
        {
            CEvent parts[3];
            count += PatchParts(event, track, parts) - 1;
            break;
        }
        case CEvent::Note:
        case CEvent::KeyAft:
        case CEvent::Control:
        case CEvent::ChanAft:
        case CEvent::Wheel:
        case CEvent::SysxBank:
            break;
        // One event without a packed form rules out the record for the whole track.
        default:
            return false;
        }
        if (count > PackedRecordMaxEvents)
            return false;
    }
    return true;
}
