// The box that tells why a panel text failed: each error the compiler
// records shows its own message from the program's strings, captioned
// "Error"; with nothing recorded no box shows.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/view/ExpressionErrorBox.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

// One case of the table: a panel text and the message its failure must give. A null text skips the
// compiler and records the error directly.
struct FailingText
{
    const char* text; // null: memory ran out
    const char* message;
};

TEST(PanelExpressionErrorBox, ShowsTheRecordedErrorsMessage)
{
    const FailingText cases[] = {
        {nullptr, "Out of memory!"},
        {"Vol @ 2", "Illegal character in expression!"},
        {"   ", "A required parameter is missing!"},
        {"a ? b", "Missing TRUE clause in conditional"},
        {"a ? b :", "Missing ':' in conditional"},
        {"a <", "Comparison is missing right operand!"},
        {"a +", "Operator is missing right operand"},
        {"-", "Operator is missing its operand"},
        {"(a", "Closing parenthesis expected"},
    };
    CPanelModel panel;
    for (const FailingText& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Clears the previous case's error, so the message checked below can only come from this
        // one.
        ClearExpressionError();
        if (c.text)
            EXPECT_EQ(0, CompileExpression(&panel, c.text, nullptr));
        else
            RecordExpressionError(nullptr, PanelErrOutOfMemory);
        vlwtest::BoxAnswerer answerer({IDOK});
        ShowExpressionError();
        // Stops the test here when no box came, since the next lines index the first entry.
        ASSERT_EQ(1u, answerer.Seen().size());
        EXPECT_EQ("Error", answerer.Seen()[0].caption);
        EXPECT_EQ(c.message, answerer.Seen()[0].text);
    }
    ClearExpressionError();
    vlwtest::BoxAnswerer answerer({IDOK});
    ShowExpressionError();
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST(PanelExpressionErrorBox, AReaderOfManyTextsReportsTheFirstThatFailed)
{
    CPanelModel panel;
    // Made before the first compile, so it spans all four texts: one that compiles, two that fail,
    // one that compiles.
    FailedPanelTextWatch watch;
    CDependent* volume = CompilePanelText(&panel, "Vol", false);
    EXPECT_NE(nullptr, volume);
    EXPECT_EQ(nullptr, CompilePanelText(&panel, "(Pan", false));
    // The next compile clears the recorded error, as each text's does.
    EXPECT_EQ(nullptr, CompilePanelText(&panel, "Pan +", false));
    // A text that compiles after the failures must not make the watch forget them.
    CDependent* pan = CompilePanelText(&panel, "Pan", false);
    EXPECT_NE(nullptr, pan);
    // Only the two texts that compiled gave a node to drop; the failed ones returned null.
    DropCompiledNode(volume);
    DropCompiledNode(pan);
    ASSERT_TRUE(watch.Failed());
    EXPECT_EQ("(Pan", watch.First().text);
    vlwtest::BoxAnswerer answerer({IDOK});
    // The message tells which failure was kept: "(Pan" lacks its parenthesis, whereas "Pan +"
    // would report a missing right operand.
    ShowFailedPanelText(watch.First());
    ASSERT_EQ(1u, answerer.Seen().size());
    EXPECT_EQ("Closing parenthesis expected", answerer.Seen()[0].text);
}

} // namespace
