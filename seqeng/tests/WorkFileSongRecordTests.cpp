// Work files: the records of song-wide data, read from images the tests
// generate and written by the current writer.
#include <gtest/gtest.h>

#include <string>

#include "WorkFileImage.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/sysx/SysxBank.h"

using namespace WorkTest;

namespace
{
// A settings record (3) of zeros but for the bytes given (offset, value).
Bytes SettingsPayload(std::initializer_list<std::pair<int, int>> bytes)
{
    // 89 bytes is the full size of the record's fields. The offsets are not checked, so each must
    // be below 89, and values are cut to one byte.
    Bytes payload(89, 0);
    for (const auto& b : bytes)
        payload[static_cast<size_t>(b.first)] = static_cast<uint8_t>(b.second);
    return payload;
}


// Built from pointer and length, so zero bytes in the data are kept and no terminator is needed.
std::string DataOf(const CSeqBag* bag)
{
    return std::string(reinterpret_cast<const char*>(bag->GetDataPtr()), bag->GetDataLength());
}
}

TEST(WorkFileSongRecords, CommentsGoInOneLineEndAndComeBackWithTwo)
{
    SongHolder song(CSeq::Create());
    *song->GetCommentsString() = "Hello\r\nWorld";
    song->SetCommentsPopupOnFileOpen(1);
    const Bytes image = Save(song.song);
    const std::vector<Bytes> comments = Payloads(image, 8);
    ASSERT_EQ(1u, comments.size());
    // The leading word counts what follows it: '@', five letters, one line end, five letters and
    // two zeros make 14. The "\r\n" of the song has become a single '\n', which loading turns back
    // into two characters.
    const Bytes expected = {14, 0, '@', 'H', 'e', 'l', 'l', 'o', '\n', 'W', 'o', 'r', 'l', 'd', 0, 0};
    EXPECT_EQ(expected, comments[0]);

    SongHolder loaded(LoadOk(image));
    EXPECT_STREQ("Hello\r\nWorld", *loaded->GetCommentsString());
    EXPECT_EQ(1, loaded->GetCommentsPopupOnFileOpen());
}

// The low bit of byte 77 is the flag, and it counts only when the seven bits above it are all set.
// 0xFF switches sync on and 0xFE switches it off; 0x00 leaves whatever the song had, and so does
// 0x7F, which lacks the top bit.
TEST(WorkFileSongRecords, TheSettingsRecordsSyncByteCarriesTheFlagOnlyWithItsHighBitsSet)
{
    const struct
    {
        int byte77;
        int before, after;
    } cases[] = {{0x00, 1, 1}, {0x00, 0, 0}, {0xFF, 0, 1}, {0xFE, 1, 0}, {0x7F, 0, 0}};
    for (const auto& c : cases)
    {
        // The flag has to be set before loading to tell "left alone" from "cleared", so the song
        // is made here and not by LoadOk.
        SongHolder song(CSeq::Create());
        CSeqOutputProps output = *song->GetOutputProps();
        output.m_bSendMidiSync = c.before;
        song->SetOutputProps(output);
        ByteFile file(Image().Record(3).Raw(SettingsPayload({{77, c.byte77}})).End());
        ASSERT_EQ(CSeq::Ok, song->Load(file, ""));
        EXPECT_EQ(c.after, song->GetOutputProps()->m_bSendMidiSync) << std::hex << c.byte77 << " " << c.before;
    }
}

TEST(WorkFileSongRecords, TheSettingsRecordsClockCodes)
{
    const struct
    {
        int code;
        CSeq::Clock clock;
    } cases[] = {{0, CSeq::ClockInternal}, {1, CSeq::ClockMidiSync}, {2, CSeq::ClockInternal},
                 {3, CSeq::ClockSmpte},    {4, CSeq::ClockAudio},    {9, CSeq::ClockInternal}};
    // Codes that stand for no clock, 2 and 9 here, read as the internal clock and do not fail the
    // load.
    for (const auto& c : cases)
    {
        SongHolder song(LoadOk(Image().Record(3).Raw(SettingsPayload({{13, c.code}})).End()));
        EXPECT_EQ(c.clock, song->GetClockSource()) << c.code;
    }
    // The other direction. The codes skip 2, so the clock's own number cannot be written as it is:
    // clock 2 goes out as 3 and clock 3 as 4.
    for (int clock = 0; clock < 4; ++clock)
    {
        SongHolder song(CSeq::Create());
        song->SetClockSource(static_cast<CSeq::Clock>(clock));
        EXPECT_EQ((Bytes{0, 1, 3, 4}[clock]), Payloads(Save(song.song), 3)[0][13]) << clock;
    }
}

TEST(WorkFileSongRecords, ASettingsRecordCutShortByTheFilesEndChangesNothing)
{
    // A length that understates the fields is read on past (the fields are
    // there); a file that ends before them is not.
    Bytes payload = SettingsPayload({{0, 100}, {31, 1}});
    // One byte short of the 89. Cut makes the record's length 88 as well, so the framing is sound
    // and only the last field runs into the end of the file.
    payload.resize(88);
    CSeq::FileResult result;
    SongHolder song(Load(Image().Record(3).Raw(payload).Cut(), &result));
    EXPECT_EQ(CSeq::ReadError, result);
    // The position and the metronome switch lie at offsets 0 and 31, well before the missing byte.
    // They would show here if fields were applied as they are read, so the record must be read
    // whole first.
    EXPECT_EQ(0, song->GetNow());
    EXPECT_EQ(0, song->GetMetronome()->GetIsOnDuringPlay());
}

TEST(WorkFileSongRecords, SmpteRatesReadAsTheirFormat)
{
    // 29 stands for the drop-frame format, and a rate not in the list, such as 27, falls back to
    // 30 frames. The offset of -90 checks that the field is read with its sign.
    const struct
    {
        int rate;
        CTempoMap::SmpteFormat format;
    } cases[] = {{24, CTempoMap::Smpte24},     {25, CTempoMap::Smpte25}, {29, CTempoMap::Smpte30Drop},
                 {30, CTempoMap::Smpte30},     {27, CTempoMap::Smpte30}};
    for (const auto& c : cases)
    {
        SongHolder song(LoadOk(Image().Record(11).U16(c.rate).I32(-90).End()));
        EXPECT_EQ(c.format, song->GetTempoMap()->GetSmpteFormat()) << c.rate;
        EXPECT_EQ(-90, song->GetTempoMap()->GetFrameOffset());
    }
}

TEST(WorkFileSongRecords, BothTempoRecordsReplaceTheMap)
{
    // One entry takes 18 bytes: the tick, four zeros, the tempo and eight zeros. Both records use
    // this layout and differ in the unit of the tempo: record 4 has whole beats, so 120 becomes
    // 12000, and record 15 has hundredths, so 13350 is 133.50 beats a minute.
    const auto entry = [](Image& image, int32_t tick, int tempo) { image.I32(tick).Zeros(4).U16(tempo).Zeros(8); };
    Image whole;
    whole.Record(4).U16(2);
    entry(whole, 0, 120);
    entry(whole, 480, 90);
    SongHolder song(LoadOk(whole.End()));
    CTempoMap* map = song->GetTempoMap();
    ASSERT_EQ(2, map->GetLength());
    EXPECT_EQ(12000, map->GetAt(0).GetBPM());
    EXPECT_EQ(480, map->GetAt(1).GetTime());
    EXPECT_EQ(9000, map->GetAt(1).GetBPM());

    Image hundredths;
    hundredths.Record(15).U16(1);
    // Placed at 240 and not at 0, so that the tempo at 0 which clearing the map puts in stays
    // visible.
    entry(hundredths, 240, 13350);
    SongHolder other(LoadOk(hundredths.End()));
    ASSERT_EQ(2, other->GetTempoMap()->GetLength()) << "cleared to 100.00 at 0, then the entry";
    EXPECT_EQ(10000, other->GetTempoMap()->GetAt(0).GetBPM());
    EXPECT_EQ(13350, other->GetTempoMap()->GetAt(1).GetBPM());
}

TEST(WorkFileSongRecords, ATempoNoMapHoldsIsBadData)
{
    CSeq::FileResult result;
    // A tempo of 1 is 0.01 beats a minute. The marker tests below use 2, which loads, so the lower
    // limit falls between the two.
    SongHolder song(Load(Image().Record(15).U16(1).I32(0).Zeros(4).U16(1).Zeros(8).End(), &result));
    EXPECT_EQ(CSeq::BadData, result);
}

TEST(WorkFileSongRecords, TheOlderMeterRecordTakesTheKeyOfTheSettingsRecordBeforeIt)
{
    // Writes two meters, 3/4 at measure 1 and 6/8 at measure 5. The lower number is stored as a
    // power of two, so 2 means 4 and 3 means 8.
    const auto meter = [](Image& image) { image.Record(5).U16(2).Zeros(4).U16(1).U8(3).U8(2).Zeros(4).Zeros(4).U16(5).U8(6).U8(3).Zeros(4); };
    const struct
    {
        bool settingsFirst;
        int key;
        // The older key counts semitones from C, and the expected value is a signature with flats
        // negative: 2 (D) gives two sharps, 1 gives five flats, 11 (B) gives five sharps. 12 is
        // outside the octave and gives 0.
        int keySig;
    } cases[] = {{true, 2, 2}, {true, 1, -5}, {true, 11, 5}, {true, 12, 0}, {false, 2, 0}};
    for (const auto& c : cases)
    {
        Image image;
        if (c.settingsFirst)
            image.Record(3).Raw(SettingsPayload({{12, c.key}}));
        meter(image);
        // With the settings after the meters the key arrives too late and the signature stays 0. A
        // writer of this form must therefore put record 3 before record 5.
        if (!c.settingsFirst)
            image.Record(3).Raw(SettingsPayload({{12, c.key}}));
        SongHolder song(LoadOk(image.End()));
        CMeterMap* map = song->GetMeterMap();
        ASSERT_EQ(2, map->GetLength());
        EXPECT_EQ(3, map->GetAt(0).GetTop());
        EXPECT_EQ(5, map->GetAt(1).GetMeasure());
        EXPECT_EQ(CMeterKey::Eighth, map->GetAt(1).GetBottom());
        EXPECT_EQ(c.keySig, map->GetAt(1).GetKeySig()) << c.key;
    }
}

TEST(WorkFileSongRecords, AMeterNoMapHoldsIsBadData)
{
    for (int beats : {0, 1})
    {
        CSeq::FileResult result;
        // Each pass spoils one part of the meter: first no beats over a valid 4, then one beat
        // over a bottom code of 9, which would be 512.
        SongHolder song(Load(Image().Record(23).U16(1).U16(1).U8(beats).U8(beats ? 9 : 2).I8(0).End(), &result));
        EXPECT_EQ(CSeq::BadData, result) << beats;
    }
}

TEST(WorkFileSongRecords, TheMeterRecordsKeyKeepsItsSignFlatsNegative)
{
    // The key is one signed byte: -7 is stored as 0xF9 and would read as 249 without its sign.
    for (int keySig : {-7, -1, 0, 3, 7})
    {
        SongHolder song(LoadOk(Image().Record(23).U16(1).U16(1).U8(4).U8(2).I8(keySig).End()));
        CMeterMap* map = song->GetMeterMap();
        ASSERT_EQ(1, map->GetLength()) << keySig;
        EXPECT_EQ(keySig, map->GetAt(0).GetKeySig());
    }
}

TEST(WorkFileSongRecords, MarkersAreReadInTheirOrder)
{
    // The marker at 960 stands first in the record and the one at 0 second. The map orders them by
    // time, so "Intro" is expected first.
    SongHolder song(LoadOk(
        Image().Record(21).U32(2).U16(0).I32(960).Zeros(4).Short("Verse").U16(0).I32(0).Zeros(4).Short("Intro").End()));
    CMarkerMap* map = song->GetMarkerMap();
    ASSERT_EQ(2, map->GetLength());
    EXPECT_STREQ("Intro", map->GetAt(0).GetName());
    EXPECT_STREQ("Verse", map->GetAt(1).GetName());
    EXPECT_EQ(960, map->GetTickTime(map->GetAt(1)));
}

TEST(WorkFileSongRecords, AMarkerBeforeTickZeroIsBadData)
{
    // After a tempo of 0.02 beats per minute, as a damaged file gave it: a
    // locked marker's frame there is beyond 64-bit products.
    for (int locked : {0, 1})
    {
        // The tick just below zero, one far below and the lowest a 32-bit field can hold, which
        // has no positive counterpart in 32 bits. Locked and free markers are both tried, because
        // a locked one is also converted to a frame.
        for (int32_t tick : {-1, -2000000, INT32_MIN})
        {
            CSeq::FileResult result;
            SongHolder song(Load(Image()
                                     .Record(15).U16(1).I32(0).Zeros(4).U16(2).Zeros(8)
                                     .Record(21).U32(1).U16(locked).I32(tick).Zeros(4).Short("Before")
                                     .End(),
                                 &result));
            EXPECT_EQ(CSeq::BadData, result) << locked << " " << tick;
        }
    }
}

TEST(WorkFileSongRecords, ALockedMarkerFarOnStaysInTheSong)
{
    SongHolder song(LoadOk(Image()
                               .Record(15).U16(1).I32(0).Zeros(4).U16(2).Zeros(8)
                               .Record(21).U32(2).U16(1).I32(INT32_MAX).Zeros(4).Short("Far").U16(1).I32(0).Zeros(4).Short("Start")
                               .End()));
    CMarkerMap* map = song->GetMarkerMap();
    ASSERT_EQ(2, map->GetLength());
    // The far marker comes first in the record, so this also shows that its time still sorts after
    // the start.
    EXPECT_STREQ("Start", map->GetAt(0).GetName());
    EXPECT_EQ(0, map->GetAt(0).GetRawTime());
    // For a locked marker the raw time is a frame. At 0.02 beats a minute a quarter lasts 3000
    // seconds, and INT32_MAX ticks at 120 a quarter are about 17.9 million quarters, or some 54
    // billion seconds. That is beyond 32 bits even at one frame a second, so the conversion has to
    // stop at the largest value and not wrap to a negative time.
    EXPECT_EQ(INT32_MAX, map->GetAt(1).GetRawTime()) << "the frame saturates";
}

TEST(WorkFileSongRecords, TheThreeBankFormsAndTheirNumberRanges)
{
    const Bytes data = {0xF0, 0x41, 0x10, 0xF7};
    const struct
    {
        const char* what;
        Bytes image;
        CSeq::FileResult result;
        // A number of -1 means that no bank is expected. In the form of record 20 one byte holds
        // both other values: 0x51 is port 5 in the high half and auto-send 1 in the low half.
        // Number 64 is accepted there but refused in record 6.
        int number, port, autoSend;
    } cases[] = {
        {"44", Image().Record(44).I16(255).U32(4).I16(3).U8(1).Short("GS").Raw(data).End(), CSeq::Ok, 255, 3, 1},
        {"44 number 256", Image().Record(44).I16(256).U32(4).I16(0).U8(0).Short("x").Raw(data).End(), CSeq::BadData,
         -1, 0, 0},
        {"20 number 64", Image().Record(20).I16(64).U32(4).U8(0x51).Short("GS").Raw(data).End(), CSeq::Ok, 64, 5, 1},
        {"6 number 10", Image().Record(6).U8(10).U16(4).U8(0).Short("GS").Raw(data).End(), CSeq::Ok, 10, 0, 0},
        {"6 number 64", Image().Record(6).U8(64).U16(4).U8(0).Short("GS").Raw(data).End(), CSeq::BadData, -1, 0, 0},
        {"no data", Image().Record(44).I16(5).U32(0).I16(0).U8(0).Short("x").End(), CSeq::Ok, -1, 0, 0},
        {"not a whole message", Image().Record(44).I16(5).U32(2).I16(0).U8(0).Short("x").U8(0xF0).U8(1).End(),
         CSeq::ReadError, 5, 0, 0},
        {"longer than the record",
         Image().Record(44).I16(5).U32(4000000).I16(0).U8(0).Short("x").Raw(data).End(), CSeq::ReadError, -1, 0, 0},
    };
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(c.image, &result));
        EXPECT_EQ(c.result, result) << c.what;
        CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
        // Refused banks and a bank of no data leave nothing behind, though the last of these still
        // loads Ok. The count catches a bank stored under some other number.
        if (c.number < 0)
        {
            EXPECT_EQ(0, banks->GetCount()) << c.what;
            continue;
        }
        CSysxBank* bank = nullptr;
        ASSERT_TRUE(banks->Lookup(c.number, &bank)) << c.what;
        EXPECT_EQ(c.port, bank->GetPort()) << c.what;
        EXPECT_EQ(c.autoSend, bank->GetIsAutoSend()) << c.what;
        // The incomplete message fails the load but leaves bank 5 in the song, so its number, port
        // and auto-send are checked above. Name and data are compared only for loads that succeed.
        if (c.result == CSeq::Ok)
        {
            EXPECT_STREQ("GS", bank->GetName()) << c.what;
            EXPECT_EQ(data, Bytes(bank->GetData(), bank->GetData() + bank->GetLength())) << c.what;
        }
    }
}

TEST(WorkFileSongRecords, BagsWithoutDataAndTheFileInformationStrings)
{
    SongHolder song(CSeq::Create());
    CSeqBag* faders = CSeqBag::Create();
    faders->SetName("FADERS");
    faders->SetData("", 0);
    song->GetBags()->Add(faders);
    CSeqBag* stats = CSeqBag::Create();
    stats->SetName("FILESTATS");
    stats->SetData("", 0);
    song->GetBags()->Add(stats);
    *song->GetAuthorString() = "Someone";
    const Bytes image = Save(song.song);
    // An empty "FADERS" bag writes no record at all, whereas the empty "FILESTATS" bag still gets
    // a record 26 that holds only its name.
    EXPECT_TRUE(Payloads(image, 25).empty());
    const std::vector<Bytes> named = Payloads(image, 26);
    ASSERT_EQ(2u, named.size());
    EXPECT_EQ("Author", std::string(reinterpret_cast<const char*>(named[0].data())));
    // The name field takes 32 bytes, padded with zeros, and the text follows without a terminator:
    // 32 and the 7 letters of "Someone" make 39.
    EXPECT_EQ(39u, named[0].size());
    EXPECT_EQ("FILESTATS", std::string(reinterpret_cast<const char*>(named[1].data())));
    EXPECT_EQ(32u, named[1].size());

    SongHolder loaded(LoadOk(image));
    // The record that holds only a name does not become a bag on loading, and the author goes to
    // its own string and not into the bags.
    EXPECT_EQ(0, loaded->GetBags()->GetCount());
    EXPECT_STREQ("Someone", *loaded->GetAuthorString());
    // A title that was not set is not written, so the loaded song keeps the one a new song starts
    // with.
    EXPECT_STREQ("untitled", *loaded->GetTitleString());
}

TEST(WorkFileSongRecords, ATitleRecordWithoutTextEmptiesTheTitle)
{
    // The 32-byte name with nothing after it. This differs from having no such record, which
    // leaves the title "untitled": here the title is there and empty.
    Bytes name(32, 0);
    std::memcpy(name.data(), "Title", 5);
    SongHolder song(LoadOk(Image().Record(26).Raw(name).End()));
    EXPECT_STREQ("", *song->GetTitleString());
}

TEST(WorkFileSongRecords, BagsComeBackInTheOrderTheyWereSaved)
{
    Bytes stats(32, 0), layout(32, 0);
    std::memcpy(stats.data(), "FILESTATS", 9);
    std::memcpy(layout.data(), "WindowInstanceData", 18);
    // Record 25 has no name field: its whole payload is the data and the bag is always called
    // "FADERS". It stands between two of record 26 to show that the order in the file holds across
    // both ids.
    SongHolder song(LoadOk(Image().Record(26).Raw(stats).Raw("ab").Record(25).Raw("fader").Record(26).Raw(layout).Raw("xyz").End()));
    CSeqBagSet* bags = song->GetBags();
    ASSERT_EQ(3, bags->GetCount());
    EXPECT_STREQ("FILESTATS", bags->GetAt(0)->GetName());
    EXPECT_STREQ("FADERS", bags->GetAt(1)->GetName());
    EXPECT_EQ("fader", DataOf(bags->GetAt(1)));
    EXPECT_STREQ("WindowInstanceData", bags->GetAt(2)->GetName());

    CSeq::FileResult result;
    // Both records would make a bag called "FADERS", and the second is refused.
    SongHolder twice(Load(Image().Record(25).Raw("a").Record(25).Raw("b").End(), &result));
    EXPECT_EQ(CSeq::BadData, result) << "a song holds one bag of a name";
}

TEST(WorkFileSongRecords, MarkMidiWantsItsSizeWord)
{
    const struct
    {
        // The size word counts all three words, itself included, so only 6 is right. With 4 the
        // record is just as long and its fields are all there, but it is refused and the mark
        // stays 0.
        int size;
        CSeq::FileResult result;
        int mark;
    } cases[] = {{6, CSeq::Ok, 1}, {4, CSeq::ReadError, 0}};
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        SongHolder song(Load(Image().Record(28).U16(c.size).U16(1).U16(1).End(), &result));
        EXPECT_EQ(c.result, result) << c.size;
        EXPECT_EQ(c.mark, song->GetMarkMIDI()) << c.size;
    }
}

TEST(WorkFileSongRecords, TheReadOnlyAndOlderMetronomeForms)
{
    // The fields are eight unsigned words followed by six signed ones. Keys, velocities and port
    // have different values, so two fields read in the wrong order would show.
    SongHolder full(LoadOk(Image()
                               .Record(43)
                               .U16(1).U16(0).U16(2).U16(0).U16(7).U16(7).U16(1).U16(0)
                               .I16(76).I16(120).I16(77).I16(90).I16(2).I16(9)
                               .End()));
    const CMetronome* click = full->GetMetronome();
    EXPECT_EQ(1, click->GetIsOnDuringPlay());
    EXPECT_EQ(0, click->GetIsOnDuringRec());
    EXPECT_EQ(2, click->GetCountInMeasures());
    EXPECT_EQ(1, click->GetUsePCSpeaker());
    EXPECT_EQ(0, click->GetUseMIDI());
    EXPECT_EQ(76, click->GetMidiHiKey());
    EXPECT_EQ(90, click->GetMidiLoVel());
    EXPECT_EQ(2, click->GetPort());
    EXPECT_EQ(6, click->GetMidiDurF8()) << "the form without a duration leaves it";

    // This form has one key and one velocity, so each is used for both the high and the low click.
    // It does carry a duration, 12, which replaces the default.
    SongHolder older(LoadOk(Image().Record(17).I16(1).I16(9).I16(37).I16(99).U16(12).Zeros(4).End()));
    click = older->GetMetronome();
    EXPECT_EQ(37, click->GetMidiHiKey());
    EXPECT_EQ(37, click->GetMidiLoKey());
    EXPECT_EQ(99, click->GetMidiHiVel());
    EXPECT_EQ(99, click->GetMidiLoVel());
    EXPECT_EQ(12, click->GetMidiDurF8());

    CSeq::FileResult result;
    // The first word would switch the click on during play, but the 12 bytes end before the fields
    // do.
    SongHolder shorter(Load(Image().Record(47).U16(1).Zeros(10).End(), &result));
    EXPECT_EQ(CSeq::ReadError, result);
    EXPECT_EQ(0, shorter->GetMetronome()->GetIsOnDuringPlay()) << "applied only when read whole";
}

TEST(WorkFileSongRecords, AnEchoModeOutsideTheThreeReadsAsNone)
{
    const struct
    {
        int mode;
        CMidiEcho::Mode read;
    } cases[] = {{1, CMidiEcho::ModeManual}, {2, CMidiEcho::ModeAuto}, {3, CMidiEcho::ModeNone}};
    for (const auto& c : cases)
    {
        // An unknown mode does not fail the load, and the fields after it are still read. Port and
        // key shift are signed bytes, checked with -1 and -12.
        SongHolder song(LoadOk(Image().Record(16).U16(c.mode).I8(-1).I8(4).I8(-12).I8(10).U16(0xFFFF).Zeros(4).End()));
        const CMidiEcho* echo = song->GetMidiEcho();
        EXPECT_EQ(c.read, echo->GetMode()) << c.mode;
        EXPECT_EQ(-1, echo->GetPort());
        EXPECT_EQ(4, echo->GetChan());
        EXPECT_EQ(-12, echo->GetKeyPlus());
        EXPECT_EQ(10, echo->GetVelPlus());
    }
}
