/*
 * Builds one MTrk chunk in memory and writes it to the file behind its header. Write puts the
 * time-zero metas of the song or track in first, lets mergeItems add the timed material, and
 * closes the chunk before its length is taken. Channel messages, metas and sysex packets each
 * start with beginItem, which turns absolute times into deltas through m_lLastTime, so the calls
 * must come in time order. They also share m_bRunning, the status byte a reader would still
 * assume. Nothing clears m_out, so one object serves for one chunk.
 */
#include "seqeng/files/smf/SmfChunkWriter.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>

#include "util/files/File.h"
#include "seqeng/files/smf/SmfMetaTypes.h"
#include "seqeng/files/smf/SmfWriterScratch.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoConvert.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/sysx/SysxBank.h"

namespace
{
// In bytes; with the newline that writeComments adds, a line comes to at most 255.
const size_t LongestCommentLine = 254;
const size_t LongestSyllable = 255;
// The largest variable-length quantity of a MIDI file (four bytes).
const uint32_t LargestDelta = 0x0FFFFFFF;

// Whether the bytes, read on from inside a message or not, end inside one:
// after a 0xF0 not yet closed by 0xF7.
bool EndsInsideMessage(const uint8_t* bytes, int length, bool inside = false)
{
    for (int i = 0; i < length; ++i)
    {
        if (bytes[i] == 0xF0)
            inside = true;
        else if (bytes[i] == 0xF7)
            inside = false;
    }
    // Other bytes leave the state alone: F0 43 gives true, F0 43 F7 gives false, and 10 F7 with
    // inside set gives false.
    return inside;
}
}

CSmfChunkWriter::CSmfChunkWriter(const CSmfScratchSong& scratch, bool songData)
    : m_scratch(scratch),
      m_options(GetSmfOptions()),
      m_bSongData(songData),
      m_lLastTime(0),
      m_bRunning(0),
      m_nLastTop(0),
      m_nLastBottom(0),
      m_nLastKey(0)
{
}

CSeq::FileResult CSmfChunkWriter::Write(CFile& file)
{
    if (m_bSongData)
        writeSongData();
    else
        writeTrackData();
    mergeItems();
    // The delta of 0 ends the track at the time of the last item written.
    m_out.insert(m_out.end(), {0x00, 0xFF, MetaEndOfTrack, 0x00});
    // Taken only now, because the length covers the end-of-track event but not the eight header
    // bytes. It is stored high byte first: 300 becomes 00 00 01 2C.
    const uint32_t length = static_cast<uint32_t>(m_out.size());
    const uint8_t header[8] = {'M', 'T', 'r', 'k', static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    if (file.Write(header, 8) != 8 || file.Write(m_out.data(), static_cast<long>(length)) != static_cast<long>(length))
        return CSeq::WriteError;
    return CSeq::Ok;
}

// Collects groups of seven bits, lowest first, and puts them out in reverse; all but the last byte
// sent carry 0x80. For 200 the groups are 0x48 and 0x81, so the file gets 81 48.
void CSmfChunkWriter::putVarLen(uint32_t value)
{
    // The cap leaves 28 bits, which is four groups, so n cannot run past bytes[4].
    if (value > LargestDelta)
        value = LargestDelta;
    uint8_t bytes[4];
    int n = 0;
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    while (value >>= 7)
        bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n > 0)
        put(bytes[--n]);
}

// Has to run before an item's own bytes, since the delta precedes the status. Items at 0, 480 and
// 480 get the deltas 0, 480 and 0.
void CSmfChunkWriter::beginItem(long time)
{
    // Items never go back in time; one that would is written at once.
    putVarLen(time > m_lLastTime ? static_cast<uint32_t>(time - m_lLastTime) : 0);
    m_lLastTime = time;
}

void CSmfChunkWriter::writeMeta(long time, int type, const uint8_t* data, unsigned long length)
{
    beginItem(time);
    put(0xFF);
    put(static_cast<uint8_t>(type));
    putVarLen(static_cast<uint32_t>(length));
    m_out.insert(m_out.end(), data, data + length);
    // A meta event ends running status, so the next channel message must spell out its status
    // byte; 0 equals no channel status and forces that.
    m_bRunning = 0;
}

// Empty text writes nothing at all, not even a delta, and leaves the running status as it was.
void CSmfChunkWriter::writeText(long time, int type, const std::string& text)
{
    if (!text.empty())
        writeMeta(time, type, reinterpret_cast<const uint8_t*>(text.data()), static_cast<unsigned long>(text.size()));
}

// Title and subtitle share one meta type, as do author, instructions and comment lines, so only
// the order of these calls tells them apart in the file.
void CSmfChunkWriter::writeSongData()
{
    CSeq* song = m_scratch.GetSavedSong();
    writeText(0, MetaName, static_cast<const char*>(*song->GetTitleString()));
    writeText(0, MetaName, static_cast<const char*>(*song->GetSubTitleString()));
    writeText(0, MetaCopyright, static_cast<const char*>(*song->GetCopyrightString()));
    writeText(0, MetaText, static_cast<const char*>(*song->GetAuthorString()));
    writeText(0, MetaText, static_cast<const char*>(*song->GetInstructionsString()));
    writeComments();
    const CTempoMap* tempo = song->GetTempoMap();
    if (tempo->GetFrameOffset() != 0)
    {
        int h, m, s, f;
        tempo->Frame2Hmsf(tempo->GetFrameOffset(), &h, &m, &s, &f);
        // The hour fills the low five bits of the first byte and the frame format the bits above;
        // applySmpteOffset in the reader splits them the same way. The last byte, fractions of a
        // frame, stays 0.
        const uint8_t offset[5] = {static_cast<uint8_t>((h & 31) | tempo->GetMTCFormatBitmask()), static_cast<uint8_t>(m),
                                   static_cast<uint8_t>(s), static_cast<uint8_t>(f), 0};
        writeMeta(0, MetaSmpteOffset, offset, 5);
    }
    if (song->GetMarkMIDI())
    {
        const uint8_t mark[3] = {0x00, 0x00, 0x41};
        writeMeta(0, MetaSequencerSpecific, mark, 3);
    }
    // The banks sent when the song opens go first, each on its port.
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    bool anySent = false;
    for (int i = 0; i < banks->GetCount(); ++i)
    {
        const CSysxBank* bank = banks->GetAt(i);
        if (!bank->GetIsAutoSend())
            continue;
        WritePortMeta(bank->GetPort(), 0);
        WriteSysxPackets(bank->GetData(), bank->GetLength(), 0);
        anySent = true;
    }
    // A port meta holds for what follows it, so the port goes back to 0 after the last bank.
    // Without an auto-send bank no port is written here.
    if (anySent)
        WritePortMeta(0, 0);
}

// Writes each non-empty line as a text meta of its own, without a leading '@'. "ab\r\n\r\ncd"
// gives "ab\n" and "cd\n".
void CSmfChunkWriter::writeComments()
{
    const char* text = *m_scratch.GetSavedSong()->GetCommentsString();
    if (!text)
        return;
    if (*text == '@')
        ++text;
    // Lines at CR and LF; empty lines vanish.
    std::string line;
    // Steps by whole characters, so the second byte of a double-byte character is neither tested
    // as a line end nor parted from the first.
    for (const char* p = text;; p = CharNextA(p))
    {
        // The terminator counts as a line end too; otherwise a last line without a newline would
        // be lost.
        if (*p == '\0' || *p == '\r' || *p == '\n')
        {
            if (!line.empty())
            {
                if (line.size() > LongestCommentLine)
                    line.resize(LongestCommentLine);
                // The reader takes comments as DOS text: they are written
                // as such, so a save and load gives them back unchanged.
                CharToOemA(&line[0], &line[0]);
                writeText(0, MetaText, line + '\n');
            }
            line.clear();
            if (*p == '\0')
                break;
            continue;
        }
        line.append(p, static_cast<size_t>(CharNextA(p) - p));
    }
}

void CSmfChunkWriter::writeTrackData()
{
    // A port of -1 means the track has none, and then no port meta is written.
    if (m_scratch.GetPort() != -1)
        WritePortMeta(m_scratch.GetPort() & 0xFF, 0);
    writeText(0, MetaName, m_scratch.GetName());
}

// Returns whether the meta was written. With the option off, neither the last time nor the running
// status changes.
bool CSmfChunkWriter::WritePortMeta(int port, long time)
{
    if (!m_options.useCableMetaEvents)
        return false;
    const uint8_t data = static_cast<uint8_t>(port);
    writeMeta(time, MetaPort, &data, 1);
    return true;
}

// Splits the bytes into messages from F0 to F7 and writes each as its own event, those after the
// first with delta 0. It stops at the first byte between messages that is not F0; null or empty
// data writes nothing.
void CSmfChunkWriter::WriteSysxPackets(const uint8_t* bytes, unsigned long length, long time)
{
    unsigned long i = 0;
    while (bytes && i < length && bytes[i] == 0xF0)
    {
        unsigned long end = i + 1;
        while (end < length && bytes[end] != 0xF7)
            ++end;
        if (end >= length)
            return; // no closing F7: the message and what follows are left out
        beginItem(time);
        put(0xF0);
        // The length leaves out the F0 but counts the F7: F0 43 10 F7 has end - i = 3 and is
        // written as F0 03 43 10 F7.
        putVarLen(static_cast<uint32_t>(end - i));
        m_out.insert(m_out.end(), bytes + i + 1, bytes + end + 1);
        m_bRunning = 0;
        i = end + 1;
    }
}

// In the Roland style "Hel-" becomes "Hel", "lo" becomes "lo ", and "day\r\n" becomes "day "
// followed by the lyrics "\r" and "\n". In the other style the text goes out as it is.
void CSmfChunkWriter::WriteLyricMeta(long time, const char* text)
{
    if (!text)
        return;
    if (!m_options.rolandStyleLyrics)
    {
        writeText(time, MetaLyric, text);
        return;
    }
    // The file ends a word with a space and a syllable that goes on with
    // nothing; the song's hyphen is left out and its line breaks follow as
    // lyrics of their own.
    std::string syllable;
    const char* p = text;
    for (; *p && syllable.size() < LongestSyllable; ++p)
    {
        if (*p == '\r' || *p == '\n' || *p == ' ')
        {
            syllable += ' ';
            break;
        }
        if (*p == '-')
            break;
        syllable += *p;
    }
    // Running out of text without a hyphen also ends a word. A syllable already at the limit gets
    // no space, which keeps it within 255 bytes.
    if (!*p && syllable.size() < LongestSyllable)
        syllable += ' ';
    if (syllable.empty())
        return;
    writeText(time, MetaLyric, syllable);
    bool first = true;
    for (; *p; ++p)
    {
        // Past the syllable only line breaks are kept; other characters are dropped.
        if (*p != '\r' && *p != '\n')
            continue;
        // The position decides, not the character found: the first break is written as CR, later
        // ones as LF.
        writeText(time, MetaLyric, first ? "\r" : "\n");
        first = false;
    }
}

// Writes only what changed since the last item, so one item can give a time signature, a key
// signature, both or neither. Index 0 writes both, as the remembered values do not yet stand for
// anything in the file.
void CSmfChunkWriter::writeMeter(size_t index)
{
    const CSmfScratchSong::MeterItem& meter = m_scratch.GetMeters()[index];
    if (index == 0 || meter.top != m_nLastTop || meter.bottom != m_nLastBottom)
    {
        // The file holds the note value as a power of two, and it is also the shift count below,
        // which must not be negative. 4/4 has bottom 2 and 96 >> 2 = 24 clocks per click; 6/8 has
        // bottom 3 and gets 12.
        const int bottom = meter.bottom < 0 ? 0 : meter.bottom;
        const uint8_t data[4] = {static_cast<uint8_t>(meter.top), static_cast<uint8_t>(bottom),
                                 static_cast<uint8_t>(96 >> bottom), 8};
        writeMeta(meter.time, MetaTimeSignature, data, 4);
        m_nLastTop = meter.top;
        m_nLastBottom = meter.bottom;
    }
    if (index == 0 || meter.key != m_nLastKey)
    {
        // A signed count of sharps, negative for flats: -3 is stored as 0xFD, which the reader
        // casts back to int8_t. The second byte marks the key as major.
        const uint8_t data[2] = {static_cast<uint8_t>(static_cast<int8_t>(meter.key)), 0};
        writeMeta(meter.time, MetaKeySignature, data, 2);
        m_nLastKey = meter.key;
    }
}

// Repeatedly picks the earliest head among several lists, each with its own cursor, and so relies
// on each list being in time order already.
void CSmfChunkWriter::mergeItems()
{
    const std::vector<CSmfScratchSong::MeterItem>& meters = m_scratch.GetMeters();
    const std::vector<CSmfScratchSong::TempoItem>& tempos = m_scratch.GetTempos();
    const std::vector<CSmfScratchSong::MarkerItem>& markers = m_scratch.GetMarkers();
    const int eventCount = m_scratch.GetEventCount();
    size_t meter = 0, tempo = 0, marker = 0;
    int main = 0, lyric = 0;
    enum Source { Meter, Tempo, Marker, NoteOff, Event, Lyric, Nothing };
    for (;;)
    {
        // Two cursors walk the same event list, this one passing over lyrics and the other over
        // all else, so that lyrics can rank behind other events of the same time.
        while (main < eventCount && m_scratch.GetEvent(main).GetType() == CEvent::Lyric)
            ++main;
        while (lyric < eventCount && m_scratch.GetEvent(lyric).GetType() != CEvent::Lyric)
            ++lyric;
        // The earliest candidate; on equal times the one earlier in this list.
        Source next = Nothing;
        unsigned long best = ULONG_MAX;
        auto consider = [&](Source source, bool present, unsigned long time) {
            // The strict comparison lets the earlier call win a tie. A note ending at 480 is thus
            // released before the same key is struck again at 480. Testing for Nothing admits a
            // first candidate even at ULONG_MAX.
            if (present && (next == Nothing || time < best))
            {
                next = source;
                best = time;
            }
        };
        if (m_bSongData)
        {
            // The time argument is evaluated even when the list is used up, hence the second
            // bounds test.
            consider(Meter, meter < meters.size(), meter < meters.size() ? meters[meter].time : 0);
            consider(Tempo, tempo < tempos.size(), tempo < tempos.size() ? tempos[tempo].time : 0);
            consider(Marker, marker < markers.size(), marker < markers.size() ? markers[marker].time : 0);
        }
        consider(NoteOff, !m_noteOffs.IsEmpty(), m_noteOffs.IsEmpty() ? 0 : m_noteOffs.Earliest().endTime);
        consider(Event, main < eventCount, main < eventCount ? m_scratch.GetEvent(main).GetTime() : 0);
        consider(Lyric, lyric < eventCount, lyric < eventCount ? m_scratch.GetEvent(lyric).GetTime() : 0);
        switch (next)
        {
        case Meter:
            writeMeter(meter++);
            break;
        case Tempo:
        {
            const unsigned long micros = SmfTempoConvert(static_cast<unsigned long>(tempos[tempo].bpm));
            // Microseconds per quarter note in 24 bits, high byte first: 500000 becomes 07 A1 20.
            const uint8_t data[3] = {static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
                                     static_cast<uint8_t>(micros)};
            writeMeta(tempos[tempo].time, MetaTempo, data, 3);
            ++tempo;
            break;
        }
        case Marker:
            writeText(markers[marker].time, markers[marker].type, markers[marker].name);
            ++marker;
            break;
        case NoteOff:
        {
            const CSmfNoteOffHeap::NoteOff off = m_noteOffs.Earliest();
            m_noteOffs.RemoveEarliest();
            // A release is the note's own status with velocity 0, so it can share running status
            // with the notes around it.
            const uint8_t data[2] = {off.key, 0};
            writeChannelMessage(off.status, static_cast<long>(off.endTime), data, 2);
            break;
        }
        case Event:
        {
            // The cursor moves on before the call because writeSysxData takes it by reference and
            // may push it past further pieces.
            const CEvent& event = m_scratch.GetEvent(main++);
            if (event.GetType() == CEvent::SysxData)
                writeSysxData(event, main);
            else
                writeEvent(event);
            break;
        }
        case Lyric:
        {
            const CEvent& event = m_scratch.GetEvent(lyric++);
            WriteLyricMeta(event.GetTime(), event.GetText());
            break;
        }
        // Reached only once the note-off heap is empty too, so notes that outlast the last event
        // still get their release.
        case Nothing:
            return;
        }
    }
}

void CSmfChunkWriter::writeSysxData(const CEvent& event, int& next)
{
    const uint8_t* data = event.GetSysxData();
    const int length = event.GetSysxDataLength();
    if (!data || length <= 0)
        return;
    if (!EndsInsideMessage(data, length))
    {
        WriteSysxPackets(data, static_cast<unsigned long>(length), event.GetTime());
        return;
    }
    // A message longer than one event holds (as recording keeps it) goes
    // on in the events of the same time that follow it; they are joined so
    // that the file holds it whole.
    std::vector<uint8_t> message(data, data + length);
    const int count = m_scratch.GetEventCount();
    bool inside = true;
    while (inside)
    {
        // Lyrics between the pieces are not lost, since mergeItems reaches them through its other
        // cursor.
        while (next < count && m_scratch.GetEvent(next).GetType() == CEvent::Lyric)
            ++next;
        if (next >= count)
            break;
        const CEvent& piece = m_scratch.GetEvent(next);
        const uint8_t* bytes = piece.GetSysxData();
        const int size = piece.GetSysxDataLength();
        // An event of another type or time, one without data, or one that opens a new message does
        // not belong here. It stays untaken, for next has not moved past it.
        if (piece.GetType() != CEvent::SysxData || piece.GetTime() != event.GetTime() || !bytes || size <= 0 ||
            bytes[0] == 0xF0)
            break;
        message.insert(message.end(), bytes, bytes + size);
        // Each piece is read on from inside the message: F0 43 followed by 10 F7 joins to F0 43 10
        // F7 and ends the loop.
        inside = EndsInsideMessage(bytes, size, true);
        ++next;
    }
    // If no closing F7 turned up, the unfinished message is left out here, but complete ones ahead
    // of it are still written.
    WriteSysxPackets(message.data(), static_cast<unsigned long>(message.size()), event.GetTime());
}

void CSmfChunkWriter::writeChannelMessage(int status, long time, const uint8_t* data, int count)
{
    beginItem(time);
    // Running status: a second note-on for the same channel goes out as its delta and two data
    // bytes, without repeating the 0x90.
    if (status != m_bRunning)
    {
        put(static_cast<uint8_t>(status));
        m_bRunning = static_cast<uint8_t>(status);
    }
    // The mask keeps a data byte below 0x80, where a reader would take it for a status.
    for (int i = 0; i < count; ++i)
        put(static_cast<uint8_t>(data[i] & 0x7F));
}

// Sends four controller changes at one time: two select the parameter, then 6 and 38 carry its
// value, so their order matters. Number and value are split into seven-bit halves; number 300 goes
// out as 2 and 44.
void CSmfChunkWriter::writeParameter(const CEvent& event, int numberHigh, int numberLow)
{
    const int status = 0xB0 | event.GetMidiChan();
    const int number = event.GetCtrlNum();
    const int value = event.GetCtrlVal();
    const uint8_t messages[4][2] = {{static_cast<uint8_t>(numberHigh), static_cast<uint8_t>(number >> 7)},
                                    {static_cast<uint8_t>(numberLow), static_cast<uint8_t>(number & 127)},
                                    {6, static_cast<uint8_t>(value >> 7)},
                                    {38, static_cast<uint8_t>(value & 127)}};
    for (const auto& message : messages)
        writeChannelMessage(status, event.GetTime(), message, 2);
}

void CSmfChunkWriter::writeEvent(const CEvent& event)
{
    const long time = event.GetTime();
    switch (event.GetType())
    {
    case CEvent::Note:
    {
        const uint8_t data[2] = {static_cast<uint8_t>(event.GetKey()), static_cast<uint8_t>(event.GetVel())};
        writeChannelMessage(event.GetMidiStatusByte(), time, data, 2);
        // The release is only queued here, and mergeItems writes it when its time comes. The key
        // is masked just as writeChannelMessage masks it, so both messages name the same key.
        m_noteOffs.Push({static_cast<uint32_t>(time) + event.GetDur(), static_cast<uint8_t>(event.GetKey() & 0x7F),
                         static_cast<uint8_t>(event.GetMidiStatusByte())});
        break;
    }
    case CEvent::KeyAft:
    {
        const uint8_t data[2] = {static_cast<uint8_t>(event.GetKey()), static_cast<uint8_t>(event.GetPressure())};
        writeChannelMessage(event.GetMidiStatusByte(), time, data, 2);
        break;
    }
    case CEvent::Control:
    {
        const uint8_t data[2] = {static_cast<uint8_t>(event.GetCtrlNum()), static_cast<uint8_t>(event.GetCtrlVal())};
        writeChannelMessage(event.GetMidiStatusByte(), time, data, 2);
        break;
    }
    case CEvent::Patch:
    {
        const uint8_t data = static_cast<uint8_t>(event.GetPatch());
        writeChannelMessage(event.GetMidiStatusByte(), time, &data, 1);
        break;
    }
    case CEvent::ChanAft:
    {
        const uint8_t data = static_cast<uint8_t>(event.GetPressure());
        writeChannelMessage(event.GetMidiStatusByte(), time, &data, 1);
        break;
    }
    case CEvent::Wheel:
    {
        // Pitch wheel data goes low byte first, unlike the parameter halves above.
        const uint8_t data[2] = {event.GetWheelLSB(), event.GetWheelMSB()};
        writeChannelMessage(event.GetMidiStatusByte(), time, data, 2);
        break;
    }
    case CEvent::RPN:
        writeParameter(event, 101, 100);
        break;
    case CEvent::NRPN:
        writeParameter(event, 99, 98);
        break;
    case CEvent::SysxBank:
    {
        CSysxBank* bank = nullptr;
        const int number = event.GetSysxBank();
        // A number out of range or without a bank writes nothing, not even the port.
        if (number < 0 || number > 255 || !m_scratch.GetSavedSong()->GetSysxBanks()->Lookup(number, &bank))
            break;
        WritePortMeta(bank->GetPort(), time);
        WriteSysxPackets(bank->GetData(), bank->GetLength(), time);
        WritePortMeta(bank->GetPort(), time);
        break;
    }
    case CEvent::Text:
        writeText(time, MetaText, event.GetText());
        break;
    // Lyrics and SysxData never get here, as mergeItems routes them elsewhere; types without a
    // case are left out of the file.
    default:
        break;
    }
}
