// Tip of the day: the tips file's format, stepping forwards and backwards
// with the position kept in the registry, and a missing file.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <fstream>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tips/TipFile.h"
#include "src32/wnx/shell/tips/TipOfTheDay.h"

namespace {

// Under HKEY_CURRENT_USER. NextFascinatingTip holds the index of the tip to show next, counted
// from 0.
const std::string kTipKey = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\6.0\\TipOfTheDay";

TEST(TipFile, ATableOfFormats)
{
    // Each row pairs a file's whole content with the tips expected from it. A plain line break
    // inside a tip turns into a space, while the written escapes \n and \p give one and two real
    // breaks. A tip still open at the end of the file counts as well.
    struct Case
    {
        const char* content;
        std::vector<std::string> tips;
    } cases[] = {
        {"", {}},
        {"no tips here\n", {}},
        {">\nOne<\n>\nTwo<\n", {"One", "Two"}},
        {">One\nline two<\n", {"One line two"}},
        {">A\\nB<\n", {"A\nB"}},
        {">A\\n\nB<\n", {"A\nB"}},           // the break after an escape is skipped
        {">A\\p\n\nB<\n", {"A\n\nB"}},
        {">A\\x<\n", {"A\\x"}},              // other escapes stay
        {">a<b<\n", {"ab"}},                 // '<' not at a line end is dropped
        {">a>b<\n", {"ab"}},                 // '>' inside a tip is dropped
        {">\r\nWindows\r\nlines<\r\n", {"Windows lines"}},
        {">ends with a break\\n<\n", {"ends with a break"}},
        {"text before\n>tip<\ntext after\n", {"tip"}},
        {">cut off", {"cut off"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tips, ParseTips(c.content)) << c.content;
}

class TipSteps : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_file = m_ini + ".tips.txt";
        // The tips are named by their index, so a result tells which position was used. The stream
        // is a temporary and closes the file at the end of this statement, before a test reads it.
        std::ofstream(m_file) << "Tips\n>\nzero<\n>\none<\n>\ntwo<\n";
    }
    void TearDown() override
    {
        ::DeleteFileA(m_file.c_str());
        ShellSandbox::TearDown();
    }
    std::string next(bool previous = false)
    {
        // A result of "(none)" would mean that StepTip reported success without setting the text.
        std::string text = "(none)";
        return StepTip(m_file.c_str(), previous, &text) ? text : "(beep)";
    }
    std::string m_file;
};

TEST_F(TipSteps, NextWrapsAroundAndPreviousGoesBack)
{
    // After zero, one, two and the wrapped zero the stored index is 1. Nothing comes before zero,
    // so stepping back is refused and the 1 stays, as the "one" that follows shows. Stepping back
    // from two gives one and stores 2.
    EXPECT_EQ("zero", next());
    EXPECT_EQ("one", next());
    EXPECT_EQ("two", next());
    EXPECT_EQ("zero", next());
    EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip"));
    EXPECT_EQ("(beep)", next(true)); // before the first tip
    EXPECT_EQ("one", next());
    EXPECT_EQ("two", next());
    EXPECT_EQ("one", next(true));
    EXPECT_EQ(2u, DwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip"));
}

TEST_F(TipSteps, TheRememberedPositionStartsTheNextRun)
{
    SetDwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip", 2);
    EXPECT_EQ("two", next());
    // Three tips have the indices 0 to 2, so 99 lies past the end and the first tip comes up.
    SetDwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip", 99);
    EXPECT_EQ("zero", next());
}

TEST_F(TipSteps, AStoredPositionOfAnySizeWrapsToTheFirstTip)
{
    const struct
    {
        DWORD stored;
        // Read as signed 32-bit numbers these values are negative, and 0x80000001 less two even
        // leaves the signed range. Each row must still land on tip 0 and store 1, whichever way it
        // steps.
        bool previous;
    } cases[] = {{0x80000000u, false}, {0xFFFFFFFFu, false}, {0x80000001u, true}, {0xFFFFFFFFu, true}};
    for (const auto& c : cases)
    {
        SetDwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip", c.stored);
        EXPECT_EQ("zero", next(c.previous)) << std::hex << c.stored << " previous " << c.previous;
        EXPECT_EQ(1u, DwordValue(HKEY_CURRENT_USER, kTipKey, "NextFascinatingTip")) << std::hex << c.stored;
    }
}

TEST_F(TipSteps, AMissingFileTurnsTheTipsOff)
{
    ::DeleteFileA(m_file.c_str());
    char expected[256];
    // The message names the plain file name, not the path that was passed in, and it arrives as if
    // it were a tip: StepTip still returns true.
    std::snprintf(expected, sizeof expected, Text(IDS_TIP_FILE_MISSING).c_str(), "TipOfTheDay.txt");
    EXPECT_EQ(expected, next());
    EXPECT_EQ(0u, DwordValue(HKEY_CURRENT_USER, kTipKey, "Show"));
    // So the dialog does not open at the next start.
    EXPECT_EQ(0, ShowTipOfTheDay(0));
}

} // namespace
