// The text widget's template, the command binding table and the
// assignment dialog's numbers, by tables.
#include <gtest/gtest.h>

#include "src32/wnx/panels/bindings/CommandBinding.h"
#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"

namespace {

// Checks three functions against fixed rows, with no window, song or file set up: the text
// widget's label formatter, the lookup from stored index to command id together with its executor,
// and the assignment dialog's number parser. The two parameterized suites take their rows from the
// case structs, while the command tests list theirs in place.
struct TextCase
{
    const char* label;
    bool formula;
    int value;
    const char* shown;
};

class TextWidgetFormat : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TextWidgetFormat, TheLabelIsATemplateOfOneIntegerAtMost)
{
    const TextCase& c = GetParam();
    char out[256];
    FormatTextWidget(c.label, c.formula, c.value, out, sizeof out);
    EXPECT_STREQ(c.shown, out);
}

// A label acts as a format only with formula set and a single integer conversion in it. "%s here"
// and "%d of %d" therefore come back unchanged, "100%% at %ld" with 7 gives "100% at 7", and an
// empty label shows the bare number.
INSTANTIATE_TEST_SUITE_P(Labels, TextWidgetFormat,
                         ::testing::Values(TextCase{"Level %d dB", true, -6, "Level -6 dB"},
                                           TextCase{"", true, -6, "-6"},
                                           TextCase{"Level %d dB", false, -6, "Level %d dB"},
                                           TextCase{"%s here", true, 1, "%s here"},
                                           TextCase{"%d of %d", true, 1, "%d of %d"},
                                           TextCase{"100%% at %ld", true, 7, "100% at 7"}));

TEST(CommandBindingTable, StoredIndexesKeepTheirCommands)
{
    EXPECT_EQ(-1, CommandBindingId(0));
    EXPECT_EQ(102, CommandBindingId(1));
    EXPECT_EQ(157, CommandBindingId(22));
    EXPECT_EQ(-1, CommandBindingId(24));
    EXPECT_EQ(-1, CommandBindingId(25));
    EXPECT_EQ(-1, CommandBindingId(77));
    EXPECT_EQ(1, CommandBindingId(114));
    EXPECT_EQ(6, CommandBindingId(115));
    EXPECT_EQ(7, CommandBindingId(116));
    EXPECT_EQ(2, CommandBindingId(117));
    EXPECT_EQ(-1, CommandBindingId(122));
    EXPECT_EQ(324, CommandBindingId(154));
    EXPECT_EQ(123, CommandBindingId(159));
    EXPECT_EQ(-1, CommandBindingId(160));
}

TEST(CommandBindingTable, WordsWithoutACommandBindNothing)
{
    // 0xFFFF and 0xFFFD are kinds that carry an atom in their high half; here that half is zero,
    // so they name nothing.
    for (uint32_t word : {0u, 24u, 25u, 77u, 122u, 0xFFFFu, 0xFFFEu, 0xFFFDu, 0x1234u})
        EXPECT_EQ(0, ExecuteCommandBinding(nullptr, word)) << word;
}

struct NumberCase
{
    const char* text;
    int ok;
    int number;
};

class AssignNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(AssignNumber, BlanksASignAndDigitsOnly)
{
    int number = -99;
    EXPECT_EQ(GetParam().ok, ParseAssignNumber(GetParam().text, &number));
    // The number is compared only after a successful parse, so a row with ok 0 says nothing about
    // what is left in it. Empty text succeeds and gives 0.
    if (GetParam().ok)
    {
        EXPECT_EQ(GetParam().number, number);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, AssignNumber,
                         ::testing::Values(NumberCase{" +12 ", 1, 12}, NumberCase{"12a", 0, 0}, NumberCase{"", 1, 0},
                                           NumberCase{"\t- 3\r\n", 1, -3}, NumberCase{"1 2", 0, 0},
                                           NumberCase{"99999999999", 0, 0}));

} // namespace
