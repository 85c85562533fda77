// Writing onto a full disk, handed in by the host-side step
// instruments.disk_full through VLW_FULL_FILE (a file name on the test drive
// whose writes fail for want of space). The copies ctest discovers by
// themselves skip, since nothing hands them such a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "InstrTestEngine.h"
#include "seqeng/model/instruments/InsFile.h"
#include "util/tests/FileTestFolder.h"

using namespace InstrTest;

namespace
{
class InsFileDiskFull : public InstrFixture
{
protected:
    void SetUp() override
    {
        InstrFixture::SetUp();
        const char* full = std::getenv("VLW_FULL_FILE");
        if (!full || !*full)
            GTEST_SKIP() << "no file on a full disk handed in";
        m_path = full;
        CRealNameList* gm = AddList(0, "General MIDI", {{0, "Piano"}});
        CInstrument* synth = AddInstrument("Synth");
        synth->SetPatchNameList(0, gm);
        CTheInstrMap::Set(0, 1, synth);
    }

    std::string m_path;
};
} // namespace

TEST_F(InsFileDiskFull, WritesThatFailForWantOfSpaceGiveZero)
{
    EXPECT_FALSE(SeqWriteInstrumentFile(m_path.c_str()));
    EXPECT_FALSE(SeqExportInstrument(m_path.c_str(), "Synth"));
    // The assignment file reports its failed writes as well.
    EXPECT_FALSE(CTheInstrMap::WriteFile(m_path.c_str()));

    // More than the file buffer holds, so the failure meets a write, not
    // only the final flush.
    CRealNameList* big = AddList(1, "Big");
    for (int i = 0; i < 128; ++i)
        big->Set(i, std::string(200, 'x').c_str());
    EXPECT_FALSE(SeqWriteInstrumentFile(m_path.c_str()));
}
