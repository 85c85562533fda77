/*
 * Writes the text of one event list cell into the caller's buffer and reports how to lay it out.
 * GetEventFieldText picks the column, and the three value columns go on to FirstValue, SecondValue
 * and ThirdValue, which switch on the event type because the same data bytes mean different things
 * for different kinds. Names come from the instrument found for the track, fixed words from the
 * text source held in g_textSource, which all calls share. The Put helpers and SysxHex cut the
 * result to the buffer.
 */
#include "src32/wnx/views/eventlist/EventFieldText.h"

#include <cstdio>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/DiatonicNoteNames.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/eventlist/EventDataBytes.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/eventlist/EventValueSong.h"
#include "src32/wnx/views/track/TrackParamsIds.h"
#include "src32/wnx/views/track/TrackViewIds.h"

namespace {

const char* NoText(unsigned) { return ""; }

// Stays non-null, since SetEventTextSource swaps a null for NoText, so EventText can call through
// it without a test.
EventTextSource g_textSource = &NoText;

// Copies source into text, cut to size - 1; the length written.
int Put(const char* source, char* text, int size)
{
    // A size of 0 leaves no room even for the terminator, so text is not touched. Otherwise the
    // result is terminated: "Control" with size 5 becomes "Cont" and returns 4.
    if (size <= 0)
        return 0;
    // Name lists and events may hand over a null text, which then shows as an empty cell.
    if (!source)
        source = "";
    int length = static_cast<int>(std::strlen(source));
    if (length > size - 1)
        length = size - 1;
    std::memcpy(text, source, static_cast<size_t>(length));
    text[length] = '\0';
    return length;
}

int PutNumber(long value, char* text, int size)
{
    char number[24];
    std::snprintf(number, sizeof number, "%ld", value);
    return Put(number, text, size);
}

int PutValue(const void* value, int kind, char* text, int size)
{
    char formatted[kEventFieldTextSize] = "";
    // The pointer is untyped, so kind has to match what it points at: a 16-bit integer for
    // Duration16, an int for BankOrNumber, characters for MultiLineText. On failure text is left
    // alone, and reads as empty because GetEventFieldText cleared it first.
    if (!FormatValue(value, kind, formatted, 0, sizeof formatted))
        return 0;
    return Put(formatted, text, size);
}

// Bytes 6 and 7 as one signed 16-bit value.
int EventFieldTextField16(const CEvent& event) { return static_cast<int16_t>(event.GetDur()); }

// The instrument whose names the track's events use: the one assigned to
// the track's port and channel, the event's channel when the track has none.
CInstrument* NamesInstrument(const CTrack* track, const CEvent& event)
{
    // A negative track channel means that none is set. An event that carries no channel either
    // falls back to channel 0.
    const int channel = track->GetChan() >= 0 ? track->GetChan() : (event.HasMidiChan() ? event.GetMidiChan() : 0);
    return CTheInstrMap::Get(track->GetPort(), channel);
}

int NoteName(const CTrack* track, const CEvent& event, char* text, int size)
{
    CInstrument* instrument = NamesInstrument(track, event);
    CNameList* list = instrument ? instrument->GetNoteNameList(track->GetBank(), track->GetPatch()) : nullptr;
    const int key = DataByte(event, 4) & 0x7F;
    if (!list)
    {
        // No instrument names the notes: the program's own pitch names,
        // spelled in the key as diatonic names are.
        char name[16] = "";
        NoteName(key, EventNoteKeySignature(track, event.GetTime()), name, event.GetEnharmonicSpelling());
        return Put(name, text, size);
    }
    if (list->IsDiatonicNoteNames())
    {
        // The cast relies on the IsDiatonicNoteNames test just above. Such a list needs the
        // spelling and the key signature too, while a plain list goes by the key number alone.
        const auto* diatonic = static_cast<const CDiatonicNoteNames*>(list);
        return Put(diatonic->Get(key, event.GetEnharmonicSpelling(), EventNoteKeySignature(track, event.GetTime())),
                   text, size);
    }
    return Put(list->Get(key), text, size);
}

int ParameterName(const CTrack* track, const CEvent& event, char* text, int size)
{
    // Two 7-bit halves, high one first: bytes 1 and 2 give 1 * 128 + 2 = 130.
    const int number = DataByte(event, 4) * 128 + DataByte(event, 5);
    if (CInstrument* instrument = NamesInstrument(track, event))
    {
        CNameList* list =
            event.GetType() == CEvent::RPN ? instrument->GetRpnNameList() : instrument->GetNrpnNameList();
        // A number without a defined name falls through to the numeric form, as does a missing
        // instrument or list.
        if (list && list->IsNameDefined(number))
            return Put(list->Get(number), text, size);
    }
    return PutValue(&number, BankOrNumber, text, size);
}

int SysxHex(const CEvent& event, char* text, int size)
{
    int count = event.GetSysxDataLength();
    const uint8_t* data = event.GetSysxData();
    if (!data || count <= 0 || size <= 0)
        return Put("", text, size);
    // The first byte takes 2 characters and each later one 3, so n bytes need 3n with the
    // terminator. A size of 768 therefore shows at most 256 bytes.
    if (count > size / 3)
        count = size / 3;
    int length = 0;
    for (int i = 0; i < count; ++i)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", data[i]);
        const int add = i ? 3 : 2;
        if (length + add > size - 1)
            break;
        std::memcpy(text + length, hex, static_cast<size_t>(add));
        length += add;
    }
    text[length] = '\0';
    return length;
}

int FirstValue(const CTrack* track, const CEvent& event, char* text, int size, int* rightAlign, int* clip)
{
    // The caller has preset right-aligned and unclipped, so the cases set only what differs. Note,
    // controller and parameter names are clipped because a second value stands right after them; a
    // Text event has none and may run on.
    switch (event.GetType())
    {
    case CEvent::Note:
    case CEvent::KeyAft:
        *rightAlign = 0;
        *clip = 1;
        return NoteName(track, event, text, size);
    case CEvent::Control:
    {
        *rightAlign = 0;
        *clip = 1;
        CInstrument* instrument = NamesInstrument(track, event);
        CNameList* list = instrument ? instrument->GetControllerNameList() : nullptr;
        if (!list)
            return PutNumber(DataByte(event, 4), text, size);
        return Put(list->Get(DataByte(event, 4)), text, size);
    }
    case CEvent::Patch:
    {
        *rightAlign = 0;
        // Indexed by byte 5 of the patch event, so the order of the ids matters. A value outside 0
        // to 3 gives an empty cell.
        static const unsigned kMethods[4] = {IDS_BANKSEL_NORMAL, IDS_BANKSEL_CTRL0, IDS_BANKSEL_CTRL32,
                                             IDS_BANKSEL_PATCH100};
        const int method = DataByte(event, 5);
        return Put(method >= 0 && method < 4 ? EventText(kMethods[method]) : "", text, size);
    }
    case CEvent::ChanAft: return PutNumber(DataByte(event, 4), text, size);
    // Byte 5 is the high half here, and 8192 is taken off to put the centre at 0: bytes 5 and 4 of
    // 64 and 0 show 0, both 0 show -8192, both 127 show 8191.
    case CEvent::Wheel: return PutNumber(DataByte(event, 5) * 128L + DataByte(event, 4) - 8192, text, size);
    case CEvent::SysxBank: return PutNumber(DataByte(event, 4), text, size);
    case CEvent::RPN:
    case CEvent::NRPN:
        *rightAlign = 0;
        *clip = 1;
        return ParameterName(track, event, text, size);
    case CEvent::Text:
    case CEvent::MCICmd:
    case CEvent::Expression:
    case CEvent::Chord: *rightAlign = 0; return Put(event.GetText(), text, size);
    case CEvent::Lyric:
    {
        *rightAlign = 0;
        char lyric[kEventFieldTextSize];
        // The local copy also turns a null text into an empty string before FormatValue sees it.
        Put(event.GetText(), lyric, size < kEventFieldTextSize ? size : kEventFieldTextSize);
        return PutValue(lyric, MultiLineText, text, size);
    }
    case CEvent::Wave:
    {
        *rightAlign = 0;
        // This clip is the audio object and hides the layout flag of the same name, which stays 0.
        const CAudEvent* clip = event.GetAudEvent();
        return Put(clip ? clip->GetDescription() : "", text, size);
    }
    case CEvent::Hairpin:
        *rightAlign = 0;
        return Put(EventText(event.GetIsCrescendo() ? IDS_EV_CRESCENDO : IDS_EV_DECRESCENDO), text, size);
    case CEvent::SysxData: *rightAlign = 0; return SysxHex(event, text, size);
    default: return Put("", text, size);
    }
}

int SecondValue(const CEvent& event, char* text, int size)
{
    switch (event.GetType())
    {
    case CEvent::Note:
    case CEvent::KeyAft: return PutNumber(DataByte(event, 5) & 0x7F, text, size);
    case CEvent::Control: return PutNumber(DataByte(event, 5), text, size);
    // A patch event keeps its bank in the duration field. The signed reading turns a stored 0xFFFF
    // into -1, which stands for no bank and shows as dashes.
    case CEvent::Patch: return EventFieldTextField16(event) == -1 ? Put("---", text, size) : PutNumber(EventFieldTextField16(event), text, size);
    case CEvent::RPN:
    case CEvent::NRPN:
    {
        const int value = DataByte(event, 6) * 128 + DataByte(event, 7);
        return PutValue(&value, BankOrNumber, text, size);
    }
    case CEvent::Wave: return PutNumber(event.GetVel(), text, size);
    default: return Put("", text, size);
    }
}

int ThirdValue(const CTrack* track, const CEvent& event, char* text, int size, int* rightAlign)
{
    switch (event.GetType())
    {
    case CEvent::Note:
    case CEvent::Hairpin:
    {
        // Has to be a 16-bit variable, since its address is passed on as a Duration16 value.
        const uint16_t duration = event.GetDur();
        return PutValue(&duration, Duration16, text, size);
    }
    case CEvent::Patch:
    {
        *rightAlign = 0;
        CInstrument* instrument = NamesInstrument(track, event);
        // The bank selects the list and byte 4 the name in it. Without an instrument or list the
        // cell stays empty.
        CNameList* list = instrument ? instrument->GetPatchNameList(EventFieldTextField16(event)) : nullptr;
        return Put(list ? list->Get(DataByte(event, 4)) : "", text, size);
    }
    case CEvent::Wave:
    {
        *rightAlign = 0;
        const CAudEvent* clip = event.GetAudEvent();
        char samples[64] = "";
        // The string-table text is itself the format, so it must take exactly the one duration
        // argument.
        std::snprintf(samples, sizeof samples, EventText(IDS_EV_SAMPLES), clip ? clip->GetDuration() : 0L);
        return Put(samples, text, size);
    }
    default: return Put("", text, size);
    }
}

} // namespace

EventTextSource SetEventTextSource(EventTextSource source)
{
    // Handing back the old source lets a caller put it back later.
    EventTextSource previous = g_textSource;
    g_textSource = source ? source : &NoText;
    return previous;
}

const char* EventText(unsigned id)
{
    const char* text = g_textSource(id);
    return text ? text : "";
}

int EventNoteKeySignature(const CTrack* track, long time)
{
    int keySignature = 0;
    const CSeq* song = track->GetParentSeq();
    if (const CMeterMap* meters = song ? song->GetMeterMap() : nullptr)
    {
        // The signature stays 0 without a song, a meter map or an entry for this time.
        const int index = meters->IndexForTime(time);
        if (index >= 0 && index < meters->GetLength())
            keySignature = meters->GetAt(index).GetKeySig();
    }
    const int offset = track->GetKeyPlus();
    // Each semitone of offset moves the signature 5 steps round the circle of 12, folded into -6
    // to 5. With offset 2 and signature 0, 1216 % 12 - 6 gives -2. The 1200 within 1206 keeps the
    // dividend positive for ordinary negative offsets. Whole octaves are skipped, or a signature
    // of 6 would turn into -6.
    if (offset % 12 != 0)
        keySignature = ((5 * offset + keySignature + 1206) % 12) - 6;
    return keySignature;
}

int GetEventFieldText(const CTrack* track, const CEvent& event, int column, char* text, int size, int* rightAlign,
                      int* clip)
{
    *rightAlign = 1;
    *clip = 0;
    if (size <= 0)
        return 0;
    // Cleared before the early returns, so they leave a valid empty string. The layout flags are
    // set earlier still and must not be null.
    text[0] = '\0';
    if (column < 0 || column >= kEventColumnCount || !track)
        return 0;
    const CSeq* song = track->GetParentSeq();
    // Lives until the function returns, so it spans the formatting calls below. The song may be
    // null here.
    EventValueSongScope values(const_cast<CSeq*>(song));
    switch (EventListColumns[column].number)
    {
    case kEventColumnTrack: return PutNumber(track->GetTrackNumber() + 1, text, size);
    case kEventColumnSmpte:
    {
        char time[64] = "";
        if (song && song->GetTempoMap())
            song->GetTempoMap()->Tick2HmsfStr(event.GetTime(), time);
        return Put(time, text, size);
    }
    case kEventColumnMbt:
    {
        char time[64] = "";
        if (song && song->GetMeterMap())
            song->GetMeterMap()->Tick2MbtStr(event.GetTime(), time, 0);
        return Put(time, text, size);
    }
    case kEventColumnChannel:
        if (event.HasMidiChan())
            return PutNumber(event.GetMidiChan() + 1, text, size);
        return Put(EventText(IDS_TV_NOT_APPLICABLE), text, size);
    case kEventColumnKind:
        *rightAlign = 0;
        // EventKindIndex answers a valid row even for an unlisted type, so the lookup needs no
        // range check.
        return Put(EventText(EventKindTable[EventKindIndex(event.GetType())].nameId), text, size);
    case kEventColumnValue1: return FirstValue(track, event, text, size, rightAlign, clip);
    case kEventColumnValue2: return SecondValue(event, text, size);
    case kEventColumnValue3: return ThirdValue(track, event, text, size, rightAlign);
    // The mark column ends here with its text left empty.
    default: *rightAlign = 0; return 0;
    }
}
