// The run entry: result texts, the prologue, body and epilogue, error
// messages, and runs that may not start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

struct ResultCase
{
    const char* program;
    const char* text;
};

class QslResultText : public ::testing::TestWithParam<ResultCase>
{
};

TEST_P(QslResultText, AsTheDdeServerReceivesIt)
{
    QslHostScope hosting;
    EXPECT_EQ(GetParam().text, RunForText(GetParam().program));
    EXPECT_TRUE(hosting.host.errorBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, QslResultText,
                         ::testing::Values(ResultCase{"(+ 2 3)", "5 "}, ResultCase{"(string s \"ab\")", "ab"},
                                           ResultCase{"(beep)", "NIL"}, ResultCase{"-5", "-5 "},
                                           ResultCase{"(- 1 2)", "65535 "}, ResultCase{"4294967295", "4294967295 "},
                                           ResultCase{"'A'", "65 "},
                                           ResultCase{"(int x 1) ", "1 "},
                                           ResultCase{"(int x 1)\n(beep)\n(+ x 1)\n(exit)", "1 2 "},
                                           // More texts of one length at one depth than a depth keeps
                                           // split: each takes the block of one before it, and so do
                                           // the texts within them.
                                           ResultCase{"(do (int i 0) (int s 0) (while (< i 3) (do (+= s (+ 1 0)) "
                                                      "(+= s (+ 2 0)) (+= s (+ 3 0)) (+= s (+ 4 0)) (+= s (+ 5 0)) "
                                                      "(++ i))) s)",
                                                      "45 "},
                                           // A name is a literal until a variable of that name comes,
                                           // and again once it has gone.
                                           ResultCase{"(do (int k 0) (int s 0) (while (< k 3) (do (+= s 5) "
                                                      "(if (== k 0) (int 5 100)) (if (== k 1) (undef 5)) (++ k))) s)",
                                                      "110 "},
                                           // A variable made and removed on every pass: each step and
                                           // assignment reaches the pass's own.
                                           ResultCase{"(do (int n 0) (int s 0) (while (< n 3) (do (int x n) (++ x) "
                                                      "(+= x 10) (= x (* x 2)) (+= s x) (undef x) (++ n))) s)",
                                                      "72 "}));

// A text that went well on earlier passes of a loop fails as it would on
// its first: the same error, the same detail.
TEST(QslRunEntry, ALoopsTextFailsOnALaterPassAsOnItsFirst)
{
    QslHostScope hosting;
    const std::string alone = RunExpecting(hosting.host, "(= x 5)").message;
    EXPECT_EQ("QSL Error 005:\n  Unknown variable\nx", alone);
    EXPECT_EQ(alone, RunExpecting(hosting.host,
                                  "(do (int x 1) (int n 0) (while 1 (do (++ n) (if (== n 3) (undef x)) (= x 5))))")
                         .message);
    const std::string zero = RunExpecting(hosting.host, "(/ 6 0)").message;
    EXPECT_EQ(zero, RunExpecting(hosting.host, "(do (int i 3) (while 1 (/ 6 (-- i))))").message);
}

// A step or compound assignment that found its variable on earlier passes
// fails, once the variable has gone, as it does on its own: the name is
// read as a number first.
TEST(QslRunEntry, AStepAfterItsVariableWentFailsAsOnItsOwn)
{
    QslHostScope hosting;
    for (const char* step : {"(++ x)", "(-- x)", "(+= x 2)"})
    {
        const std::string alone = RunExpecting(hosting.host, step).message;
        EXPECT_EQ("QSL Error 001:\n  Syntax error\nx", alone) << step;
        const std::string loop =
            std::string("(do (int x 1) (int n 0) (while (< n 5) (do (++ n) (if (== n 3) (undef x)) ") + step + ")))";
        EXPECT_EQ(alone, RunExpecting(hosting.host, loop.c_str(), 256).message) << step;
    }
}

// A text changed in place, at the address it had, is read again, and so
// are the calls within it.
TEST(QslKeptTexts, ATextChangedInPlaceIsReadAgain)
{
    QslSandbox sandbox;
    char text[] = "(+ (* 2 3) 1)";
    EXPECT_EQ(7u, sandbox.Eval(text).payload);
    EXPECT_EQ(7u, sandbox.Eval(text).payload);
    text[8] = '5';
    EXPECT_EQ(11u, sandbox.Eval(text).payload);
    text[1] = '-';
    EXPECT_EQ(9u, sandbox.Eval(text).payload);
}

TEST(QslRunEntry, BodyRunsOncePerSelectedEventWithoutOutput)
{
    QslHostScope hosting;
    hosting.host.selectedEvents = 2;
    // The epilogue's string stands in for the text "format" will build.
    EXPECT_EQ("1 3 ", RunForText("(int x 1)\n(++ x)\nx"));
}

TEST(QslRunEntry, WithoutThePrologueTheBodyFailsAndTheResultIsError)
{
    QslHostScope hosting;
    hosting.host.selectedEvents = 2;
    const QslOutcome outcome = RunExpecting(hosting.host, "(beep)\n(++ x)\n(beep)");
    EXPECT_EQ(1, outcome.code);
    EXPECT_EQ("#ERROR#", outcome.text);
}

TEST(QslRunEntry, ErrorMessagesAsShown)
{
    QslHostScope hosting;
    EXPECT_EQ("QSL Error 021:\n  Program called (exit)", RunExpecting(hosting.host, "(exit)").message);
    EXPECT_EQ("\"bad\"", RunExpecting(hosting.host, "(error \"bad\")").message);
    EXPECT_EQ("QSL Error 017:\n  Program called (error):", RunExpecting(hosting.host, "(error)").message);
    EXPECT_EQ("QSL Error 005:\n  Unknown variable\nEnd", RunExpecting(hosting.host, "(= End 0)").message);
    const std::string longName(200, 'n');
    const std::string message = RunExpecting(hosting.host, ("(= " + longName + " 0)").c_str()).message;
    EXPECT_EQ(127u, message.size());
    EXPECT_EQ(0u, message.find("QSL Error 005:\n  Unknown variable\nnnn"));
    const std::string longError = RunExpecting(hosting.host, ("(error " + longName + ")").c_str()).message;
    EXPECT_EQ(std::string(127, 'n'), longError);
}

TEST(QslRunEntry, AnErrorEndsTheRunBeforeTheEpilogue)
{
    QslHostScope hosting;
    // The prologue's value is replaced too.
    const QslOutcome outcome = RunExpecting(hosting.host, "(int x 1)\n(beep)\n(exit)\n");
    EXPECT_EQ(21, outcome.code);
    EXPECT_EQ("#ERROR#", outcome.text);
    hosting.host.selectedEvents = 1;
    const QslOutcome failed = RunExpecting(hosting.host, "(int x 1)\n(exit)\n(beep)");
    EXPECT_EQ("#ERROR#", failed.text);
    EXPECT_EQ(0, hosting.host.beeps);
}

TEST(QslRunEntry, ErrorTextIsBoundByTheBufferSize)
{
    QslHostScope hosting;
    for (int size : {1, 2, 4, 8, 9})
    {
        std::string buffer(static_cast<size_t>(size) + 4, '*');
        qsl::EvalQslText("(exit)", &buffer[0], size, nullptr, nullptr);
        const std::string expected = std::string("#ERROR#").substr(0, static_cast<size_t>(size - 1));
        EXPECT_EQ(expected, std::string(buffer.c_str())) << size;
        EXPECT_EQ(std::string(4, '*'), buffer.substr(static_cast<size_t>(size))) << size;
    }
}

TEST(QslRunEntry, ValuesThatDoNotFitAreLeftOut)
{
    QslHostScope hosting;
    // "123 " needs the width of a word (6) below the limit (size less one).
    EXPECT_EQ("", RunForText("123", 7));
    EXPECT_EQ("123 ", RunForText("123", 8));
    EXPECT_EQ("", RunForText("(string s \"abcdefgh\")", 8));
    EXPECT_EQ("abcdefg", RunForText("(string s \"abcdefg\")", 9));
}

TEST(QslRunEntry, EmptyProgramIsReportedAndLeavesTheBufferEmpty)
{
    QslHostScope hosting;
    const QslOutcome outcome = RunExpecting(hosting.host, "  ; nothing\n");
    EXPECT_EQ("Unexpected end of file", hosting.host.errorBoxes.back());
    EXPECT_EQ("", outcome.text);
}

TEST(QslRunEntry, CallerVariableGoesInAndComesBack)
{
    QslHostScope hosting;
    long value = 41;
    EXPECT_EQ(1, qsl::EvalQslText("(++ level)", nullptr, 0, "level", &value));
    EXPECT_EQ(42, value);
    EXPECT_EQ(1, qsl::EvalQslText("(= level -3)\n(beep)\n(+= level 1)", nullptr, 0, "level", &value));
    EXPECT_EQ(-2, value);
}

int g_nestedResult = -1;
std::string g_nestedBuffer;

TEST(QslRunEntry, ASecondRunWhileOneIsActiveIsRefused)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[151] = true;
    hosting.host.onCommand = [](int) {
        char buffer[64] = "untouched";
        g_nestedResult = qsl::EvalQslText("(beep)", buffer, sizeof buffer, nullptr, nullptr);
        g_nestedBuffer = buffer;
        EXPECT_TRUE(IsQslRunning());
    };
    EXPECT_EQ("NIL", RunForText("(Play)"));
    EXPECT_EQ(0, g_nestedResult);
    EXPECT_EQ("untouched", g_nestedBuffer);
    EXPECT_EQ(0, hosting.host.beeps);
    EXPECT_FALSE(IsQslRunning());
}

TEST(QslRunEntry, EverythingOfTheRunIsGoneAfterIt)
{
    QslHostScope hosting;
    RunForText("(string s \"abc\")");
    EXPECT_EQ(nullptr, QslScriptHeap());
    EXPECT_FALSE(QslRun().running);
    EXPECT_FALSE(QslRun().evaluating);
    EXPECT_EQ(0, hosting.host.waitCursorDepth);
    EXPECT_EQ("<normal>", hosting.host.statusLines.back());
    EXPECT_EQ(1, hosting.host.selectionBroadcasts);
}

TEST(QslRunEntry, EachRunStartsWithThePredefinedNamesAgain)
{
    QslHostScope hosting;
    RunForText("(undef TRUE)");
    EXPECT_EQ("1 ", RunForText("TRUE"));
}

} // namespace
