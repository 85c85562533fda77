// Resource strings: CString's loading, the cached LoadStringPtr and the
// separated lists of LoadStringList, over the test program's string table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "util/strings/ResourceStrings.h"
#include "util/strings/String.h"
#include "util/tests/StringTestResourceIds.h"

namespace {

// Loads strings from the test program's own string table through CString, LoadStringPtr and
// LoadStringList and compares them with texts written out here. The text below rebuilds the
// 300-character resource, and the tests of long strings compare its first 255 characters with what
// was loaded. The list tests run from a table: each row is one LoadStringList call into a guarded
// buffer, which itemsOf then splits back into items. No test depends on another having run first.
const std::string k300Chars = [] {
    std::string s;
    for (int i = 0; i < 30; ++i)
        s += "0123456789";
    return s;
}();

HINSTANCE testModule()
{
    // A null name gives the handle of the running executable, so the string table must be linked
    // into the test program itself. The handle is not counted and must not be freed.
    return ::GetModuleHandleA(nullptr);
}

TEST(StringResourceTest, LoadStringAReplacesTheTextOrKeepsIt)
{
    CString s("old");
    EXPECT_EQ(0, s.LoadStringA(testModule(), IDS_TEST_MISSING));
    EXPECT_STREQ("old", s);
    EXPECT_EQ(1, s.LoadStringA(testModule(), IDS_TEST_HELLO));
    EXPECT_STREQ("Hello", s);
    // A cut string still counts as loaded: the result is 1, and the text ends after 25 full runs
    // of ten digits plus "01234".
    EXPECT_EQ(1, s.LoadStringA(testModule(), IDS_TEST_300_CHARS));
    EXPECT_EQ(k300Chars.substr(0, 255), std::string(s));
}

TEST(StringResourceTest, ResourceConstructor)
{
    EXPECT_STREQ("Hello", CString(testModule(), IDS_TEST_HELLO));
    // A constructor has no result to report failure with, so a missing string shows only as an
    // empty object.
    CString missing(testModule(), IDS_TEST_MISSING);
    EXPECT_EQ(1, missing.IsEmpty());
    EXPECT_EQ(k300Chars.substr(0, 255), std::string(CString(testModule(), IDS_TEST_300_CHARS)));
}

TEST(StringResourceTest, LoadStringPtrCachesEachString)
{
    const char* first = LoadStringPtr(testModule(), IDS_TEST_HELLO);
    const char* second = LoadStringPtr(testModule(), IDS_TEST_HELLO);
    EXPECT_STREQ("Hello", first);
    // Compares the two addresses, not the texts: the second call must hand out the same stored
    // copy.
    EXPECT_EQ(first, second);
}

TEST(StringResourceTest, LoadStringPtrGivesEmptyTextForMissingStrings)
{
    const char* missing = LoadStringPtr(testModule(), IDS_TEST_MISSING);
    ASSERT_NE(nullptr, missing);
    EXPECT_STREQ("", missing);
    // Not cached: asking again still answers "".
    EXPECT_STREQ("", LoadStringPtr(testModule(), IDS_TEST_MISSING));
}

TEST(StringResourceTest, LoadStringPtrCutsLongStringsTo255Characters)
{
    const char* text = LoadStringPtr(testModule(), IDS_TEST_300_CHARS);
    EXPECT_EQ(k300Chars.substr(0, 255), std::string(text));
}

// One LoadStringList call: size is the capacity the function is told. An empty expectedItems means
// that only the result and the guard bytes are checked.
struct ListCase
{
    const char* name;
    int id;
    int size;
    BOOL expectedResult;
    std::vector<std::string> expectedItems;
};

// The items of a list up to its empty item, within size characters.
std::vector<std::string> itemsOf(const char* buffer, int size)
{
    std::vector<std::string> items;
    int i = 0;
    // For "Wave", NUL, "*.wav", NUL, NUL and size 12, i goes 0, 5, 11 and stops at the final NUL.
    // An item without a terminator is cut at size, which moves i past size and ends the loop.
    while (i < size && buffer[i] != '\0') {
        const size_t length = strnlen(buffer + i, static_cast<size_t>(size - i));
        items.emplace_back(buffer + i, length);
        i += static_cast<int>(length) + 1;
    }
    return items;
}

// Two or four items give 1. Three items give 0 although all three are still expected in the
// buffer.
const ListCase kListCases[] = {
    { "description and pattern", IDS_TEST_LIST_PAIR, 64, 1, { "Wave", "*.wav" } },
    { "two pairs", IDS_TEST_LIST_FOUR, 64, 1, { "Text", "*.txt", "All", "*.*" } },
    { "three items", IDS_TEST_LIST_THREE, 64, 0, { "A", "B", "C" } },
    { "two items ending with a separator", IDS_TEST_LIST_TRAIL, 64, 1, { "Songs", "*.wrk" } },
    // "Wave^*.wav" is 10 characters: 12 hold it, its terminator and the
    // final NUL; 11 leave no room for the final NUL.
    { "final NUL just fits", IDS_TEST_LIST_PAIR, 12, 1, { "Wave", "*.wav" } },
    { "final NUL does not fit", IDS_TEST_LIST_PAIR, 11, 0, {} },
};

TEST(StringResourceTest, LoadStringList)
{
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        // Eight bytes more than the function is told about serve as a guard. The 'X' filling also
        // makes a missing terminator visible as extra characters in an item.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 8, 'X');
        EXPECT_EQ(c.expectedResult, LoadStringList(testModule(), c.id, buffer.data(), c.size));
        // Nothing is written beyond size.
        for (size_t i = static_cast<size_t>(c.size); i < buffer.size(); ++i)
            EXPECT_EQ('X', buffer[i]);
        if (!c.expectedItems.empty()) {
            EXPECT_EQ(c.expectedItems, itemsOf(buffer.data(), c.size));
        }
    }
}

TEST(StringResourceTest, LoadStringListRefusesMissingStringsAndEmptyBuffers)
{
    char buffer[16] = "untouched";
    EXPECT_EQ(0, LoadStringList(testModule(), IDS_TEST_MISSING, buffer, sizeof buffer));
    // This call and the next use an id that loads elsewhere, so only the zero size or the null
    // buffer can cause the refusal.
    EXPECT_EQ(0, LoadStringList(testModule(), IDS_TEST_LIST_PAIR, buffer, 0));
    EXPECT_EQ(0, LoadStringList(testModule(), IDS_TEST_LIST_PAIR, nullptr, 16));
}

} // namespace
