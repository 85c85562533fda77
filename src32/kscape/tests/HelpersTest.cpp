#include "src32/kscape/vlwfootl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A debug text longer than the buffer is cut, and the program goes on.
TEST(DebugOutput, ALongTextIsCutInsteadOfEndingTheProgram)
{
    const std::string longText(300, 'x');
    DebugPrintf("%s", longText.c_str());
    SUCCEED();
}

// Without a debugger a failed consistency check is reported and the
// program goes on; a break there would end it.
TEST(DebugOutput, AConsistencyFailureBreaksOnlyUnderADebugger)
{
    ASSERT_FALSE(::IsDebuggerPresent());
    ReportAssertFailure(__FILE__, __LINE__);
    ReportAssertFailure(__FILE__, __LINE__);
    SUCCEED();
}


TEST(MakeExePathName, ReplacesTheProgramsFileName)
{
    char module[MAX_PATH];
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module);
    folder.erase(folder.find_last_of('\\') + 1);
    char path[128];
    MakeExePathName(nullptr, path, sizeof path, "kscape.ini");
    if (folder.size() + 10 < sizeof path)
        EXPECT_EQ(std::string(path), folder + "kscape.ini");
    MakeExePathName(nullptr, path, sizeof path, nullptr);
    if (folder.size() < sizeof path)
        EXPECT_EQ(std::string(path), folder);
}

} // namespace
