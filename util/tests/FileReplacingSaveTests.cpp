// CReplacingSave: the new file is written beside the target under a fresh
// name and replaces it only when committed; a save that is not committed,
// or whose target cannot be replaced, leaves the target as it was and no
// new file behind; files of the user's whose names look like the save's own
// are never touched; where no fresh file can be made the save asks before
// it writes over the target in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "util/files/ReplacingSave.h"
#include "util/tests/FileTestFolder.h"

namespace {

class ReplacingSaveTest : public testing::Test
{
protected:
    CTestFolder m_folder{"replacing"};
};

TEST_F(ReplacingSaveTest, ACommittedSaveReplacesTheTargetAndAnUncommittedOneLeavesIt)
{
    struct Case
    {
        const char* name;
        bool targetExists;
        bool commit;
        bool partial; // the writer stops part way (the disk filled)
    };
    const Case cases[] = {
        {"replaced", true, true, false},
        {"new", false, true, false},
        {"stopped", true, false, true},
        {"stopped-new", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = m_folder.Path(std::string(c.name) + ".wrk");
        const std::string old = "the old file, whole";
        if (c.targetExists)
        {
            ASSERT_TRUE(CTestFolder::WriteBytes(target, old));
        }
        {
            CReplacingSave save(target.c_str());
            EXPECT_EQ(1, save.IsBeside());
            EXPECT_EQ(c.targetExists ? CReplacingSave::OldFileKept : CReplacingSave::NoOldFile, save.FailureLeaves());
            EXPECT_NE(target, save.WritePath());
            EXPECT_EQ(c.targetExists ? old : "", CTestFolder::ReadBytes(target)) << "untouched while written";
            ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), c.partial ? "the new fi" : "the new file"));
            if (c.commit)
            {
                EXPECT_EQ(CReplacingSave::Committed, save.Commit());
            }
        }
        if (c.commit)
        {
            EXPECT_EQ("the new file", CTestFolder::ReadBytes(target));
        }
        else if (c.targetExists)
        {
            EXPECT_EQ(old, CTestFolder::ReadBytes(target));
        }
        else
        {
            EXPECT_FALSE(CTestFolder::Exists(target));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"new.wrk", "replaced.wrk", "stopped.wrk"}), m_folder.FileNames());
}

TEST_F(ReplacingSaveTest, ATargetAnotherProgramHoldsOpenIsNotReplaced)
{
#ifndef _WIN32
    GTEST_SKIP() << "the host build's file layer keeps no sharing modes: only Windows refuses to replace a file held open";
#endif
    const std::string target = m_folder.Path("held.mid");
    ASSERT_TRUE(CTestFolder::WriteBytes(target, "held by another program"));
    HANDLE held = ::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    {
        CReplacingSave save(target.c_str());
        ASSERT_EQ(1, save.IsBeside());
        ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "the new file"));
        EXPECT_EQ(CReplacingSave::InUse, save.Commit()) << "the reason is the other program";
        EXPECT_FALSE(CTestFolder::Exists(save.WritePath())) << "the new file goes at once";
    }
    ::CloseHandle(held);
    EXPECT_EQ("held by another program", CTestFolder::ReadBytes(target));
    EXPECT_EQ((std::vector<std::string>{"held.mid"}), m_folder.FileNames());
}

TEST_F(ReplacingSaveTest, FilesOfTheUsersNamedLikeTheSavesOwnAreNeverTouched)
{
    // What a user may keep beside a song under the names a save might
    // choose: files and a folder.
    struct Case
    {
        const char* name;
        bool commit;
    };
    const Case cases[] = {{"committed", true}, {"failed", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = m_folder.Path(std::string(c.name) + ".wrk");
        ASSERT_TRUE(CTestFolder::WriteBytes(target, "the old file"));
        const std::vector<std::string> users = {target + ".new", target + ".old", target + ".tmp",
                                                target + ".bak"};
        for (const std::string& user : users)
            ASSERT_TRUE(CTestFolder::WriteBytes(user, "the user's own " + user));
        ASSERT_TRUE(::CreateDirectoryA((target + ".~new").c_str(), nullptr));
        {
            CReplacingSave save(target.c_str());
            EXPECT_EQ(1, save.IsBeside());
            EXPECT_EQ(0, save.WritesNowhere());
            for (const std::string& user : users)
                EXPECT_NE(user, save.WritePath());
            ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "the new file"));
            if (c.commit)
            {
                EXPECT_EQ(CReplacingSave::Committed, save.Commit());
            }
        }
        EXPECT_EQ(c.commit ? "the new file" : "the old file", CTestFolder::ReadBytes(target));
        for (const std::string& user : users)
            EXPECT_EQ("the user's own " + user, CTestFolder::ReadBytes(user)) << user;
        EXPECT_TRUE(::RemoveDirectoryA((target + ".~new").c_str()));
    }
    // Nothing but the user's files and the targets: the save's own file went.
    EXPECT_EQ((std::vector<std::string>{"committed.wrk", "committed.wrk.bak", "committed.wrk.new",
                                        "committed.wrk.old", "committed.wrk.tmp", "failed.wrk", "failed.wrk.bak",
                                        "failed.wrk.new", "failed.wrk.old", "failed.wrk.tmp"}),
              m_folder.FileNames());
}

TEST_F(ReplacingSaveTest, SavesMakeFreshNamesOneAfterAnotherInOneFolder)
{
    // Two saves of one target at once: each writes its own file.
    const std::string target = m_folder.Path("twice.wrk");
    CReplacingSave first(target.c_str());
    CReplacingSave second(target.c_str());
    ASSERT_EQ(1, first.IsBeside());
    ASSERT_EQ(1, second.IsBeside());
    EXPECT_STRNE(first.WritePath(), second.WritePath());
    EXPECT_EQ(2u, m_folder.FileNames().size());
}

// Makes folders below the test folder until *path (the test folder's to
// start with) is exactly length characters long; false when it cannot.
bool ReplacingSaveFolderOfLength(size_t length, std::string* path)
{
    while (path->size() < length)
    {
        const size_t remaining = length - path->size();
        size_t part = std::min<size_t>(remaining - 1, 120);
        // Never leave a single character, which no part can take.
        if (remaining - 1 - part == 1)
            --part;
        if (part == 0)
            return false;
        path->append(1, '\\').append(part, 'd');
        if (!::CreateDirectoryA(path->c_str(), nullptr))
            return false;
    }
    return path->size() == length;
}

TEST_F(ReplacingSaveTest, WhereNoFreshNameFitsTheSaveAsksBeforeWritingInPlace)
{
    // A folder of 255 characters and a file named "x": no fresh name beside
    // it fits a path.
    std::string folder = m_folder.Path();
    ASSERT_TRUE(ReplacingSaveFolderOfLength(255, &folder));
    const std::string target = folder + "\\x";
    struct Case
    {
        const char* name;
        bool targetExists;
        int answer; // -1: no question given
        const char* writes; // what the writer writes; null: it could not open the file
        bool commit;
        bool asked;
        const char* atTarget; // null: no file there
        CReplacingSave::OldFile failureLeaves; // asked once the writer is done
    };
    const Case cases[] = {
        {"declined", true, 0, nullptr, false, true, "the old file", CReplacingSave::OldFileKept},
        {"nobody to ask", true, -1, nullptr, false, false, "the old file", CReplacingSave::OldFileKept},
        {"agreed and saved", true, 1, "the new file", true, true, "the new file", CReplacingSave::OldFileDamaged},
        {"agreed and failed", true, 1, "the new fi", false, true, "the new fi", CReplacingSave::OldFileDamaged},
        {"agreed, the file not opened", true, 1, nullptr, false, true, "the old file", CReplacingSave::OldFileKept},
        {"new file saved", false, 0, "the new file", true, false, "the new file", CReplacingSave::NoOldFile},
        {"new file failed", false, 0, "the new fi", false, false, nullptr, CReplacingSave::NoOldFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::DeleteFileA(target.c_str());
        if (c.targetExists)
        {
            ASSERT_TRUE(CTestFolder::WriteBytes(target, "the old file"));
            // Written long before the save, as a user's file is: a write in
            // place within the same clock tick and of the same size would
            // leave its stamp as it was.
            HANDLE old = ::CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, old);
            const FILETIME longAgo = {0, 0x01C00000};
            EXPECT_TRUE(::SetFileTime(old, nullptr, nullptr, &longAgo));
            ::CloseHandle(old);
        }
        static std::string s_asked;
        static int s_answer;
        s_asked.clear();
        s_answer = c.answer;
        const CReplacingSave::InPlaceQuestion ask = [](const char* path) -> BOOL {
            s_asked = path;
            return s_answer;
        };
        {
            CReplacingSave save(target.c_str(), c.answer < 0 ? nullptr : ask);
            EXPECT_EQ(c.asked ? target : "", s_asked);
            EXPECT_EQ(0, save.IsBeside());
            const bool declined = c.targetExists && c.answer != 1;
            EXPECT_EQ(declined ? 1 : 0, save.WritesNowhere());
            EXPECT_EQ(declined ? "" : target, save.WritePath());
            if (c.writes)
            {
                ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), c.writes));
            }
            EXPECT_EQ(c.failureLeaves, save.FailureLeaves());
            if (c.commit)
            {
                EXPECT_EQ(CReplacingSave::Committed, save.Commit());
            }
        }
        EXPECT_EQ(c.atTarget != nullptr, CTestFolder::Exists(target));
        EXPECT_EQ(c.atTarget ? c.atTarget : "", CTestFolder::ReadBytes(target));
    }
}

TEST_F(ReplacingSaveTest, ATargetPathTooLongForASuffixIsStillSavedBeside)
{
    // 258 characters: its name with a suffix does not fit a path, a short
    // fresh name in its folder does.
    std::string folder = m_folder.Path();
    ASSERT_TRUE(ReplacingSaveFolderOfLength(249, &folder));
    const std::string target = folder + "\\long.wrk";
    ASSERT_EQ(258u, target.size());
    ASSERT_TRUE(CTestFolder::WriteBytes(target, "the old file"));
    {
        CReplacingSave save(target.c_str());
        ASSERT_EQ(1, save.IsBeside());
        EXPECT_EQ(CReplacingSave::OldFileKept, save.FailureLeaves());
        ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "the new fi"));
    }
    EXPECT_EQ("the old file", CTestFolder::ReadBytes(target));
    {
        CReplacingSave save(target.c_str());
        ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "the new file"));
        EXPECT_EQ(CReplacingSave::Committed, save.Commit());
    }
    EXPECT_EQ("the new file", CTestFolder::ReadBytes(target));
}

TEST_F(ReplacingSaveTest, WhereAFileCannotBeReplacedInOneStepRenamesReplaceItAndAFailedOneKeepsTheOld)
{
    struct Case
    {
        const char* name;
        bool targetExists;
        bool freshExists; // without it the new file cannot take the name
        BOOL replaced;
        const char* atTarget; // null: nothing there
    };
    const Case cases[] = {
        {"replaced", true, true, 1, "the new file"},
        {"new", false, true, 1, "the new file"},
        {"failed", true, false, 0, "the old file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = m_folder.Path(std::string(c.name) + ".wrk");
        const std::string fresh = target + ".new";
        if (c.targetExists)
        {
            ASSERT_TRUE(CTestFolder::WriteBytes(target, "the old file"));
        }
        if (c.freshExists)
        {
            ASSERT_TRUE(CTestFolder::WriteBytes(fresh, "the new file"));
        }
        // A file of the user's under the name an old file might wait under.
        ASSERT_TRUE(CTestFolder::WriteBytes(target + ".old", "the user's own"));
        EXPECT_EQ(c.replaced, ReplaceFileByRenaming(fresh.c_str(), target.c_str()));
        EXPECT_EQ(c.atTarget, CTestFolder::ReadBytes(target));
        EXPECT_EQ("the user's own", CTestFolder::ReadBytes(target + ".old"));
        EXPECT_FALSE(CTestFolder::Exists(fresh));
    }
    EXPECT_EQ((std::vector<std::string>{"failed.wrk", "failed.wrk.old", "new.wrk", "new.wrk.old", "replaced.wrk",
                                        "replaced.wrk.old"}),
              m_folder.FileNames())
        << "the old file waits aside only while replaced";
}

} // namespace
