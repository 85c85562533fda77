// Arithmetic, comparison and logic, assignment, increment, random and the
// control forms.
#include <gtest/gtest.h>

#include <climits>

#include "src32/wnx/qsl/core/QslOperators.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

// The payload is the raw 32 bits, so negative results are written in two's complement: 0xFFFFFFFD
// stands for -3.
struct ExprCase
{
    const char* text;
    QslType type;
    uint32_t payload;
};

class QslArithmeticRows : public ::testing::TestWithParam<ExprCase>
{
};

// Each row starts with fresh variables: i is -7, w is the largest word, and l is brought to the
// lowest long, -2147483648, by the subtraction.
TEST_P(QslArithmeticRows, ValueAndType)
{
    QslSandbox sandbox;
    sandbox.Eval("(int i -7)");
    sandbox.Eval("(long l -2147483647)");
    sandbox.Eval("(-= l 1)");
    sandbox.Eval("(word w 65535)");
    const QslValue value = sandbox.Eval(GetParam().text);
    EXPECT_EQ(GetParam().type, value.type) << GetParam().text;
    EXPECT_EQ(GetParam().payload, value.payload) << GetParam().text;
}

// Small literals are words, -1 is a long and 70000 a dword, so "(- 1 2)" wraps to 65535 and "(*
// 65535 65535)" keeps only its low 16 bits, 1. Between an int and a word the left operand decides:
// "(< i 0)" compares as int and is true, while "(< 0 i)" compares as word, where -7 reads as
// 65529, and is true as well. Division rounds toward zero: -7 / 2 is -3 with remainder -1. In "(&&
// 1 65536)" the dword operand is not cut to a word, which would make it 0.
INSTANTIATE_TEST_SUITE_P(
    Table, QslArithmeticRows,
    ::testing::Values(
        ExprCase{"(+ 1 2)", Word, 3}, ExprCase{"(- 1 2)", Word, 65535}, ExprCase{"(- 0 -1)", Long, 1},
        ExprCase{"(/ 7 2)", Word, 3}, ExprCase{"(% -7 2)", Long, 0xFFFFFFFFu}, ExprCase{"(/ i 2)", Int, 0xFFFFFFFDu},
        ExprCase{"(% i 2)", Int, 0xFFFFFFFFu}, ExprCase{"(+ w 1)", Word, 0}, ExprCase{"(* 65535 65535)", Word, 1},
        ExprCase{"(* 70000 70000)", Dword, 70000u * 70000u}, ExprCase{"(/ 4294967295 2)", Dword, 2147483647u},
        ExprCase{"(+ l -1)", Long, 0x7FFFFFFFu}, ExprCase{"(/ l -1)", Long, 0x80000000u},
        ExprCase{"(% l -1)", Long, 0}, ExprCase{"(* l -1)", Long, 0x80000000u},
        ExprCase{"(< 65535 0x10000)", Int, 1}, ExprCase{"(< -1 0)", Int, 1},
        ExprCase{"(> 2 1)", Int, 1}, ExprCase{"(<= 2 2)", Int, 1}, ExprCase{"(>= 1 2)", Int, 0},
        ExprCase{"(== 5 5)", Int, 1}, ExprCase{"(!= 5 5)", Int, 0}, ExprCase{"(&& 1 0)", Int, 0},
        ExprCase{"(|| 0 2)", Int, 1}, ExprCase{"(< 65535 0)", Int, 0}, ExprCase{"(< i 0)", Int, 1},
        ExprCase{"(< 0 i)", Int, 1}, ExprCase{"(&& 1 65536)", Int, 1}));

TEST(QslArithmetic, ComparisonsAreSignedOrUnsignedByThePromotedType)
{
    QslSandbox sandbox;
    // A long -1 is below 0 as a long; a dword 4294967295 is not.
    EXPECT_EQ(1u, sandbox.Eval("(< -1 0)").payload);
    // The result of a comparison is an int, whatever type the operands were compared in.
    EXPECT_EQ(Int, sandbox.Eval("(< -1 0)").type);
    EXPECT_EQ(0u, sandbox.Eval("(< 4294967295 0)").payload);
}

TEST(QslArithmetic, ZeroDivisorsRaiseError2)
{
    QslSandbox sandbox;
    sandbox.Eval("(int x 4)");
    // An int 65536 divides a word left operand as a word: only its low 16
    // bits count, and they are 0.
    sandbox.Eval("(int big 65536)");
    for (const char* text : {"(/ 1 0)", "(% 1 0)", "(/= x 0)", "(%= x 0)", "(/ 1 big)"})
        EXPECT_EQ(2, sandbox.ErrorOf(text)) << text;
}

// The true quotient, 2147483648, does not fit in 32 signed bits; the plain C++ division is
// undefined and traps on x86. The function must give the wrapped quotient and a remainder of 0
// instead. The two calls cover both operators and both signed types.
TEST(QslArithmetic, MostNegativeByMinusOneDoesNotFault)
{
    const QslValue quotient =
        ComputeQslArithmetic('/', QslValue::OfInt(INT_MIN), QslValue::OfInt(-1));
    EXPECT_EQ(static_cast<uint32_t>(INT_MIN), quotient.payload);
    const QslValue remainder =
        ComputeQslArithmetic('%', QslValue::Number(Long, 0x80000000u), QslValue::Number(Long, 0xFFFFFFFFu));
    EXPECT_EQ(0u, remainder.payload);
}

// The result and the variable differ here: the form returns 65535 + 70000 = 135535, while w keeps
// the low 16 bits, 4463.
TEST(QslArithmetic, CompoundFormsAssignAndReturnTheComputedValue)
{
    QslSandbox sandbox;
    sandbox.Eval("(word w 65535)");
    const QslValue sum = sandbox.Eval("(+= w 70000)");
    // A word left operand and a dword right one compute as a dword.
    EXPECT_EQ(Dword, sum.type);
    EXPECT_EQ(135535u, sum.payload);
    EXPECT_EQ(Word, sandbox.Eval("w").type);
    EXPECT_EQ(135535u & 0xFFFFu, sandbox.Eval("w").payload);
}

// The assignment on the right runs although the left side is already 0, so a script cannot use &&
// to guard its second operand.
TEST(QslArithmetic, LogicEvaluatesBothSides)
{
    QslSandbox sandbox;
    sandbox.Eval("(int x 0)");
    EXPECT_EQ(0u, sandbox.Eval("(&& 0 (= x 1))").payload);
    EXPECT_EQ(1u, sandbox.Eval("x").payload);
}

// Unlike addition with a wider operand, stepping does not promote: a word goes from 65535 to 0 and
// a dword from 0 to 4294967295.
TEST(QslIncrement, WrapsInItsType)
{
    QslSandbox sandbox;
    sandbox.Eval("(word w 65535)");
    sandbox.Eval("(int i 2147483647)");
    sandbox.Eval("(dword d 0)");
    EXPECT_EQ(0u, sandbox.Eval("(++ w)").payload);
    EXPECT_EQ(0x80000000u, sandbox.Eval("(++ i)").payload);
    EXPECT_EQ(0xFFFFFFFFu, sandbox.Eval("(-- d)").payload);
    EXPECT_EQ(Dword, sandbox.Eval("d").type);
}

// Plain assignment returns what was stored, 65536 - 5 = 65531, where the compound forms return the
// value before it is converted.
TEST(QslAssign, ReturnsTheVariableAfterConversion)
{
    QslSandbox sandbox;
    sandbox.Eval("(word w)");
    const QslValue value = sandbox.Eval("(= w -5)");
    EXPECT_EQ(Word, value.type);
    EXPECT_EQ(65531u, value.payload);
    sandbox.Eval("(string s)");
    const QslValue text = sandbox.Eval("(= s \"hi\")");
    ASSERT_EQ(String, text.type);
    EXPECT_STREQ("hi", text.text);
}

// The source is a plain function without arguments, so each row passes its number through this
// variable.
int g_fixedRandom = 0;
int fixedRandom() { return g_fixedRandom; }

// With n = high - low + 1, the rows fit low + (r * n / 32766) % n. For 1 to 6, r = 16383 gives 3
// and so 4; r = 32766 gives 6, which the remainder brings back to 0 and so 1. Over the full int
// range, r = 32767 gives 65538, then 2, and so -32766. A reversed range gives its first bound.
TEST(QslRandomNumbers, MapsTheGeneratorOntoTheRange)
{
    QslSandbox sandbox;
    const QslRandomSource previous = SetQslRandomSource(fixedRandom);
    const struct
    {
        int r;
        const char* text;
        uint32_t expected;
    } rows[] = {{0, "(random 1 6)", 1},      {32765, "(random 1 6)", 6},     {32766, "(random 1 6)", 1},
                {32767, "(random 1 6)", 1},  {16383, "(random 1 6)", 4},     {100, "(random 5 4)", 5},
                {32767, "(random -32768 32767)", static_cast<uint32_t>(-32766)}};
    for (const auto& row : rows)
    {
        g_fixedRandom = row.r;
        const QslValue value = sandbox.Eval(row.text);
        EXPECT_EQ(Int, value.type);
        EXPECT_EQ(row.expected, value.payload) << row.text << " r=" << row.r;
    }
    // The bounds themselves must fit in 16 signed bits; 32768 is one too many.
    EXPECT_EQ(14, sandbox.ErrorOf("(random 0 32768)"));
    // The source is shared by the whole program, so the previous one must be put back for later
    // tests.
    SetQslRandomSource(previous);
}

TEST(QslControlForms, IfWhileSwitchDo)
{
    QslSandbox sandbox;
    sandbox.Eval("(int i 0)");
    sandbox.Eval("(int sum 0)");
    // i is stepped before it is added, so the sum is 1 + 2 + 3 + 4 + 5 = 15.
    sandbox.Eval("(while (< i 5) (do (++ i) (+= sum i)))");
    EXPECT_EQ(15u, sandbox.Eval("sum").payload);
    EXPECT_EQ(7u, sandbox.Eval("(if 1 7 8)").payload);
    EXPECT_EQ(8u, sandbox.Eval("(if 0 7 8)").payload);
    EXPECT_EQ(Nil, sandbox.Eval("(if 0 7)").type);
    // After the selector come pairs of value and body. A value left over at the end, here the 3,
    // is accepted.
    EXPECT_EQ(20u, sandbox.Eval("(switch 2 1 10 2 20 3)").payload);
    // No value matches, so the result is Nil and the body must not run, as the beep count shows.
    EXPECT_EQ(Nil, sandbox.Eval("(switch 5 1 (beep))").type);
    EXPECT_EQ(0, sandbox.host.beeps);
    EXPECT_EQ(Nil, sandbox.Eval("(do)").type);
    EXPECT_EQ(3u, sandbox.Eval("(do 1 2 3)").payload);
}

TEST(QslControlForms, RefusedForms)
{
    QslSandbox sandbox;
    // A condition is checked for range and not just for being nonzero, so 70000 is an error and
    // does not count as true.
    EXPECT_EQ(14, sandbox.ErrorOf("(if 70000 (beep))"));
    EXPECT_EQ(3, sandbox.ErrorOf("(if 1)"));
    EXPECT_EQ(3, sandbox.ErrorOf("(if)"));
    EXPECT_EQ(3, sandbox.ErrorOf("(if 1 2 3 4)"));
    EXPECT_EQ(3, sandbox.ErrorOf("(switch)"));
    EXPECT_EQ(3, sandbox.ErrorOf("(while 1)"));
    EXPECT_EQ(3, sandbox.ErrorOf("(beep 1)"));
    EXPECT_EQ("beep", sandbox.lastDetail);
}

// If the condition were evaluated before the count was checked, the host would have beeped.
TEST(QslControlForms, CountIsCheckedBeforeAnyArgumentIsEvaluated)
{
    QslSandbox sandbox;
    EXPECT_EQ(3, sandbox.ErrorOf("(while (beep) (beep) (beep))"));
    EXPECT_EQ(0, sandbox.host.beeps);
}

} // namespace
