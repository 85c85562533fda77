// The panel expression language: number forms, operators and their
// grouping, conditionals, the evaluation stack's depth, identifiers, and
// where a failing text records its error.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"

namespace {

class ExpressionTest : public ::testing::Test
{
protected:
    // The value of a text compiled as an expression; fails the test when it
    // does not compile or evaluate.
    int32_t Evaluate(const std::string& text)
    {
        // The last error is kept outside the fixture, so one left by an earlier text has to be
        // cleared first.
        ClearExpressionError();
        CExpression* expression = nullptr;
        EXPECT_EQ(1, CompileExpression(&panel, text.c_str(), &expression)) << text;
        // ASSERT cannot be used in a function that returns a value, so a failed compile gets this
        // far. The value returned, -2147483641, is in no row of the table, so the comparison fails
        // too.
        if (!expression)
            return INT32_MIN + 7;
        int32_t result = 0;
        EXPECT_EQ(1, EvaluateProgram(expression->Program(), &result)) << text;
        delete expression;
        return result;
    }
    CPanelModel panel;
};

struct ValueCase
{
    const char* text;
    int32_t value;
};

class ExpressionValues : public ExpressionTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(ExpressionValues, EvaluateAsTheLanguageSays)
{
    EXPECT_EQ(GetParam().value, Evaluate(GetParam().text)) << GetParam().text;
}

// Operators of one level group to the right: 10-5-2 is 10-(5-2) = 7, 100/10/2 is 100/5 = 20 and
// 1<<2<<3 is 1<<16. Comparisons bind tighter than equality, so 1 < 2 == 1 is 1 == 1. A leading 0
// does not mean octal, 0x without digits is 0, and a literal too large is held at 2147483647; the
// smallest value is therefore written as -2147483647 - 1. Sums and products wrap to 32 bits, and 1
// << 33 shifts by 33 - 32 = 1, giving 2.
INSTANTIATE_TEST_SUITE_P(Table, ExpressionValues,
                         ::testing::Values(
                             // Number forms.
                             ValueCase{"$7F", 127}, ValueCase{"#7F", 127}, ValueCase{"0x7F", 127},
                             ValueCase{"0X7f", 127}, ValueCase{"127", 127}, ValueCase{"0b101", 5},
                             ValueCase{"010", 10}, ValueCase{"0x", 0}, ValueCase{"0xFFFFFFFF", 2147483647},
                             ValueCase{"99999999999", 2147483647},
                             // Right grouping of every binary level.
                             ValueCase{"10-5-2", 7}, ValueCase{"100/10/2", 20}, ValueCase{"1<<2<<3", 1 << 16},
                             ValueCase{"2*3+4", 10}, ValueCase{"2+3*4", 14}, ValueCase{"--5", 5},
                             ValueCase{"-5 % 3", -2}, ValueCase{"-8 >> 1", -4},
                             // Logic, bits and comparisons.
                             ValueCase{"2 && 1", 1}, ValueCase{"0 || 0", 0}, ValueCase{"6 & 3", 2},
                             ValueCase{"6 | 3", 7}, ValueCase{"6 ^ 3", 5}, ValueCase{"~0", -1}, ValueCase{"!7", 0},
                             ValueCase{"3 <= 3", 1}, ValueCase{"3 >= 4", 0}, ValueCase{"3 != 4", 1},
                             ValueCase{"1 < 2 == 1", 1},
                             // Conditionals, nested to the right.
                             ValueCase{"1 ? 2 : 3", 2}, ValueCase{"0 ? 2 : 0 ? 4 : 5", 5},
                             ValueCase{"1 ? 0 ? 6 : 7 : 8", 7},
                             // Division and remainder never trap.
                             ValueCase{"7 / 0", 2147483647}, ValueCase{"7 % 0", 2147483647},
                             ValueCase{"-2147483647 - 1", INT32_MIN},
                             ValueCase{"(-2147483647 - 1) / -1", INT32_MIN},
                             ValueCase{"(-2147483647 - 1) % -1", 0}, ValueCase{"7 % -1", 0},
                             // Wrap-around instead of overflow.
                             ValueCase{"2147483647 + 1", INT32_MIN}, ValueCase{"65536 * 65536", 0},
                             ValueCase{"1 << 31", INT32_MIN}, ValueCase{"1 << 33", 2}));

TEST_F(ExpressionTest, TwoHundredFiftyFiveOperandsEvaluateAndTwoHundredFiftySixDoNot)
{
    // Builds that many ones joined by +. With right grouping all of them are on the stack before
    // the first addition, as in 1+(1+1), so the number of operands is the stack depth needed.
    auto chain = [](int operands) {
        std::string text = "1";
        for (int i = 1; i < operands; ++i)
            text += "+1";
        return text;
    };
    EXPECT_EQ(255, Evaluate(chain(255)));
    CExpression* expression = nullptr;
    // The depth is not checked at compile time: the text compiles, and EvaluateProgram reports the
    // failure by returning 0. GetValue then gives 0, which looks the same as a true result of 0.
    ASSERT_EQ(1, CompileExpression(&panel, chain(256).c_str(), &expression));
    int32_t result = -1;
    EXPECT_EQ(0, EvaluateProgram(expression->Program(), &result));
    EXPECT_EQ(0, expression->GetValue());
    delete expression;
}

struct ErrorCase
{
    const char* text;
    int id;
    // Byte offsets from 0, the end exclusive: in "a b" the error covers the b, 2 to 3. Where
    // something is absent both are the same, as in "a +" with 3 and 3, the length of the text. A
    // blank text has -1 for both.
    int start;
    int end;
};

class ExpressionErrors : public ExpressionTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ExpressionErrors, RecordTheErrorFurthestIntoTheText)
{
    const ErrorCase& c = GetParam();
    ClearExpressionError();
    CExpression* expression = nullptr;
    EXPECT_EQ(0, CompileExpression(&panel, c.text, &expression));
    EXPECT_EQ(nullptr, expression);
    int start = 0;
    int end = 0;
    EXPECT_EQ(1, GetExpressionError(&start, &end));
    EXPECT_EQ(c.id, GetExpressionErrorId()) << c.text;
    EXPECT_EQ(c.start, start) << c.text;
    EXPECT_EQ(c.end, end) << c.text;
    EXPECT_TRUE(panel.GetVariables().empty()) << "a failed text leaves no alias";
}

// In "1 + @" the error sits at 4, in front of the character that cannot start an operand. The
// literal holding \xA0 is in two pieces because a hex escape takes in every hex digit after it,
// and b is one.
INSTANTIATE_TEST_SUITE_P(Table, ExpressionErrors,
                         ::testing::Values(ErrorCase{"a b", 1945, 2, 3}, ErrorCase{"a +", 1953, 3, 3},
                                           ErrorCase{"-", 1954, 1, 1}, ErrorCase{"(a", 1956, 2, 2},
                                           ErrorCase{"a ? b", 1947, 5, 5}, ErrorCase{"a ? b :", 1948, 7, 7},
                                           ErrorCase{"1 < ", 1952, 4, 4}, ErrorCase{"(1 + 2", 1956, 6, 6},
                                           ErrorCase{"1 + @", 1953, 4, 4}, ErrorCase{"   ", 1946, -1, -1},
                                           // Bytes above 127 are no letters, digits or blanks.
                                           ErrorCase{"a\xA0" "b", 1945, 1, 1}, ErrorCase{"\xC3\xA9", 1945, 0, 0}));

TEST_F(ExpressionTest, AFiftyLetterIdentifierIsTwoTokensAndFails)
{
    const std::string fifty(50, 'q');
    ClearExpressionError();
    CExpression* expression = nullptr;
    // A name token takes at most 47 letters, so the text splits into one of 47 and one of 3.
    // Nothing joins the second to the first, which is the error of "a b", here from 47 to 50.
    EXPECT_EQ(0, CompileExpression(&panel, fifty.c_str(), &expression));
    int start = 0;
    int end = 0;
    GetExpressionError(&start, &end);
    EXPECT_EQ(1945, GetExpressionErrorId());
    EXPECT_EQ(47, start);
    EXPECT_EQ(50, end);
    // Compiled as a check only, the first 47 letters are one alias.
    ASSERT_EQ(1, CompileExpression(&panel, fifty.substr(0, 47).c_str(), &expression));
    EXPECT_STREQ(fifty.substr(0, 47).c_str(), expression->GetSoleVariable()->GetName());
    delete expression;
}

TEST_F(ExpressionTest, AliasesAreFoundWithoutRegardToCase)
{
    CDependent* first = CompilePanelText(&panel, "Vol", true);
    CDependent* second = CompilePanelText(&panel, "VOL", true);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, first->IsVariable());
    EXPECT_EQ(1u, panel.GetVariables().size());
    // Both pointers are the same alias, yet each compile took a hold of its own, so two drops are
    // needed before it leaves the list.
    DropCompiledNode(first);
    DropCompiledNode(second);
    EXPECT_TRUE(panel.GetVariables().empty());
}

TEST_F(ExpressionTest, AnAliasInParenthesesIsAnExpressionThatReadsIt)
{
    CDependent* node = CompilePanelText(&panel, "(Vol)", true);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(CDependent::KindExpression, node->GetDependentKind());
    EXPECT_EQ(nullptr, node->GetSoleVariable());
    CVariable* vol = panel.FindAlias("vol");
    ASSERT_NE(nullptr, vol);
    // The 0 asks for no flush, yet the node answers with 42 right away: its value does not wait
    // for FlushDirtyList.
    vol->SetValue(42, 0, nullptr, 0);
    EXPECT_EQ(42, node->GetValue());
    DropCompiledNode(node);
    EXPECT_EQ(nullptr, panel.FindAlias("vol"));
}

TEST_F(ExpressionTest, AnAssignmentWritesItsTargetWhenItsInputsChange)
{
    CDependent* node = CompilePanelText(&panel, "Out = In * 2 + 1", true);
    ASSERT_NE(nullptr, node);
    ASSERT_EQ(CDependent::KindFormula, node->GetDependentKind());
    CVariable* in = panel.FindAlias("In");
    CVariable* out = panel.FindAlias("out");
    ASSERT_NE(nullptr, in);
    ASSERT_EQ(out, node->GetBoundVariable());
    // The 1 has the change flushed within the call, which runs the formula: 20 * 2 + 1 = 41.
    in->SetValue(20, 1, nullptr, 0);
    EXPECT_EQ(41, out->GetValue());
    char text[64];
    node->Describe(text, sizeof text);
    EXPECT_STREQ("Out = In 2 *1 +", text);
    DropCompiledNode(node);
    EXPECT_TRUE(panel.GetVariables().empty());
}

TEST_F(ExpressionTest, DescribeWritesTheProgramInReversePolishOrder)
{
    CExpression* expression = nullptr;
    ASSERT_EQ(1, CompileExpression(&panel, "-a + 3 ? b : 0x10", &expression));
    char text[64];
    expression->Describe(text, sizeof text);
    // Numbers and names are followed by a blank and operators are not, hence "neg3" and "+b". 0x10
    // comes out in decimal, and both branches stand before the ? that chooses between them.
    EXPECT_STREQ("a neg3 +b 16 ?", text);
    delete expression;
}

TEST_F(ExpressionTest, ANumberAloneIsAConstant)
{
    CDependent* number = CompilePanelText(&panel, " 0x41 ", true);
    ASSERT_NE(nullptr, number);
    EXPECT_EQ(1, number->IsConstant());
    EXPECT_EQ(0x41, number->GetValue());
    DropCompiledNode(number);
    CDependent* sum = CompilePanelText(&panel, "1+1", true);
    // A sum of constants is not reported as a constant, although its value cannot change.
    EXPECT_EQ(0, sum->IsConstant());
    DropCompiledNode(sum);
}

} // namespace

namespace {

TEST_F(ExpressionTest, AnAliasAssignedToItselfIsFreedWithItsFormula)
{
    CDependent* node = CompilePanelText(&panel, "Vol = Vol + 0", true);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(1u, panel.GetVariables().size());
    // The formula both reads and writes Vol. Dropping it has to give up its hold on the alias in
    // both roles, or Vol would stay in the list.
    DropCompiledNode(node);
    EXPECT_TRUE(panel.GetVariables().empty());
}

} // namespace
