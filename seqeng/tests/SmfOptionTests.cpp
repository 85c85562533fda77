// The MIDI file options of "VLWSEQ.INI" and the reset messages that name
// system-exclusive banks.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "OptionsFileLock.h"
#include "SongTestSupport.h"
#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
// The fixture removes these keys after each test. A key that a test writes but this list lacks
// would stay in the options file and change what later tests read.
const char* const OptionKeys[] = {"RolandStyleLyrics", "GeneralMidiSMFs", "UseSysxBanksInSetup", "BankSysxInSameBeat",
                                  "ForceGMSystem", "UseCableMetaEvents", "LyricTrack"};

// gtest calls TearDown before it destroys the fixture, so the keys are removed while the lock
// member still exists.
class SmfOptionsFile : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A null value makes WritePrivateProfileStringA delete the key instead of storing an empty
        // one.
        for (const char* key : OptionKeys)
            WritePrivateProfileStringA("Options", key, nullptr, SeqGetOptionsPath());
    }
    OptionsFileLock lock;
};
}

TEST_F(SmfOptionsFile, DefaultsWithoutKeys)
{
    // Called by hand so that keys already in the file cannot hide the defaults. The second call
    // after the test finds nothing left to delete.
    TearDown();
    const SmfOptions options = ReadSmfOptions();
    EXPECT_EQ(1, options.rolandStyleLyrics);
    EXPECT_EQ(1, options.generalMidiSmfs);
    EXPECT_EQ(1, options.useSysxBanksInSetup);
    EXPECT_EQ(1, options.bankSysxInSameBeat);
    EXPECT_EQ(0, options.forceGmSystem);
    EXPECT_EQ(1, options.useCableMetaEvents);
    EXPECT_EQ(3, options.lyricTrack);
}

TEST_F(SmfOptionsFile, ValuesAreReadAndTheLyricTrackIsHeldToTheChannelTracks)
{
    WriteSeqOption("RolandStyleLyrics", 0);
    WriteSeqOption("GeneralMidiSMFs", 0);
    WriteSeqOption("UseSysxBanksInSetup", 0);
    WriteSeqOption("BankSysxInSameBeat", 0);
    // Any value but 0 or 1 would do here: the 7 must read back as 1.
    WriteSeqOption("ForceGMSystem", 7);
    WriteSeqOption("UseCableMetaEvents", 0);
    // The file counts tracks from 1 and the options count from 0, so 16 gives 15. Values above 16
    // are held at 15, and 0 or less at 0.
    const struct
    {
        int stored;
        int track;
    } cases[] = {{1, 0}, {16, 15}, {17, 15}, {300, 15}, {0, 0}, {-4, 0}};
    for (const auto& c : cases)
    {
        WriteSeqOption("LyricTrack", c.stored);
        const SmfOptions options = ReadSmfOptions();
        EXPECT_EQ(0, options.rolandStyleLyrics);
        EXPECT_EQ(0, options.generalMidiSmfs);
        EXPECT_EQ(0, options.useSysxBanksInSetup);
        EXPECT_EQ(0, options.bankSysxInSameBeat);
        EXPECT_EQ(1, options.forceGmSystem);
        EXPECT_EQ(0, options.useCableMetaEvents);
        EXPECT_EQ(c.track, options.lyricTrack) << c.stored;
    }
}

TEST(SmfResetMessages, BanksHoldingExactlyOneResetAreNamed)
{
    CSeq* song = CSeq::Create();
    // Two resets in a row, another last data byte, a missing F7 and an empty bank must all go
    // unnamed.
    const struct
    {
        std::vector<BYTE> bytes;
        const char* name; // null: no reset
    } cases[] = {
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, "Turn General MIDI System On"},
        {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, "GS Reset"},
        {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, "XG Reset"},
        {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, "System Mode Set"},
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, nullptr},
        {{0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7}, nullptr},
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01}, nullptr},
        {{}, nullptr},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        CSysxBank* bank = CSysxBank::Create(song, number++);
        bank->AppendData(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()));
        bank->SetName("mine");
        // With 0 as second argument the bank is only identified and keeps its name. With 1 a
        // recognised reset also renames it, while other banks stay "mine".
        EXPECT_EQ(c.name != nullptr, IdentifyResetMessage(bank, 0) != 0);
        EXPECT_STREQ("mine", bank->GetName());
        EXPECT_EQ(c.name != nullptr, IdentifyResetMessage(bank, 1) != 0);
        EXPECT_STREQ(c.name ? c.name : "mine", bank->GetName());
    }
    EXPECT_EQ(0, IdentifyResetMessage(nullptr, 1));
    CSeq::Destroy(song);
}
