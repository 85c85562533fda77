/*
 * Checks how KeyMapList turns number lists into key entries, finds an entry by key and writes the
 * lists back as text. Successive ParseKeyList calls append to one sequence, and its order decides
 * which entry a lookup returns. Fixed lists are read as pairs of key and note, while the other
 * kinds number their keys from 0 by position. A probe passed to the constructor tells which keys
 * are down when entries are made.
 */
#include "src32/kscape/logic/KeyMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include <vector>

using namespace kscape;

namespace {

struct Bound {
    int key;
    int value;
};

struct ParseCase {
    const char* name;
    KeyKind kind;
    const char* text;
    std::vector<Bound> expected;
};

// googletest calls this to show a failing case by name instead of by its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseKeyListTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyListTest, BindsTheKeysBeforeTheFirstBadCharacter)
{
    const ParseCase& c = GetParam();
    KeyMapList list;
    list.ParseKeyList(c.kind, c.text);
    ASSERT_EQ(list.Entries().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const CKeyMapEntry& entry = list.Entries()[i];
        EXPECT_EQ(entry.kind, c.kind) << i;
        EXPECT_EQ(entry.key, c.expected[i].key) << i;
        EXPECT_EQ(entry.value, c.expected[i].value) << i;
        // Only special keys start with repeats set.
        EXPECT_EQ(entry.repeats, c.kind == kSpecialKey ? 1 : 0) << i;
        EXPECT_EQ(entry.pressed, 0) << i;
        EXPECT_EQ(entry.note, -1) << i;
    }
}

// A number that runs into a letter is dropped with all that follows, so "90 83x 88" binds 90
// alone.
INSTANTIATE_TEST_SUITE_P(
    Lists, ParseKeyListTest,
    ::testing::Values(
        ParseCase{"FixedPairs", kFixedKey, "65 60 66 61", {{65, 60}, {66, 61}}},
        ParseCase{"FixedOddCountEndsOnNoteZero", kFixedKey, "65 60 66", {{65, 60}, {66, 0}}},
        ParseCase{"RegisterLetterMidList", kRegister1Key, "81 50 W 87 51", {{81, 0}, {50, 1}}},
        ParseCase{"DigitsRunIntoALetter", kRegister2Key, "90 83x 88", {{90, 0}}},
        ParseCase{"TrailingBlanksMakeNoEntry", kRegister2Key, "90 83   ", {{90, 0}, {83, 1}}},
        ParseCase{"LeadingAndDoubleBlanks", kSpecialKey, "  20  16 17", {{20, 0}, {16, 1}, {17, 2}}},
        ParseCase{"Empty", kFixedKey, "", {}},
        ParseCase{"OnlyBlanks", kRegister1Key, "    ", {}},
        // Ten digits stop at the int range: no key of the keyboard, where
        // wrapping around would bind A (65) to the note.
        ParseCase{"TenDigitsStopAtTheIntRange", kFixedKey, "4294967361 60", {{INT_MAX, 60}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(KeyMapList, SpecialPositionsTwelveAndThirteenAreTheWheelKeys)
{
    KeyMapList list;
    EXPECT_EQ(list.WheelDownKey(), 46);
    EXPECT_EQ(list.WheelUpKey(), 45);
    // Counting from 0, 90 and 91 stand at positions 12 and 13; until a list sets them, 46 and 45
    // answer.
    list.ParseKeyList(kSpecialKey, "20 16 17 37 39 40 38 34 33 32 109 107 90 91 35 36");
    EXPECT_EQ(list.WheelDownKey(), 90);
    EXPECT_EQ(list.WheelUpKey(), 91);
}

TEST(KeyMapList, AKeyBoundTwiceActsThroughItsFirstEntry)
{
    KeyMapList list;
    list.ParseKeyList(kFixedKey, "65 60 66 61");
    // 65 is bound again at position 1, but its fixed entry was parsed earlier and wins.
    list.ParseKeyList(kRegister1Key, "81 65");
    CKeyMapEntry* entry = list.Find(65);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, kFixedKey);
    EXPECT_EQ(entry->value, 60);
    EXPECT_EQ(list.Find(1), nullptr);
}

bool QAndFixedAHeld(int key)
{
    return key == 81 || key == 65;
}

TEST(KeyMapList, KeysHeldWhileLoadingArePressedAndOnlyFixedKeysKnowTheirNote)
{
    KeyMapList list(&QAndFixedAHeld);
    list.ParseKeyList(kFixedKey, "65 60");
    list.ParseKeyList(kRegister1Key, "81 50");
    const auto& entries = list.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].pressed, 1);
    // A fixed key's value is its note, so 65 can start with 60; the entry for 81 holds only a
    // position and keeps -1.
    EXPECT_EQ(entries[0].note, 60);
    EXPECT_EQ(entries[1].pressed, 1);
    EXPECT_EQ(entries[1].note, -1);
    EXPECT_EQ(entries[2].pressed, 0);
}

TEST(KeyMapList, FormattedListsReadBackToTheSameEntries)
{
    KeyMapList list;
    list.ParseKeyList(kFixedKey, "65 60 66 61");
    list.ParseKeyList(kRegister1Key, "81 50 87");
    list.ParseKeyList(kSpecialKey, "20 16");
    // A blank follows each number, the last included.
    EXPECT_EQ(list.FormatKeyList(kFixedKey), "65 60 66 61 ");
    EXPECT_EQ(list.FormatKeyList(kRegister1Key), "81 50 87 ");
    EXPECT_EQ(list.FormatKeyList(kRegister2Key), "");
    EXPECT_EQ(list.FormatKeyList(kSpecialKey), "20 16 ");

    // The kinds are parsed in the order that built the first list, because entries are compared
    // index by index.
    KeyMapList again;
    for (KeyKind kind : {kFixedKey, kRegister1Key, kRegister2Key, kSpecialKey})
        again.ParseKeyList(kind, list.FormatKeyList(kind).c_str());
    ASSERT_EQ(again.Entries().size(), list.Entries().size());
    for (size_t i = 0; i < list.Entries().size(); ++i) {
        EXPECT_EQ(again.Entries()[i].kind, list.Entries()[i].kind);
        EXPECT_EQ(again.Entries()[i].key, list.Entries()[i].key);
        EXPECT_EQ(again.Entries()[i].value, list.Entries()[i].value);
    }
}

} // namespace
