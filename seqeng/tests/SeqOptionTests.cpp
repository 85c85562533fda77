// The engine's integer options in "VLWSEQ.INI" beside the engine library.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "OptionsFileLock.h"
#include "seqeng/realtime/entry/SeqOptions.h"

namespace
{
// Keys of the tests' own, removed again afterwards.
class SeqOptions : public ::testing::Test
{
protected:
    // A null value makes the Windows call delete the key, so no test starts with a value left by
    // the one before. The lock is a member of the fixture, so it still exists while this runs and
    // goes only with the fixture.
    void TearDown() override
    {
        WritePrivateProfileStringA("Options", "TestOptionA", nullptr, SeqGetOptionsPath());
        WritePrivateProfileStringA("Options", "TestOptionB", nullptr, SeqGetOptionsPath());
    }
    OptionsFileLock lock;

    static std::string RawText(const char* key)
    {
        char text[64];
        GetPrivateProfileStringA("Options", key, "<none>", text, sizeof text, SeqGetOptionsPath());
        return text;
    }
    static void WriteRaw(const char* key, const char* text)
    {
        WritePrivateProfileStringA("Options", key, text, SeqGetOptionsPath());
    }
};
}

TEST_F(SeqOptions, TheFileLiesBesideTheEngineLibrary)
{
    const std::string path = SeqGetOptionsPath();
    ASSERT_GE(path.size(), 10u);
    EXPECT_EQ("\\VLWSEQ.INI", path.substr(path.size() - 11));
    HMODULE engine = GetModuleHandleA("SEQENG.DLL");
    ASSERT_NE(nullptr, engine);
    char module[MAX_PATH];
    GetModuleFileNameA(engine, module, MAX_PATH);
    // The count keeps what stands before the last backslash: "C:\X\SEQENG.DLL" gives "C:\X".
    const std::string folder(module, std::string(module).find_last_of('\\'));
    EXPECT_EQ(folder + "\\VLWSEQ.INI", path);
}

TEST_F(SeqOptions, WritesDecimalTextAndReadsItBack)
{
    WriteSeqOption("TestOptionA", -5);
    EXPECT_EQ("-5", RawText("TestOptionA"));
    EXPECT_EQ(-5, ReadSeqOption("TestOptionA", 7));
    WriteSeqOption("TestOptionA", 1024);
    EXPECT_EQ(1024, ReadSeqOption("TestOptionA", 7));
}

TEST_F(SeqOptions, ReadsWithTheProfileRules)
{
    // Digits count up to the first other character, so "12abc" gives 12. Text that starts with no
    // number gives the default 60, while "0" is a real value and gives 0.
    const struct
    {
        const char* text; // null: no key
        int expected;
    } cases[] = {{nullptr, 60}, {"12abc", 12}, {"abc", 60}, {"  33", 33}, {"0", 0}};
    for (const auto& c : cases)
    {
        WriteRaw("TestOptionB", c.text);
        EXPECT_EQ(c.expected, ReadSeqOption("TestOptionB", 60)) << (c.text ? c.text : "(missing)");
    }
}
