// The removal of a test's own folder: paths that could name more than that
// folder are refused before anything is touched, and a named folder goes
// with everything below it and nothing beside it. The refusals that would
// reach beyond the test's sandbox if they failed are asked of the check
// alone; the others are tried for real inside the sandbox.
#include "tests/support/files/RemoveTestFolder.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fstream>
#include <string>

namespace {

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path)
{
    std::ofstream(path) << "kept";
}

class RemoveTestFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_temp = temp;
        m_sandbox = m_temp + "removefolder-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process ids come again: an earlier run's process of this id may
        // have left its sandbox.
        RemoveTestFolder(m_sandbox);
        ASSERT_TRUE(::CreateDirectoryA(m_sandbox.c_str(), nullptr));
        // The sandbox's own file: no refused call may take it.
        WriteFile(m_sandbox + "\\canary.txt");
    }
    void TearDown() override
    {
        // A process started in a folder that no drive reaches cannot go back
        // to it; it leaves the sandbox for the temporary folder instead, as
        // a folder that is some process's current one cannot be removed.
        if (!m_saved.empty() && !::SetCurrentDirectoryA(m_saved.c_str()))
            ::SetCurrentDirectoryA(m_temp.c_str());
        if (!m_sandbox.empty())
            EXPECT_TRUE(RemoveTestFolder(m_sandbox)) << "the sandbox stays: " << m_sandbox;
    }
    // The process works in the sandbox, so that relative names land there.
    void WorkInSandbox()
    {
        char current[MAX_PATH] = "";
        ::GetCurrentDirectoryA(MAX_PATH, current);
        m_saved = current;
        ASSERT_TRUE(::SetCurrentDirectoryA(m_sandbox.c_str()));
    }
    std::string m_temp, m_sandbox, m_saved;
};

class RefusedPaths : public testing::TestWithParam<const char*>
{
};

TEST_P(RefusedPaths, AreNotRemovable)
{
    EXPECT_FALSE(IsRemovableTestFolder(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaths,
                         testing::Values("", "\\", "/", "relative", "relative\\folder", ".", "..", "C:", "C:\\",
                                         "C:/", "c:\\\\", "C:folder", "\\folder", "\\\\server", "\\\\server\\share",
                                         "\\\\server\\share\\", "C:\\folder\\..", "C:\\folder\\.\\below",
                                         "C:\\..\\..", "C:\\*", "C:\\folder\\*.*", "C:\\a?c", "C:\\folder\\D:"));

TEST(AcceptedPaths, NameAFolderBelowARoot)
{
    EXPECT_TRUE(IsRemovableTestFolder("C:\\folder"));
    EXPECT_TRUE(IsRemovableTestFolder("t:/test-12/below/"));
    EXPECT_TRUE(IsRemovableTestFolder("\\\\server\\share\\folder"));
}

TEST_F(RemoveTestFolderTest, RemovesTheNamedTreeAndNothingBesideIt)
{
    const std::string folder = m_sandbox + "\\tree";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\below").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\below\\deeper").c_str(), nullptr));
    WriteFile(folder + "\\one.txt");
    WriteFile(folder + "\\below\\deeper\\two.txt");
    WriteFile(folder + "\\below\\locked.txt");
    ::SetFileAttributesA((folder + "\\below\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // A sibling whose name begins like the folder's.
    const std::string sibling = m_sandbox + "\\tree2";
    ASSERT_TRUE(::CreateDirectoryA(sibling.c_str(), nullptr));
    WriteFile(sibling + "\\three.txt");

    EXPECT_TRUE(RemoveTestFolder(folder));
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(Exists(sibling + "\\three.txt"));
    EXPECT_TRUE(Exists(m_sandbox + "\\canary.txt"));
    EXPECT_TRUE(RemoveTestFolder(folder)) << "a folder already gone counts as removed";
}

TEST_F(RemoveTestFolderTest, EmptyingKeepsTheFolder)
{
    const std::string folder = m_sandbox + "\\kept";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\below").c_str(), nullptr));
    WriteFile(folder + "\\one.txt");
    WriteFile(folder + "\\below\\two.txt");

    EXPECT_TRUE(EmptyTestFolder(folder));
    EXPECT_TRUE(Exists(folder));
    EXPECT_FALSE(Exists(folder + "\\one.txt"));
    EXPECT_FALSE(Exists(folder + "\\below"));
}

TEST_F(RemoveTestFolderTest, RefusedPathsTouchNothing)
{
    WorkInSandbox();
    const std::string folder = m_sandbox + "\\target";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    WriteFile(folder + "\\inside.txt");

    // Relative names, and names that climb out of the folder they give.
    for (const std::string& path : {std::string("target"), std::string(".\\target"), folder + "\\..",
                                    folder + "\\.", folder + "\\*"})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(RemoveTestFolder(path));
        EXPECT_FALSE(EmptyTestFolder(path));
    }
    EXPECT_TRUE(Exists(folder + "\\inside.txt"));
    EXPECT_TRUE(Exists(m_sandbox + "\\canary.txt"));
}

TEST_F(RemoveTestFolderTest, AFileIsNotAFolder)
{
    const std::string file = m_sandbox + "\\canary.txt";
    EXPECT_FALSE(RemoveTestFolder(file));
    EXPECT_TRUE(Exists(file));
}

} // namespace
