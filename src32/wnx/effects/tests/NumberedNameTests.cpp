// Labels "number = name" of the instrument and name trees, as a table.
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/effects/instruments/NumberedName.h"

namespace {

// Runs ParseNumberedName over a table of labels, each with the bounds for its number and the
// result expected. The rows sit in pairs around the limits: with a maximum of 16383, the label
// 16383 parses and 16384 does not. An asterisk gives -1 and so needs a minimum that admits it.
struct NumberedNameRow
{
    const char* text;
    int minimum, maximum;
    bool parses;
    int number;
    const char* name;
};

const NumberedNameRow kRows[] = {
    {"5 = Piano", -1, 127, true, 5, "Piano"},
    {"* = Default", -1, 127, true, -1, "Default"},
    {"*=Default", -1, 16383, true, -1, "Default"},
    {"* = Default", 0, 127, false, 0, ""},            // no asterisk without -1
    {"0 = General MIDI", -1, 16383, true, 0, "General MIDI"},
    {"16383 = Last Bank", -1, 16383, true, 16383, "Last Bank"},
    {"16384 = Too Far", -1, 16383, false, 0, ""},
    {"127 = Gunshot", -1, 127, true, 127, "Gunshot"},
    {"128 = Too Far", -1, 127, false, 0, ""},
    {"12abc = Name", -1, 127, true, 12, "Name"},       // leading digits only
    {"3 = a = b", -1, 127, true, 3, "a = b"},          // the first equals sign splits
    {"  \t5 = Piano", -1, 127, false, 0, ""},          // must start with a digit
    {"Piano = 5", -1, 127, false, 0, ""},
    {"5 Piano", -1, 127, false, 0, ""},                // no equals sign
    {"7 =   Strings \t ", 0, 127, true, 7, "Strings"},
    {"9 =", 0, 127, true, 9, ""},
    {"99999999999999999999 = Huge", -1, 16383, false, 0, ""},
    {"", -1, 127, false, 0, ""},
};

} // namespace

TEST(ParseNumberedNameTest, RowsOfTheTable)
{
    for (const NumberedNameRow& row : kRows)
    {
        // The parser takes a writable char pointer, so each row is parsed in a copy and not in the
        // literal. The copy must live until the name has been compared.
        std::string text = row.text;
        int number = -99;
        char* name = nullptr;
        const bool parsed = ParseNumberedName(&text[0], &number, &name, row.minimum, row.maximum);
        EXPECT_EQ(row.parses, parsed) << '"' << row.text << '"';
        // The 0 and the empty name in rows that do not parse are fillers and are not compared.
        if (parsed && row.parses)
        {
            EXPECT_EQ(row.number, number) << row.text;
            EXPECT_STREQ(row.name, name) << row.text;
        }
    }
}
