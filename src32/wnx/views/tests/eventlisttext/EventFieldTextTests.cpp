// The cell texts of the event list: one table over every kind and column,
// on a song built here (480 ticks per quarter note, 4/4 in C, 100 BPM at 30
// frames per second), with the program's English texts as the source.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/views/eventlist/EventDataBytes.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"

namespace {

// Stands in for the program's text lookup: it maps the text ids the event list asks for to fixed
// English strings. SetUp installs it and TearDown puts the earlier source back, so a test can
// compare a cell with a literal. An id missing from the map yields an empty string, so a new kind
// or text needs an entry here before a row can expect it.
const char* English(unsigned id)
{
    // Built once, on the first call. The values are string literals, so a returned pointer stays
    // good after the call.
    static const std::map<unsigned, const char*> texts = {
        {1300, "Note"},      {1301, "KeyAft"},      {1302, "Control"},      {1303, "Patch"},
        {1304, "ChanAft"},   {1305, "Wheel"},       {1306, "SysxBank"},     {1357, "Text"},
        {1457, "Lyric"},     {1458, "MCIcmd"},      {1459, "Audio"},        {1477, "Exprsn"},
        {1478, "Hairpin"},   {1479, "Chord"},       {1688, "SysxData"},     {1689, "RPN"},
        {1690, "NRPN"},      {1316, "n/a"},         {1057, "Normal"},       {1058, "Controller 32"},
        {1059, "Controller 0"}, {1060, "Patch 100.."}, {1480, "Crescendo"}, {1481, "Decrescendo"},
        {1655, "%ld samples"},
    };
    auto found = texts.find(id);
    return found == texts.end() ? "" : found->second;
}

// SetUp builds the same song for each test, with four tracks that differ in their key offset; the
// static helpers build events and read cells.
class EventFieldText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEventListColumns();
        // The text source is shared beyond this fixture, so the earlier one is kept for TearDown
        // to restore.
        m_previous = SetEventTextSource(&English);
        m_song = CSeq::Create();
        ASSERT_NE(nullptr, m_song);
        // The cells use the track's song for times and durations, whatever
        // song the value kinds were pointed at.
        m_song->SetPPQ(480);
        SetValueSong(nullptr);
        // Track numbers count from 0 here, while the list shows them from 1: number 2 reads as "3"
        // in the track column.
        m_plain = CTrack::Create(m_song, 2);
        m_up2 = CTrack::Create(m_song, 5);
        // The offset alters how note names are spelled: +2 reads them in B-flat, -2 in D, and a
        // whole octave changes nothing.
        m_up2->SetKeyPlus(2);
        m_down2 = CTrack::Create(m_song, 4);
        m_down2->SetKeyPlus(-2);
        m_up12 = CTrack::Create(m_song, 6);
        m_up12->SetKeyPlus(12);
    }
    void TearDown() override
    {
        // The value song is cleared before the song goes, so that setting can't be left pointing
        // at a destroyed song.
        SetValueSong(nullptr);
        CSeq::Destroy(m_song);
        SetEventTextSource(m_previous);
    }

    // What one cell gives back. In the table, right is 1 for numbers, times and "n/a" and 0 for
    // words, and clip is 1 only for note names.
    struct Cell
    {
        std::string text;
        int right;
        int clip;
    };
    // Reads one cell through GetEventFieldText and checks that the returned length equals the
    // length of the text written.
    static Cell Text(const CTrack* track, const CEvent& event, int column, int size = kEventFieldTextSize)
    {
        // Filled with '#' rather than zeros, so the text ends only where the function itself puts
        // a terminator; a zeroed buffer would hide a missing one.
        std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
        // Neither flag is expected to be -1, so one that the function leaves unset fails the
        // comparison in the table test.
        int right = -1, clip = -1;
        const int length = GetEventFieldText(track, event, column, buffer.data(), size, &right, &clip);
        EXPECT_EQ(static_cast<size_t>(length), std::string(buffer.data()).size());
        return {buffer.data(), right, clip};
    }

    // Builds a note whose key and velocity go in as raw data bytes 4 and 5. That lets a row pass
    // 0x80 | 100 as velocity and check that the cell still shows 100. The duration is cut to 16
    // bits.
    static CEvent Note(int key, int velocity, int duration, long time, int channel = 0)
    {
        CEvent note(CEvent::Note);
        note.SetMidiChan(channel);
        SetDataByte(note, 4, static_cast<uint8_t>(key));
        SetDataByte(note, 5, static_cast<uint8_t>(velocity));
        note.SetDur(static_cast<uint16_t>(duration));
        note.SetTime(time);
        return note;
    }
    // Builds an event of another kind from its four data bytes. Where two bytes form one number
    // the order depends on the kind: a hairpin duration has the low byte first, so 0x80, 0x01 is
    // 0x0180, or 384 ticks, while the RPN value 64, 3 reads high part first, 64 * 128 + 3 = 8195.
    static CEvent Bytes(CEvent::Type kind, int b4, int b5, int b6, int b7, int channel = 0)
    {
        CEvent event(kind);
        // The channel argument is dropped for kinds without one, such as the bank reference, whose
        // channel cell reads "n/a".
        if (event.HasMidiChan())
            event.SetMidiChan(channel);
        SetDataByte(event, 4, static_cast<uint8_t>(b4));
        SetDataByte(event, 5, static_cast<uint8_t>(b5));
        SetDataByte(event, 6, static_cast<uint8_t>(b6));
        SetDataByte(event, 7, static_cast<uint8_t>(b7));
        return event;
    }

    CSeq* m_song = nullptr;
    CTrack* m_plain = nullptr;
    CTrack* m_up2 = nullptr;
    CTrack* m_down2 = nullptr;
    CTrack* m_up12 = nullptr;
    EventTextSource m_previous = nullptr;
};

TEST_F(EventFieldText, EveryKindAndColumnReadsAsTheListShowsIt)
{
    CEvent text(CEvent::Text, "Verse one");
    CEvent lyric(CEvent::Lyric, "la\nla");
    CEvent hairpin = Bytes(CEvent::Hairpin, 1, 0, 0x80, 0x01); // 384 ticks
    CEvent diminuendo = Bytes(CEvent::Hairpin, 0, 0, 0xE0, 0x01); // 480 ticks
    CEvent sysxBank = Bytes(CEvent::SysxBank, 5, 0, 0, 0);
    const uint8_t bytes[3] = {0xF0, 0x7E, 0xF7};
    CEvent sysx(CEvent::SysxData, bytes, 3);
    // A default event, whose kind has no row of its own in the kind table; its kind cell falls
    // back to KeyAft.
    CEvent unlisted;

    struct Row
    {
        // Printed with a failed check, since the loop would otherwise not tell which row broke.
        const char* what;
        const CTrack* track;
        CEvent event;
        int column;
        std::string text;
        int right, clip;
    };
    // SMPTE: 480 ticks at 100 BPM last 0.6 s, which is 18 frames at 30 per second. M:B:T: 2407
    // ticks are five beats and 7 ticks, so measure 2, beat 2. Durations under a quarter stay in
    // ticks; 1000 is 2 * 480 + 40, shown as "2:040". Wheel: low seven bits first, less 8192, so 0,
    // 64 gives 64 * 128 - 8192 = 0. Bank: low byte first, so 0x81, 0x00 is 129, and 0xFFFF is -1,
    // shown as dashes.
    const Row rows[] = {
        {"mark", m_plain, Note(60, 100, 120, 0), 0, "", 0, 0},
        {"track shown from 1", m_plain, Note(60, 100, 120, 0), 1, "3", 1, 0},
        {"SMPTE at 0", m_plain, Note(60, 100, 120, 0), 2, "00:00:00:00", 1, 0},
        {"SMPTE one beat in", m_plain, Note(60, 100, 120, 480), 2, "00:00:00:18", 1, 0},
        {"M:B:T short beat", m_plain, Note(60, 100, 120, 480 * 5 + 7), 3, "2:2:007", 1, 0},
        {"channel", m_plain, Note(60, 100, 120, 0, 3), 4, "4", 1, 0},
        {"bank reference has no channel", m_plain, sysxBank, 4, "n/a", 1, 0},
        {"RPN shows its channel", m_plain, Bytes(CEvent::RPN, 0, 1, 0, 0, 5), 4, "6", 1, 0},
        {"kind", m_plain, Note(60, 100, 120, 0), 5, "Note", 0, 0},
        {"unlisted kind as KeyAft", m_plain, unlisted, 5, "KeyAft", 0, 0},
        {"note name", m_plain, Note(61, 100, 120, 0), 6, "Db5", 0, 1},
        {"key offset +2 names in B-flat", m_up2, Note(70, 100, 120, 0), 6, "Bb5", 0, 1},
        {"key offset -2 names in D", m_down2, Note(70, 100, 120, 0), 6, "A#5", 0, 1},
        {"velocity without the spelling bit", m_plain, Note(60, 0x80 | 100, 120, 0), 7, "100", 1, 0},
        {"short duration in ticks", m_plain, Note(60, 100, 120, 0), 8, "120", 1, 0},
        {"duration of quarters", m_plain, Note(60, 100, 1000, 0), 8, "2:040", 1, 0},
        {"key aftertouch pressure", m_plain, Bytes(CEvent::KeyAft, 64, 90, 0, 0), 7, "90", 1, 0},
        {"key aftertouch has no third value", m_plain, Bytes(CEvent::KeyAft, 64, 90, 0, 0), 8, "", 1, 0},
        {"controller value", m_plain, Bytes(CEvent::Control, 7, 99, 0, 0), 7, "99", 1, 0},
        {"bank-select method", m_plain, Bytes(CEvent::Patch, 5, 1, 0xFF, 0xFF), 6, "Controller 0", 0, 0},
        {"method 2", m_plain, Bytes(CEvent::Patch, 5, 2, 0, 0), 6, "Controller 32", 0, 0},
        {"unknown method", m_plain, Bytes(CEvent::Patch, 5, 9, 0, 0), 6, "", 0, 0},
        {"bank -1", m_plain, Bytes(CEvent::Patch, 5, 0, 0xFF, 0xFF), 7, "---", 1, 0},
        {"bank 129", m_plain, Bytes(CEvent::Patch, 5, 0, 0x81, 0x00), 7, "129", 1, 0},
        {"channel aftertouch", m_plain, Bytes(CEvent::ChanAft, 33, 0, 0, 0), 6, "33", 1, 0},
        {"wheel 0/0", m_plain, Bytes(CEvent::Wheel, 0, 0, 0, 0), 6, "-8192", 1, 0},
        {"wheel centre", m_plain, Bytes(CEvent::Wheel, 0, 64, 0, 0), 6, "0", 1, 0},
        {"wheel top", m_plain, Bytes(CEvent::Wheel, 127, 127, 0, 0), 6, "8191", 1, 0},
        {"wheel has no second value", m_plain, Bytes(CEvent::Wheel, 0, 64, 0, 0), 7, "", 1, 0},
        {"bank reference number", m_plain, sysxBank, 6, "5", 1, 0},
        {"RPN value", m_plain, Bytes(CEvent::RPN, 0, 1, 64, 3), 7, "8195", 1, 0},
        {"text", m_plain, text, 6, "Verse one", 0, 0},
        {"lyric line feed as pilcrow", m_plain, lyric, 6, "la\xB6la", 0, 0},
        {"crescendo", m_plain, hairpin, 6, "Crescendo", 0, 0},
        {"decrescendo", m_plain, diminuendo, 6, "Decrescendo", 0, 0},
        {"hairpin duration", m_plain, hairpin, 8, "384", 1, 0},
        {"hairpin of a quarter", m_plain, diminuendo, 8, "1:000", 1, 0},
        {"sysx data has no channel", m_plain, sysx, 4, "n/a", 1, 0},
        {"sysx data kind", m_plain, sysx, 5, "SysxData", 0, 0},
        {"sysx data bytes", m_plain, sysx, 6, "F0 7E F7", 0, 0},
        {"controller channel", m_plain, Bytes(CEvent::Control, 7, 99, 0, 0, 9), 4, "10", 1, 0},
    };
    for (const Row& row : rows)
    {
        const Cell cell = Text(row.track, row.event, row.column);
        EXPECT_EQ(row.text, cell.text) << row.what;
        EXPECT_EQ(row.right, cell.right) << row.what;
        EXPECT_EQ(row.clip, cell.clip) << row.what;
    }
    // An octave of offset names as no offset does.
    for (int key = 60; key < 72; ++key)
        EXPECT_EQ(Text(m_plain, Note(key, 100, 120, 0), 6).text, Text(m_up12, Note(key, 100, 120, 0), 6).text) << key;
    // The lyric's own text keeps its line feed.
    EXPECT_STREQ("la\nla", lyric.GetText());
}

TEST_F(EventFieldText, SysxDataShowsAsHexBytesAndNeverABrokenOne)
{
    // The longest message an event holds (its length is one byte).
    std::vector<uint8_t> bytes(255);
    // The values run from 0 to 254, so the last two bytes must read FD FE.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    CEvent sysx(CEvent::SysxData, bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(255, sysx.GetSysxDataLength());
    const Cell cell = Text(m_plain, sysx, kEventColumnValue1);
    // Two digits per byte and a space between neighbours, with none at the end: 764 characters,
    // plus the terminator.
    ASSERT_EQ(255u * 3 - 1, cell.text.size());
    EXPECT_EQ("00 01 02", cell.text.substr(0, 8));
    EXPECT_EQ("FD FE", cell.text.substr(cell.text.size() - 5));
    EXPECT_EQ(0, cell.right);
    // A smaller buffer shows its third in whole bytes.
    EXPECT_EQ("00 01 02", Text(m_plain, sysx, kEventColumnValue1, 10).text);
    // 8 / 3 gives two whole bytes. A third would need eight characters and a terminator, one more
    // than fits.
    EXPECT_EQ("00 01", Text(m_plain, sysx, kEventColumnValue1, 8).text);
}

TEST_F(EventFieldText, TextsLongerThanTheBufferAreCut)
{
    CEvent text(CEvent::Text, "abcdefghijklmnop");
    // A size of 8 counts the terminator, so seven characters remain.
    EXPECT_EQ("abcdefg", Text(m_plain, text, kEventColumnValue1, 8).text);
}

TEST_F(EventFieldText, KindTableRowsAndColours)
{
    struct KindCase
    {
        int kind;
        int row;
        int colour;
    };
    // 0x33 is no listed kind and shares row 1 with KeyAft. Rows may share a colour: both sysx
    // kinds use 13, and RPN and NRPN use the controllers' 9.
    const KindCase cases[] = {
        {CEvent::Note, 0, 7},     {CEvent::KeyAft, 1, 8},   {0x33, 1, 8},           {CEvent::Control, 2, 9},
        {CEvent::Patch, 3, 10},   {CEvent::ChanAft, 4, 11}, {CEvent::Wheel, 5, 12}, {CEvent::SysxBank, 6, 13},
        {CEvent::Text, 7, 14},    {CEvent::Wave, 10, 14},   {CEvent::Chord, 13, 14}, {CEvent::SysxData, 14, 13},
        {CEvent::RPN, 15, 9},     {CEvent::NRPN, 16, 9},
    };
    for (const KindCase& c : cases)
    {
        EXPECT_EQ(c.row, EventKindIndex(c.kind)) << c.kind;
        EXPECT_EQ(c.colour, EventKindTable[EventKindIndex(c.kind)].colorElement) << c.kind;
    }
}

TEST_F(EventFieldText, ColumnsStartOneCharacterAfterTheOneBefore)
{
    // Positions in characters. Each step is the column's width plus one blank, so the 3 of the
    // second column means a first column two wide.
    const int lefts[kEventColumnCount] = {0, 3, 8, 21, 35, 39, 48, 59, 65};
    for (int k = 0; k < kEventColumnCount; ++k)
        EXPECT_EQ(lefts[k], EventListColumns[k].left) << k;
    EXPECT_EQ(73, EventListRightEdge());
}

TEST_F(EventFieldText, KeySignatureFollowsTheTrackOffset)
{
    struct OffsetCase
    {
        int offset;
        int key;
    };
    // Positive results count sharps, negative ones flats. The expected values equal -7 times the
    // offset, brought near 0 by twelves: 2 gives -14 + 12 = -2, and 1 gives -7 + 12 = 5.
    const OffsetCase cases[] = {{0, 0}, {2, -2}, {12, 0}, {-12, 0}, {7, -1}, {-7, 1}, {1, 5}, {-1, -5}};
    for (const OffsetCase& c : cases)
    {
        // The same track is reused, as a new offset replaces the last one and doesn't add to it.
        m_plain->SetKeyPlus(c.offset);
        EXPECT_EQ(c.key, EventNoteKeySignature(m_plain, 0)) << c.offset;
    }
}

} // namespace
