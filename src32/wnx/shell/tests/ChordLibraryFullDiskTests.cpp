// The chord library saved onto the small disk that the step saves.full_disk
// mounts and names in VLW_SAVES_SMALL_DISK (skipped elsewhere): with no room
// left the library's earlier file stays as it was, the box says so, and the
// chords stay in the library in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/chords/ChordGrid.h"
#include "src32/wnx/views/staff/chords/ChordLibrary.h"

namespace {

// The box function is a plain function with no object to write to, so the texts it is given
// collect here, where the test reads them.
std::vector<std::string> s_chordDiskBoxes;
int ChordDiskBox(HWND, const char* text, const char*, UINT)
{
    s_chordDiskBoxes.push_back(text ? text : "");
    return IDOK;
}

std::string ChordDiskBytes(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ChordLibraryFullDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* disk = std::getenv("VLW_SAVES_SMALL_DISK");
        // The skip returns from SetUp with both paths still unset, and TearDown runs all the same.
        if (!disk || !*disk)
            GTEST_SKIP() << "VLW_SAVES_SMALL_DISK is not set: the ctest step saves.full_disk runs this test";
        m_library = std::string(disk) + "\\CHORDS.LIW";
        m_filler = std::string(disk) + "\\chord-filler";
        SetChordLibraryPath(m_library.c_str());
    }
    void TearDown() override
    {
        SetShellMessageBoxFunction(nullptr);
        SetChordLibraryPath(nullptr);
        ::DeleteFileA(m_filler.c_str());
        ::DeleteFileA(m_library.c_str());
    }
    std::string m_library, m_filler;
};

TEST_F(ChordLibraryFullDisk, ASaveOntoAFullDiskKeepsTheEarlierLibraryAndSaysSo)
{
    CEvent chord(CEvent::Chord);
    chord.SetText("D");
    chord.SetGridStringCount(ChordGridStrings);
    CStream* guitar = ChordGroupStream(CreateChordGroup(GetChordLibrary(), "Guitar"));
    ASSERT_EQ(1, PutChordInGroup(guitar, chord));
    ASSERT_EQ(1, SaveChordLibraryFile());
    // Taken before the disk is filled. It must not be empty, or a missing file would compare equal
    // to it after the failed save.
    const std::string before = ChordDiskBytes(m_library);
    ASSERT_FALSE(before.empty());

    // The filler comes after the first save, so that there is an earlier library to keep.
    ASSERT_TRUE(FillDiskToTheLastByte(m_filler));
    chord.SetText("E");
    ASSERT_EQ(1, PutChordInGroup(guitar, chord));
    s_chordDiskBoxes.clear();
    SetShellMessageBoxFunction(ChordDiskBox);
    EXPECT_EQ(0, SaveChordLibraryFile());
    EXPECT_EQ(before, ChordDiskBytes(m_library)) << "the earlier library changed";
    // Room for the longest path plus 256 characters of message; snprintf would cut a longer text
    // and the comparison below would fail.
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), m_library.c_str());
    // Stops the test unless exactly one box came up, since the next line reads the first entry.
    ASSERT_EQ(1u, s_chordDiskBoxes.size());
    EXPECT_EQ(LoadProgramString(IDS_CHORD_CANNOT_SAVE) + "\n\n" + kept, s_chordDiskBoxes[0]);
    // D from before the disk was filled and E from after it: the failed save removed neither.
    EXPECT_EQ(2, guitar->GetLength()) << "the chords stay in memory";
}

} // namespace
