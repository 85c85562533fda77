// The DDE service "DERIDOD" / "System" as another process sees it: every
// request item, "Playing" while the real engine plays and after Stop, the
// execute's result text kept for "ReturnMessage" until the next execute,
// busy while a program runs, another topic refused, and execute data that
// lacks its terminating zero read only as far as its size.
#include "src32/wnx/shell/dde/DdeServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/tests/DdeClientScript.h"
#include "src32/wnx/shell/tests/TransportSupport.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

// A refused execute (the server answers busy) reaches a client of Wine's
// DDEML as "not processed": the client script says "failed" for both.
namespace {

const char kItemList[] = "Topics\tSysItems\tFormats\tTopicItemList\tPlaying\tReturnMessage\tStatus";

// An evaluator of the test's own: it records the texts it is given, and
// "fail" fails with a message, "overlong" fills the whole result buffer
// with no terminator, anything else succeeds without a message.
struct TestEvaluator
{
    static std::vector<std::string> texts;
    static std::vector<int> sizes;
    static int running;

    static int Eval(const char* text, char* result, int resultSize, int, void*)
    {
        texts.push_back(text);
        sizes.push_back(resultSize);
        if (std::strcmp(text, "fail") == 0)
        {
            std::strncpy(result, "line 1: unknown word", resultSize);
            return 0;
        }
        if (std::strcmp(text, "overlong") == 0)
        {
            std::memset(result, 'M', resultSize);
            return 0;
        }
        return 1;
    }
    static int Running() { return running; }
};

std::vector<std::string> TestEvaluator::texts;
std::vector<int> TestEvaluator::sizes;
int TestEvaluator::running = 0;

class DdeServer : public testing::Test
{
protected:
    void SetUp() override
    {
        TestEvaluator::texts.clear();
        TestEvaluator::sizes.clear();
        TestEvaluator::running = 0;
        EvalQslText = TestEvaluator::Eval;
        IsQslRunning = TestEvaluator::Running;
        ASSERT_EQ(1, DdeStart());
    }
    void TearDown() override
    {
        DdeStop();
        EvalQslText = EvalQslTextNotAvailable;
        IsQslRunning = IsQslRunningNever;
    }
};

TEST_F(DdeServer, EveryItemAnswersAsItsTableSays)
{
    struct Case
    {
        const char* item;
        const char* answer;
    };
    const Case cases[] = {
        {"Status", "Ready"},     {"status", "Ready"},    {"Playing", "No"},        {"ReturnMessage", ""},
        {"Topics", "System"},    {"SysItems", kItemList}, {"Formats", "TEXT"},      {"TopicItemList", kItemList},
        {"NoSuchItem", "failed"},
    };
    std::vector<std::string> script = {"connect System"}, expected = {"connected"};
    for (const Case& c : cases)
    {
        script.push_back(std::string("request ") + c.item);
        expected.push_back(c.answer);
    }
    EXPECT_EQ(expected, RunDdeClient(script));
}

TEST_F(DdeServer, AConnectionToAnotherTopicIsRefused)
{
    EXPECT_EQ((std::vector<std::string>{"refused", "refused", "connected"}),
              RunDdeClient({"connect Topics", "connect Other", "connect system"}));
}

TEST_F(DdeServer, AFailedExecuteLeavesItsMessageUntilTheNextExecuteClearsIt)
{
    EXPECT_EQ((std::vector<std::string>{"connected", "failed", "line 1: unknown word"}),
              RunDdeClient({"connect System", "execute fail", "request ReturnMessage"}));
    // The message outlives the conversation; the next execute clears it
    // before its program runs.
    EXPECT_EQ((std::vector<std::string>{"connected", "line 1: unknown word", "ack", ""}),
              RunDdeClient({"connect System", "request ReturnMessage", "execute good", "request ReturnMessage"}));
    EXPECT_EQ((std::vector<std::string>{"fail", "good"}), TestEvaluator::texts);
    EXPECT_EQ((std::vector<int>{kDdeReturnMessageSize, kDdeReturnMessageSize}), TestEvaluator::sizes);
}

TEST_F(DdeServer, WhileAProgramRunsAnExecuteIsBusyAndRunsNothing)
{
    TestEvaluator::running = 1;
    EXPECT_EQ((std::vector<std::string>{"connected", "Busy", "failed", ""}),
              RunDdeClient({"connect System", "request Status", "execute good", "request ReturnMessage"}));
    EXPECT_TRUE(TestEvaluator::texts.empty());
}

TEST_F(DdeServer, WithoutTheScriptLanguageAnExecuteAnswersNotAvailable)
{
    EvalQslText = EvalQslTextNotAvailable;
    IsQslRunning = IsQslRunningNever;
    EXPECT_EQ((std::vector<std::string>{"connected", "Ready", "failed", "not available"}),
              RunDdeClient({"connect System", "request Status", "execute good", "request ReturnMessage"}));
}

// Data from another process may end without a zero: the text is what its
// size holds, never what follows it in memory. Texts of every length up to
// a few heap granules end at every place in a block, and each follows a
// longer text that leaves its letters in the memory they may reuse.
TEST_F(DdeServer, ExecuteDataWithoutATerminatorIsReadOnlyToItsSize)
{
    const std::string filler(48, 'X');
    std::vector<std::string> script = {"connect System"}, expected = {"connected"}, texts;
    for (int length = 1; length <= 32; ++length)
    {
        const std::string text(length, static_cast<char>('a' + length % 26));
        script.push_back("execute " + filler);
        script.push_back("unterminated " + text);
        expected.insert(expected.end(), {"ack", "ack"});
        texts.insert(texts.end(), {filler, text});
    }
    EXPECT_EQ(expected, RunDdeClient(script));
    EXPECT_EQ(texts, TestEvaluator::texts);
}

TEST_F(DdeServer, TheReturnMessageStaysWithinItsSixtyFourCharacters)
{
    EXPECT_EQ((std::vector<std::string>{"connected", "failed", std::string(kDdeReturnMessageSize - 1, 'M')}),
              RunDdeClient({"connect System", "execute overlong", "request ReturnMessage"}));
}

// "Playing" follows the transport of the real engine, playing at the test
// prefix's capture ports.
using DdePlaying = TransportFixture;

TEST_F(DdePlaying, PlayingIsYesWhileTheEnginePlaysAndNoAfterStop)
{
    ASSERT_EQ(1, DdeStart());
    struct Stop
    {
        ~Stop() { DdeStop(); }
    } stop;
    // A last note far out keeps the song playing while the client asks.
    AddTrack(1, 0, {TestNote(0, 60), TestNote(200000, 62)});

    ASSERT_EQ(1, PlayStop());
    ASSERT_TRUE(IdleUntil([&] {
        for (const Timed& t : Shorts(*m_first))
            if (t.message == NoteOnMessage(60))
                return true;
        return false;
    })) << "the engine played nothing";
    EXPECT_EQ((std::vector<std::string>{"connected", "Yes"}), RunDdeClient({"connect System", "request Playing"}));
    EXPECT_EQ(1, g_bPlaying);

    EXPECT_EQ(0, PlayStop());
    EXPECT_EQ((std::vector<std::string>{"connected", "No"}), RunDdeClient({"connect System", "request Playing"}));
}

} // namespace
