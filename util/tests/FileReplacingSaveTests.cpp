// CReplacingSave: the new file is written beside the target and replaces it
// only when committed; a save that is not committed, or whose target cannot
// be replaced, leaves the target as it was and no new file behind; a folder
// that takes no new file gets the plain write.
#include <gtest/gtest.h>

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
            EXPECT_EQ(c.targetExists ? 1 : 0, save.KeepsOldFile());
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
        EXPECT_FALSE(CTestFolder::Exists(target + ".new")) << "no new file is left behind";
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
        EXPECT_EQ(CReplacingSave::NotReplaced, save.Commit());
        EXPECT_FALSE(CTestFolder::Exists(save.WritePath())) << "the new file goes at once";
    }
    ::CloseHandle(held);
    EXPECT_EQ("held by another program", CTestFolder::ReadBytes(target));
    EXPECT_EQ((std::vector<std::string>{"held.mid"}), m_folder.FileNames());
}

TEST_F(ReplacingSaveTest, AFolderThatTakesNoNewFileThereGetsThePlainWrite)
{
    // The name of the new file is taken by a folder: nothing can be made
    // beside the target, which is written in place.
    const std::string target = m_folder.Path("plain.wrk");
    ASSERT_TRUE(CTestFolder::WriteBytes(target, "the old file"));
    ASSERT_TRUE(::CreateDirectoryA((target + ".new").c_str(), nullptr));
    {
        CReplacingSave save(target.c_str());
        EXPECT_EQ(0, save.IsBeside());
        EXPECT_EQ(0, save.KeepsOldFile());
        EXPECT_EQ(target, save.WritePath());
        ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "written in place"));
        EXPECT_EQ(CReplacingSave::Committed, save.Commit());
    }
    EXPECT_EQ("written in place", CTestFolder::ReadBytes(target));
    // Not committed, the plain write stays as the writer left it.
    {
        CReplacingSave save(target.c_str());
        ASSERT_TRUE(CTestFolder::WriteBytes(save.WritePath(), "part"));
    }
    EXPECT_EQ("part", CTestFolder::ReadBytes(target));
    ::RemoveDirectoryA((target + ".new").c_str());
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
        EXPECT_EQ(c.replaced, ReplaceFileByRenaming(fresh.c_str(), target.c_str()));
        EXPECT_EQ(c.atTarget, CTestFolder::ReadBytes(target));
        EXPECT_FALSE(CTestFolder::Exists(target + ".old")) << "the old file waits aside only while replaced";
        EXPECT_FALSE(CTestFolder::Exists(fresh));
    }
    EXPECT_EQ((std::vector<std::string>{"failed.wrk", "new.wrk", "replaced.wrk"}), m_folder.FileNames());
}

} // namespace
