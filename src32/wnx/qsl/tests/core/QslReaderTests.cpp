// Reading top-level expressions, splitting them, and the evaluation stack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslReader.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

// Reads from the start of the program, so only the first expression is seen. The marker "<null>"
// keeps a null result apart from an empty text.
std::string readFirst(const char* program, bool reportEnd = true)
{
    int position = 0;
    QslExprText text = ReadQslExpr(program, position, reportEnd);
    return text ? std::string(text.get()) : std::string("<null>");
}

struct ReaderCase
{
    const char* program;
    const char* expression;
};

class QslReaderCases : public ::testing::TestWithParam<ReaderCase>
{
};

// The reader shows its errors through the host, so one is set up even for rows that expect none.
TEST_P(QslReaderCases, FirstExpression)
{
    QslHostScope hosting;
    EXPECT_EQ(GetParam().expression, readFirst(GetParam().program));
}

// A line end is dropped, not turned into a space, so "1" and "2" on adjoining lines join to "12"
// unless the second line is indented. An empty line or one holding only a comment does leave one
// space. Reading stops at the end of a line, not at the closing parenthesis: "(beep) (beep)" comes
// back whole, and "(beep) " keeps the space before its comment. A semicolon within quotes starts
// no comment.
INSTANTIATE_TEST_SUITE_P(
    Table, QslReaderCases,
    ::testing::Values(ReaderCase{"(+ 1\n2)", "(+ 12)"}, ReaderCase{"(+ 1\n 2)", "(+ 1 2)"},
                      ReaderCase{"(+ 1\r\n 2)\r\n", "(+ 1 2)"}, ReaderCase{"  \n\t(beep) ; a comment\n(exit)", "(beep) "},
                      ReaderCase{"(message \"a;b\")", "(message \"a;b\")"},
                      ReaderCase{"(+ 1 ; one\n 2)", "(+ 1  2)"}, ReaderCase{"(+ 1\n; only a comment\n2)", "(+ 1 2)"},
                      ReaderCase{"(beep) (beep)", "(beep) (beep)"}, ReaderCase{"5", "5"},
                      ReaderCase{"(message \"x)\")", "(message \"x)\")"},
                      ReaderCase{"(do\n\n1)", "(do 1)"}));

TEST(QslReader, EndAndOpenParenthesesAreReportedByTheReader)
{
    QslHostScope hosting;
    EXPECT_EQ("<null>", readFirst("  \n ; nothing\n"));
    ASSERT_EQ(1u, hosting.host.errorBoxes.size());
    EXPECT_EQ("Unexpected end of file", hosting.host.errorBoxes[0]);
    EXPECT_EQ("<null>", readFirst("", false));
    EXPECT_EQ(1u, hosting.host.errorBoxes.size());
    // Passing false silences only the end of the program, not open parentheses. Those within
    // quotes are counted too: the count here goes 1, 2, 1 and so never closes.
    EXPECT_EQ("<null>", readFirst("(message \"a(\")", false));
    ASSERT_EQ(2u, hosting.host.errorBoxes.size());
    EXPECT_EQ("missing one or more closing parentheses", hosting.host.errorBoxes[1]);
}

TEST(QslReader, ReadsEachExpressionInTurn)
{
    QslHostScope hosting;
    const char* program = "(int x 1)\n(++ x)\n(format \"n=\" x)\n(beep)";
    int position = 0;
    std::string texts;
    // The position moves on with each call, and the null at the end stops the loop. Passing false
    // keeps that expected end from raising an error box.
    while (QslExprText text = ReadQslExpr(program, position, false))
        texts += std::string(text.get()) + "|";
    EXPECT_EQ("(int x 1)|(++ x)|(format \"n=\" x)|(beep)|", texts);
}

TEST(QslSplitter, PiecesAndErrors)
{
    QslSandbox sandbox;
    // An array and not a literal, since SplitQslExpr takes a char pointer it may write through.
    char text[] = "(if (< a 1) \"x y\" b)";
    char* pieces[kQslMaxPieces];
    ASSERT_EQ(4, SplitQslExpr(text, pieces));
    EXPECT_STREQ("if", pieces[0]);
    // Only the outer level is split: a nested call stays one piece, to be split when it is
    // evaluated, and a string keeps its quotes and inner space.
    EXPECT_STREQ("(< a 1)", pieces[1]);
    EXPECT_STREQ("\"x y\"", pieces[2]);
    EXPECT_STREQ("b", pieces[3]);
    EXPECT_EQ(8, sandbox.ErrorOf("(message \"open)"));
    EXPECT_EQ(19, sandbox.ErrorOf("(+ 1 (+ 2 3)"));
    EXPECT_EQ("(+ 1 (+ 2 3)", sandbox.lastDetail);
    // The reader hands over two calls on one line as a single text; it is refused here.
    EXPECT_EQ(3, sandbox.ErrorOf("(beep) (beep)"));
    EXPECT_EQ(4, sandbox.ErrorOf("()"));
    EXPECT_EQ(4, sandbox.ErrorOf("(nosuch 1)"));
    EXPECT_EQ("nosuch", sandbox.lastDetail);
    EXPECT_EQ(4, sandbox.ErrorOf("(Beep)"));
}

// The name is a piece as well, so count arguments make count + 1 pieces: 254 reach the limit of
// 255 and 255 exceed it.
std::string callWithArguments(int count)
{
    std::string text = "(do";
    for (int i = 0; i < count; ++i)
        text += " 1";
    return text + ")";
}

TEST(QslSplitter, TwoHundredFiftyFivePiecesButNotTwoHundredFiftySix)
{
    QslSandbox sandbox;
    EXPECT_EQ(0, sandbox.ErrorOf(callWithArguments(254).c_str()));
    EXPECT_EQ(9, sandbox.ErrorOf(callWithArguments(255).c_str()));
}

// nested(2) is "(do (do 1))". The literal inside takes no level, which is why nested(32) fits a
// stack of 32.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "(do ";
    text += "1";
    for (int i = 0; i < levels; ++i)
        text += ")";
    return text;
}

TEST(QslEvalStack, ThirtyThreeLevelsOverflowTheDefaultStack)
{
    // The depths below hold only for a limit of 32, so a setting left changed by another test is
    // reported here.
    ASSERT_EQ(32, QslLanguageSettings().maxEvalStack);
    QslSandbox sandbox;
    EXPECT_EQ(0, sandbox.ErrorOf(nested(32).c_str()));
    // Every level entered must be left again, or later runs would start with less room.
    EXPECT_EQ(0, QslEvalDepth());
    EXPECT_EQ(12, sandbox.ErrorOf(nested(33).c_str()));
}

// Outside an evaluating run the function returns normally, so code after such a call must be ready
// to go on.
TEST(QslArgCountError, RaisesOnlyWhileARunEvaluates)
{
    QslSandbox sandbox;
    QslRun().evaluating = false;
    EXPECT_NO_THROW(ThrowQslArgCountError("x"));
    QslRun().evaluating = true;
    try
    {
        ThrowQslArgCountError("TrackName");
        FAIL();
    }
    catch (const CQslError& error)
    {
        EXPECT_EQ(3, error.GetCode());
        EXPECT_EQ("TrackName", error.GetDetail());
    }
}

TEST(QslArgumentReaders, ConvertBeforeTheRangeCheck)
{
    QslSandbox sandbox;
    EXPECT_THROW(GetQslIntArg("65535", sandbox.scope, -32768, 32767), CQslError);
    // Conversion comes first: 70000 becomes the word 4464 and then passes the check, while 65535
    // above fits an int unchanged and fails against 32767.
    EXPECT_EQ(4464, GetQslWordArg("70000", sandbox.scope, 0, 65535));
    EXPECT_EQ(-1, GetQslLongArg("-1", sandbox.scope, -5, 5));
    EXPECT_EQ(4000000000u, GetQslDwordArg("4000000000", sandbox.scope, 0, 0xFFFFFFFFu));
    EXPECT_STREQ("ab", GetQslStringArg("\"ab\"", sandbox.scope));
    try
    {
        GetQslArg(Int, "\"ab\"", sandbox.scope);
        FAIL();
    }
    catch (const CQslError& error)
    {
        EXPECT_EQ(10, error.GetCode());
        EXPECT_EQ("\"ab\"", error.GetDetail());
    }
}

} // namespace
