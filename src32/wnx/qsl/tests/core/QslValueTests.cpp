// Literals, conversions, the promotion of operands and the name hash.
#include <gtest/gtest.h>

#include "src32/wnx/qsl/core/QslScope.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

// The payload is compared as raw 32 bits, so a negative value is written in two's complement: -5
// is 0xFFFFFFFB.
struct LiteralCase
{
    const char* text;
    QslType type;
    uint32_t payload;
};

class QslLiterals : public ::testing::TestWithParam<LiteralCase>
{
};

TEST_P(QslLiterals, TypeAndValueFollowSizeAndSign)
{
    QslSandbox sandbox;
    const QslValue value = sandbox.Eval(GetParam().text);
    EXPECT_EQ(GetParam().type, value.type);
    EXPECT_EQ(GetParam().payload, value.payload);
}

// Without a sign, a value up to 65535 is a Word and a larger one a Dword; a minus sign gives a
// Long unless the value is zero, which is an Int. Decimal reading stops at the first other
// character, so "12abc" is 12. 4294967297 is 2^32 + 1 and wraps to 1, and the type follows the
// wrapped value.
INSTANTIATE_TEST_SUITE_P(Table, QslLiterals,
                         ::testing::Values(LiteralCase{"65535", Word, 65535}, LiteralCase{"65536", Dword, 65536},
                                           LiteralCase{"0xFFFF", Word, 65535}, LiteralCase{"0x10000", Dword, 65536},
                                           LiteralCase{"-1", Long, 0xFFFFFFFFu}, LiteralCase{"-", Int, 0},
                                           LiteralCase{"'A'", Int, 65}, LiteralCase{"-0", Int, 0},
                                           LiteralCase{"-5", Long, 0xFFFFFFFBu}, LiteralCase{"70000", Dword, 70000},
                                           LiteralCase{"0Xff", Word, 255}, LiteralCase{"12abc", Word, 12},
                                           LiteralCase{"4294967297", Word, 1}));

TEST(QslLiteralText, StringLiteralEndsAtTheSecondQuote)
{
    QslSandbox sandbox;
    const QslValue value = sandbox.Eval("\"ab\"cd");
    ASSERT_EQ(String, value.type);
    EXPECT_STREQ("ab", value.text);
}

// A bad hexadecimal digit is an error, although letters after a decimal number are not. The long
// hexadecimal text is refused even though its value would be just 1. One sandbox serves the whole
// loop, so each error must leave it usable.
TEST(QslLiteralText, MalformedLiteralsAreSyntaxErrors)
{
    QslSandbox sandbox;
    for (const char* text : {"\"open", "0x12G", "0x00000000000000000001", "123456789012345678901", "abc", "'A"})
    {
        EXPECT_EQ(1, sandbox.ErrorOf(text)) << text;
        EXPECT_EQ(text, sandbox.lastDetail);
    }
}

// The literal 5 would be a Word of 5, so both the type and the payload show that the variable was
// found.
TEST(QslLookup, ANameIsLookedUpBeforeItIsReadAsALiteral)
{
    QslSandbox sandbox;
    sandbox.Eval("(int 5 7)");
    const QslValue value = sandbox.Eval("5");
    EXPECT_EQ(Int, value.type);
    EXPECT_EQ(7u, value.payload);
}

struct PromotionCase
{
    QslType left;
    QslType right;
    QslType result;
};

class QslPromotion : public ::testing::TestWithParam<PromotionCase>
{
};

// The operands are converted in place and must end with one common type. QslResultType has to name
// that same type from the two types alone.
TEST_P(QslPromotion, ResultTypeFollowsTheLeftOperand)
{
    QslSandbox sandbox;
    QslValue left = QslValue::Number(GetParam().left, 1);
    QslValue right = QslValue::Number(GetParam().right, 2);
    PromoteQslOperands(left, right);
    EXPECT_EQ(GetParam().result, left.type);
    EXPECT_EQ(GetParam().result, right.type);
    EXPECT_EQ(GetParam().result, QslResultType(GetParam().left, GetParam().right));
}

// The matrix holds all sixteen pairs. A Long or Dword wins over an Int or Word on either side; the
// left operand decides only between types of the same rank, so Int with Word gives Int, and Word
// with Int gives Word.
INSTANTIATE_TEST_SUITE_P(
    Matrix, QslPromotion,
    ::testing::Values(PromotionCase{Int, Int, Int}, PromotionCase{Int, Word, Int}, PromotionCase{Int, Long, Long},
                      PromotionCase{Int, Dword, Dword}, PromotionCase{Word, Int, Word}, PromotionCase{Word, Word, Word},
                      PromotionCase{Word, Long, Long}, PromotionCase{Word, Dword, Dword},
                      PromotionCase{Long, Int, Long}, PromotionCase{Long, Word, Long}, PromotionCase{Long, Long, Long},
                      PromotionCase{Long, Dword, Long}, PromotionCase{Dword, Int, Dword},
                      PromotionCase{Dword, Word, Dword}, PromotionCase{Dword, Long, Dword},
                      PromotionCase{Dword, Dword, Dword}));

TEST(QslPromotionValues, IntLeftWordRightGivesIntAndTheOtherOrderAWord)
{
    QslSandbox sandbox;
    // (- 0 1): a word 0 and a word 1 wrap to 65535; an int left keeps the sign.
    sandbox.Eval("(int i -1)");
    // The literal 0 is a Word, so the Int on the left decides and -1 survives in full.
    const QslValue intLeft = sandbox.Eval("(+ i 0)");
    EXPECT_EQ(Int, intLeft.type);
    EXPECT_EQ(0xFFFFFFFFu, intLeft.payload);
    // Here the Word on the left decides, and -1 is cut to its low sixteen bits, 65535.
    const QslValue wordLeft = sandbox.Eval("(+ 0 i)");
    EXPECT_EQ(Word, wordLeft.type);
    EXPECT_EQ(65535u, wordLeft.payload);
}

TEST(QslPromotionValues, NonNumbersDoNotMatch)
{
    QslSandbox sandbox;
    EXPECT_EQ(10, sandbox.ErrorOf("(+ \"a\" 1)"));
    EXPECT_EQ(10, sandbox.ErrorOf("(< 1 NIL)"));
    // The left 0 would already settle a short-circuit "and", but the NIL from (beep) still raises
    // the type error, so the right operand counts too.
    EXPECT_EQ(10, sandbox.ErrorOf("(&& 0 (beep))"));
}

// 70000 less 65536 leaves 4464. A Word of 65535 stays 65535 as an Int and is not sign-extended to
// -1. An empty value cannot be converted, which the return value reports.
TEST(QslConversion, WordsKeepTheLowSixteenBits)
{
    QslValue value = QslValue::Number(Dword, 70000);
    ASSERT_TRUE(ConvertQslValue(value, Word));
    EXPECT_EQ(4464u, value.payload);
    value = QslValue::Number(Word, 65535);
    ASSERT_TRUE(ConvertQslValue(value, Int));
    EXPECT_EQ(65535u, value.payload);
    QslValue nil = QslValue::Empty();
    EXPECT_FALSE(ConvertQslValue(nil, Int));
}

struct HashCase
{
    const char* name;
    int bucket;
};

class QslHash : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(QslHash, BucketOfName)
{
    EXPECT_EQ(GetParam().bucket, HashQslName(GetParam().name));
}

// "Event.Time" and "Note.Key" share bucket 5, so a bucket alone does not identify a name. The
// empty name is valid input and lands in bucket 0.
INSTANTIATE_TEST_SUITE_P(Table, QslHash,
                         ::testing::Values(HashCase{"x", 57}, HashCase{"Now", 0}, HashCase{"From", 60},
                                           HashCase{"End", 54}, HashCase{"Event.Time", 5}, HashCase{"Note.Key", 5},
                                           HashCase{"", 0}));

// Where plain char is signed, bytes from 0x80 up are negative, and a hash that adds them
// unconverted could give an index below zero. The bucket must stay within 0 to 63, and a lookup
// must reach the variable just declared.
TEST(QslHashHighBytes, NamesOfHighBytesStayInTheTableAndAreFound)
{
    QslSandbox sandbox;
    const char names[][4] = {"\xff", "\x80\x80", "\xc3\xa9x", "\xff\xff\xff"};
    for (const char* name : names)
    {
        const int bucket = HashQslName(name);
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, 64);
        DeclareQslVariable(sandbox.scope, name, Int, QslValue::OfInt(3), false);
        ASSERT_NE(nullptr, FindQslVariable(sandbox.scope, name, true));
    }
}

} // namespace
