// The ".ply" reader and writer.
#include "playlist/tests/SrkSandbox.h"

#include "playlist/app/model/Playlist.h"
#include "playlist/app/model/PlaylistFile.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"

namespace {

// The line AppendEndLine puts at the foot of the list. Lines() returns it like an entry, but the
// writer must leave it out of the file.
const char kPlaylistEnd[] = "----- End -----";

class PlaylistFile : public SrkSandbox
{
protected:
    void SetUp() override
    {
        SrkSandbox::SetUp();
        MakeListPlaylist();
        m_playlist->Reset();
        // One byte is enough here: the reader keeps an entry when its file exists, and these tests
        // never load the contents.
        m_work = WriteFile("song.wrk", "x");
        m_midi = WriteFile("tune.mid", "x");
    }
    std::string m_work, m_midi;
};

} // namespace

TEST_F(PlaylistFile, TheTwoLineExampleGivesAWorkFileWithADelayAndTheMidiFileInTheFilesFolder)
{
    // A number after the last space is the entry's delay. "tune.mid" names no folder, so it must
    // come back joined to the folder of the playlist itself.
    const std::string ply = WriteFile("list.ply", m_work + " 5\r\ntune.mid\r\n");
    ASSERT_EQ(1, ReadPlaylistFile(ply.c_str()));
    // After a successful read the end line is still absent, so the test adds it as the reader's
    // caller would.
    m_playlist->AppendEndLine();
    EXPECT_EQ((std::vector<std::string>{m_work + " 5", Folder() + "\\tune.mid", kPlaylistEnd}), Lines());
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(PlaylistFile, LinesEndedByCrAloneOrLfAloneReadAsWell)
{
    for (const char* ending : {"\r", "\n", "\r\n\r\n"})
    {
        // The code of the first character and the length tell the passes apart: "13 of 1", "10 of
        // 1" and "13 of 4".
        SCOPED_TRACE(testing::Message() << "ending " << static_cast<int>(ending[0]) << " of " << strlen(ending));
        const std::string ply = WriteFile("list.ply", m_work + ending + m_midi + " -1" + ending);
        ASSERT_EQ(1, ReadPlaylistFile(ply.c_str()));
        // The list is not reset between passes, so two lines each time also show that a read
        // replaces the old entries, and that blank lines add none.
        EXPECT_EQ((std::vector<std::string>{m_work, m_midi + " -1"}), Lines());
    }
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(PlaylistFile, ALineOverTheEntryLengthIsAFormatErrorThatLeavesOnlyTheEndLine)
{
    // The second line has 260 + 4 = 264 characters. The good entry before it must go as well,
    // since a format error leaves no half-read list.
    const std::string ply = WriteFile("list.ply", m_work + "\r\n" + std::string(260, 'a') + ".wav\r\n");
    EXPECT_EQ(0, ReadPlaylistFile(ply.c_str()));
    EXPECT_EQ(std::vector<std::string>{kPlaylistEnd}, Lines());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(IDS_FORMAT_ERROR, s_boxes[0].stringId);
}

TEST_F(PlaylistFile, EntriesNamingMissingFilesAreDroppedWithMessage35)
{
    const std::string ply = WriteFile("list.ply", m_work + "\r\nmissing.wav 3\r\nnodot\r\n" + m_midi + "\r\n");
    ASSERT_EQ(1, ReadPlaylistFile(ply.c_str()));
    EXPECT_EQ((std::vector<std::string>{m_work, m_midi}), Lines());
    // Two entries are dropped, yet one box reports them together and the read still returns 1.
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(IDS_PARTIAL_LOAD, s_boxes[0].stringId);
}

TEST_F(PlaylistFile, AMissingPlaylistIsNotReadAndShowsNothing)
{
    EXPECT_EQ(0, ReadPlaylistFile((Folder() + "\\none.ply").c_str()));
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(PlaylistFile, WritingPutsEveryEntryButTheEndLineOnALineEndedByCrLf)
{
    SetLines({m_work + " 5", m_midi + " -1"});
    const std::string ply = Folder() + "\\out.ply";
    ASSERT_EQ(1, WritePlaylistFile(ply.c_str()));
    EXPECT_EQ(m_work + " 5\r\n" + m_midi + " -1\r\n", ReadFile(ply));
    // Nothing else is left in the folder: the file written beside it took
    // its place.
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((Folder() + "\\*.tmp").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);
}

TEST_F(PlaylistFile, AWriteThatCannotReplaceTheTargetFailsAndLeavesNothingBehind)
{
    SetLines({m_work});
    // A folder where the playlist would go: the complete file cannot take
    // its place.
    const std::string target = Folder() + "\\taken.ply";
    ASSERT_TRUE(::CreateDirectoryA(target.c_str(), nullptr));
    EXPECT_EQ(0, WritePlaylistFile(target.c_str()));
    // Here the folder itself is missing, so not even the file beside the target can be created.
    EXPECT_EQ(0, WritePlaylistFile((Folder() + "\\no such folder\\list.ply").c_str()));
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((Folder() + "\\*.tmp").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);
}

TEST_F(PlaylistFile, AWriteThatFailsKeepsTheOldPlaylistWhole)
{
    const std::string ply = WriteFile("keep.ply", "old contents\r\n");
    // A line too long to be read back makes the write stop half way.
    ::SendMessageA(m_list, LB_RESETCONTENT, 0, 0);
    ::SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_work.c_str()));
    ::SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(400, 'x').c_str()));
    // The lines went straight into the list box, without SetLines, so the end line has to be added
    // by hand.
    m_playlist->AppendEndLine();
    EXPECT_EQ(0, WritePlaylistFile(ply.c_str()));
    EXPECT_EQ("old contents\r\n", ReadFile(ply));
}
