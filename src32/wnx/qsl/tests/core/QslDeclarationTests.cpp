// Declarations, undef, the predefined names and the special names Now,
// From, Thru and End.
#include <gtest/gtest.h>

#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

// One row: setup runs first and must succeed, then text must end with code. An empty setup is
// skipped, and code 0 means that text must succeed too.
struct ErrorCase
{
    const char* setup;
    const char* text;
    int code;
};

class QslDeclarationErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(QslDeclarationErrors, Code)
{
    QslSandbox sandbox;
    // A failed setup ends the row here, so its error is not mistaken for that of the text under
    // test.
    if (*GetParam().setup)
        ASSERT_EQ(0, sandbox.ErrorOf(GetParam().setup));
    EXPECT_EQ(GetParam().code, sandbox.ErrorOf(GetParam().text)) << GetParam().text;
}

// Some rows fix which error wins. Assigning a string to an unknown name gives 10, not the 5 that a
// number gives, so the value's type is refused first. A second declaration gives 11 even with
// another type. "(int y y)" gives 1 because y does not exist yet while its own initial value is
// evaluated. Predefined names can be removed: after "(undef TRUE)", TRUE is unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, QslDeclarationErrors,
    ::testing::Values(ErrorCase{"", "(int x \"a\")", 10}, ErrorCase{"(int x)", "(int x)", 11},
                      ErrorCase{"(int x)", "(word x 1)", 11}, ErrorCase{"", "(int)", 3},
                      ErrorCase{"", "(int x 1 2)", 3}, ErrorCase{"(word w)", "(= w \"a\")", 10},
                      ErrorCase{"", "(= TRUE 2)", 6}, ErrorCase{"", "(= End 0)", 5}, ErrorCase{"", "(= NIL 1)", 10},
                      ErrorCase{"", "(= nothere 1)", 5}, ErrorCase{"", "(= nothere \"a\")", 10},
                      ErrorCase{"", "(undef nothere)", 20}, ErrorCase{"(undef TRUE)", "TRUE", 1},
                      ErrorCase{"(int x)", "(int y x)", 0},
                      ErrorCase{"", "(exit)", 21}, ErrorCase{"", "(error \"bad\")", 17}, ErrorCase{"", "(error)", 17},
                      ErrorCase{"", "(string s 5)", 10}, ErrorCase{"", "(int y y)", 1}));

TEST(QslDeclarations, ValuesOfTheDeclarationForms)
{
    QslSandbox sandbox;
    // The value is cut to 16 bits without an error: 70000 - 65536 = 4464.
    EXPECT_EQ(4464u, sandbox.Eval("(word w 70000)").payload);
    const QslValue text = sandbox.Eval("(string s)");
    ASSERT_EQ(String, text.type);
    EXPECT_STREQ("", text.text);
    EXPECT_EQ(Dword, sandbox.Eval("(dword d -1)").type);
    EXPECT_EQ(Long, sandbox.Eval("(long l 5)").type);
    // A declaration is itself an expression with a value, so it can stand on the right of an
    // assignment. The long is converted and w stays a word.
    sandbox.Eval("(= w (long l2 5))");
    EXPECT_EQ(Word, sandbox.Eval("w").type);
    EXPECT_EQ(5u, sandbox.Eval("w").payload);
}

TEST(QslDeclarations, UndefAllowsANewDeclaration)
{
    QslSandbox sandbox;
    sandbox.Eval("(int x 1)");
    sandbox.Eval("(undef x)");
    EXPECT_EQ(0, sandbox.ErrorOf("(int x 2)"));
    EXPECT_EQ(2u, sandbox.Eval("x").payload);
}

TEST(QslDeclarations, ErrorDetailIsTheName)
{
    QslSandbox sandbox;
    sandbox.ErrorOf("(= TRUE 2)");
    EXPECT_EQ("TRUE", sandbox.lastDetail);
    sandbox.ErrorOf("(undef nothere)");
    EXPECT_EQ("nothere", sandbox.lastDetail);
    // The detail is the first argument as written in the script, quotes included; the 2 is left
    // out.
    sandbox.ErrorOf("(error \"bad\" 2)");
    EXPECT_EQ("\"bad\"", sandbox.lastDetail);
}

// Types are checked along with values because arithmetic chooses its result type from them. The
// event fields have their types even while they read 0.
TEST(QslPredefined, NamesTypesAndValues)
{
    QslSandbox sandbox;
    const struct
    {
        const char* name;
        QslType type;
        uint32_t payload;
    } rows[] = {{"Event.Kind", Int, 0}, {"Wheel.Val", Int, 0}, {"Note.Dur", Word, 0}, {"Event.Time", Dword, 0},
                {"NOTE", Int, 144},     {"NRPN", Int, 10},     {"NIL", Nil, 0},      {"NOTHING", Nil, 0},
                {"TIMEBASE", Int, 480}, {"VERSION", Int, 60},  {"TRUE", Int, 1},     {"FALSE", Int, 0}};
    for (const auto& row : rows)
    {
        const QslValue value = sandbox.Eval(row.name);
        EXPECT_EQ(row.type, value.type) << row.name;
        EXPECT_EQ(row.payload, value.payload) << row.name;
    }
}

TEST(QslSpecialNames, NowWhileStoppedAndWhilePlaying)
{
    QslSandbox sandbox;
    sandbox.host.now = 100;
    const QslValue now = sandbox.Eval("Now");
    EXPECT_EQ(Dword, now.type);
    EXPECT_EQ(100u, now.payload);
    // Now stands for the host's position, so the compound form reads 100 and writes 580 back to
    // the host.
    sandbox.Eval("(+= Now 480)");
    EXPECT_EQ(580u, sandbox.host.now);
    sandbox.host.playing = true;
    // While playing, the assignment is ignored without an error, so a script cannot learn from the
    // error code that the position stayed at 580.
    EXPECT_EQ(0, sandbox.ErrorOf("(= Now 0)"));
    EXPECT_EQ(580u, sandbox.host.now);
    EXPECT_EQ(580u, sandbox.Eval("Now").payload);
}

TEST(QslSpecialNames, FromAndThruSetTheSelectionRange)
{
    QslSandbox sandbox;
    sandbox.host.from = 0;
    sandbox.host.thru = 480;
    // The range is never left reversed: From moved to 960, past Thru at 480, takes Thru along.
    sandbox.Eval("(= From 960)");
    EXPECT_EQ(960, sandbox.host.from);
    EXPECT_EQ(960, sandbox.host.thru);
    sandbox.host.from = 480;
    sandbox.host.thru = 960;
    // The same from the other side: Thru moved to 100, before From at 480, pulls From back to 100.
    sandbox.Eval("(= Thru 100)");
    EXPECT_EQ(100, sandbox.host.from);
    EXPECT_EQ(100, sandbox.host.thru);
    sandbox.host.end = 7680;
    EXPECT_EQ(7680u, sandbox.Eval("End").payload);
    EXPECT_EQ(100u, sandbox.Eval("Thru").payload);
}

// Reading and assigning both need a selection. Now does not, which the last line checks.
TEST(QslSpecialNames, FromAndThruWithoutASelectionAreScriptErrors)
{
    QslSandbox sandbox;
    sandbox.host.hasSelection = false;
    for (const char* text : {"From", "Thru", "(= From 1)", "(= Thru 1)"})
        EXPECT_EQ(18, sandbox.ErrorOf(text)) << text;
    EXPECT_EQ(0, sandbox.ErrorOf("Now"));
}

// Declaring Now is allowed and gives no error 11. From then on the variable is found before the
// special name, for reading and assigning alike, so the host's position stays at 50.
TEST(QslSpecialNames, ADeclaredNowHidesTheSongPosition)
{
    QslSandbox sandbox;
    sandbox.host.now = 50;
    sandbox.Eval("(int Now 5)");
    sandbox.Eval("(= Now 9)");
    EXPECT_EQ(50u, sandbox.host.now);
    EXPECT_EQ(Int, sandbox.Eval("Now").type);
    EXPECT_EQ(9u, sandbox.Eval("Now").payload);
}

} // namespace
