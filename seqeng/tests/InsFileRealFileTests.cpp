// A real instrument definition file that a Debian package ships, handed in
// by the host-side step instruments.real_file through VLW_INS_SAMPLE. The
// copy ctest discovers by itself skips, since nothing hands it a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "InstrTestEngine.h"
#include "seqeng/model/instruments/InsFile.h"
#include "util/tests/FileTestFolder.h"

using namespace InstrTest;

namespace
{
// Reads the sample, checks some known contents, then makes a round trip: write, clear, read back
// and write again. The description of the loaded state must survive the trip, and the two written
// files must match byte for byte. The fixture adds nothing of its own to the shared one.
class InsFileRealFile : public InstrFixture
{
};
} // namespace

TEST_F(InsFileRealFile, ReadWrittenAndReadAgainGivesIdenticalSets)
{
    const char* sample = std::getenv("VLW_INS_SAMPLE");
    // An empty variable counts as unset, so both cases skip rather than fail.
    if (!sample || !*sample)
        GTEST_SKIP() << "no real instrument definition file handed in";
    ASSERT_TRUE(SeqReadInstrumentFile(sample));

    // What the file is known to hold.
    CNameList* gm = ListIn(SeqGetThePatchNames(), "General MIDI");
    // Stops the test here, since the next check dereferences gm.
    ASSERT_NE(nullptr, gm);
    EXPECT_STREQ("Acoustic Grand Piano", gm->Get(0));
    // Compares pointers: the default must be this very list, not another with equal names.
    EXPECT_EQ(gm, CInstrument::GetDefaultPatchNames());
    EXPECT_EQ(ListIn(SeqGetTheCtrlNames(), "Standard"), CInstrument::GetDefaultCtrlNames());
    const char* instruments[] = {"General MIDI", "General MIDI Drums", "Roland GS", "Roland GS Drums", "Yamaha XG",
                                 "Yamaha XG Drums"};
    for (const char* name : instruments)
        EXPECT_NE(nullptr, InstrumentNamed(name)) << name;
    CInstrument* gsDrums = InstrumentNamed("Roland GS Drums");
    ASSERT_NE(nullptr, gsDrums);
    EXPECT_EQ(CInstrument::BankSelCtrl0, gsDrums->GetBankSelectMethod());
    EXPECT_EQ(1, gsDrums->GetIsDrum(0, 0));
    CNameList* roomSet = gsDrums->GetNoteNameList(0, 8);
    ASSERT_NE(nullptr, roomSet);
    EXPECT_STREQ("Roland GS Room Set", roomSet->GetTitle());
    EXPECT_EQ(ListIn(SeqGetTheNoteNames(), "Roland GS Standard Set"), roomSet->GetBasedOn());

    // Taken before anything is removed, as the reference for the state after reading back.
    const std::string state = DescribeInstrumentState();
    CTestFolder folder("insreal");
    const std::string first = folder.Path("first.ins");
    ASSERT_TRUE(SeqWriteInstrumentFile(first.c_str()));
    // Without this, entries left from the first read could hide something the written file lacks.
    RemoveEverythingAdded();
    ASSERT_TRUE(SeqReadInstrumentFile(first.c_str()));
    EXPECT_EQ(state, DescribeInstrumentState());
    const std::string second = folder.Path("second.ins");
    ASSERT_TRUE(SeqWriteInstrumentFile(second.c_str()));
    // Compares the two written files with each other, not with the sample, whose layout may
    // differ.
    EXPECT_EQ(CTestFolder::ReadBytes(first), CTestFolder::ReadBytes(second));
}
