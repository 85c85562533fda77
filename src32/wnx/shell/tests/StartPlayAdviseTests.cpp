// The start's progress sink: what it shows for a count-in, the sync waits
// and the chase position, each shown once per change, and a start
// cancelled by Escape, Enter or Space while it waits.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/shell/transport/StartPlayAdvise.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

// Status texts in order of arrival; a null text is stored as "(cleared)", so clearing the line can
// be compared like any other report.
std::vector<std::string> g_lines;

class StartPlayAdviseTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        g_lines.clear();
        TransportStatusLine = [](const char* text) { g_lines.push_back(text ? text : "(cleared)"); };
        // PostThreadMessageA fails for a thread without a message queue, and the cancel test posts
        // its keys that way; PM_NOREMOVE leaves pending messages where they are.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // this thread has a queue
    }
    void TearDown() override
    {
        TransportStatusLine = nullptr;
        ShellSandbox::TearDown();
    }
};

// The sink lives in an inner block, so that the comparison after it also covers what its
// destruction writes. The repeated count-in and the repeated chase position add no second line.
TEST_F(StartPlayAdviseTest, ShowsEachReportOnceAndCountsTheCountInDownToOne)
{
    {
        IOurStartPlayAdvise advise;
        // The line shows the argument plus one: 3 gives "Count-in 4" and 0 gives "Count-in 1", so
        // the count never shows zero.
        EXPECT_EQ(0, advise.OnCountIn(3));
        EXPECT_EQ(0, advise.OnCountIn(3));
        EXPECT_EQ(0, advise.OnCountIn(0));
        EXPECT_EQ(0, advise.OnWaitMidiSync());
        for (int format = 0; format < 4; ++format)
            EXPECT_EQ(0, advise.OnWaitSmpte(format));
        EXPECT_EQ(0, advise.OnSmpteTime(1, 2, 3, 4));
        EXPECT_EQ(0, advise.OnSmpteTime(1, 2, 3, 4));
        // Only the last field differs from the report before, which is enough for a new line.
        EXPECT_EQ(0, advise.OnSmpteTime(1, 2, 3, 5));
        EXPECT_EQ(0, advise.OnWaitSync());
        EXPECT_TRUE(advise.Waiting());
    }
    const std::vector<std::string> expected = {"Count-in 4",
                                               "Count-in 1",
                                               "Waiting for MIDI Sync",
                                               "Waiting for 24 Frame SMPTE/MTC",
                                               "Waiting for 25 Frame SMPTE/MTC",
                                               "Waiting for 30 Drop-frame SMPTE/MTC",
                                               "Waiting for 30 Frame (Nondrop) SMPTE/MTC",
                                               "Chasing to 01:02:03:04.",
                                               "Chasing to 01:02:03:05.",
                                               "(cleared)"};
    EXPECT_EQ(expected, g_lines);
}

TEST_F(StartPlayAdviseTest, EscapeEnterOrSpaceCancelsTheWaitingStart)
{
    // Each key gets a sink of its own, so a cancel seen by one cannot carry over to the next.
    for (WPARAM key : {VK_ESCAPE, VK_RETURN, VK_SPACE})
    {
        IOurStartPlayAdvise advise;
        EXPECT_EQ(0, advise.OnWaitSync());
        ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, key, 0);
        // The key is already in the thread's queue, so the next wait report finds it and answers
        // 1, which cancels the start.
        EXPECT_EQ(1, advise.OnWaitSync()) << key;
        EXPECT_EQ(0, advise.OnWaitSync()) << "the key is taken once";
    }
    // Other keys go on to their windows.
    IOurStartPlayAdvise advise;
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(0, advise.OnWaitMidiSync());
}

} // namespace
