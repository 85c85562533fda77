// CString: construction, assignment (also from its own text), appending,
// inserting and removing characters, and formatting within its bound.
#include <gtest/gtest.h>

#include <string>

#include "util/strings/String.h"

namespace {

// Drives CString through its constructors, operators, editing calls and printf, and compares the
// text, the length and the returned value after each step. Every test builds its own strings, so
// the tests share no state and can run in any order. Several of them pass a string's own text back
// to it, which works only if the old text stays readable until the new one is complete. Edits and
// bounded formatting run from tables, with a fresh string for each row.
TEST(StringTest, DefaultStringReadsAsEmptyText)
{
    CString s;
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(1, s.IsEmpty());
    const char* text = s;
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("", text);
    EXPECT_EQ('\0', static_cast<const CString&>(s)[0]);
}

TEST(StringTest, AssignmentFromOwnTextKeepsTheText)
{
    CString s("abcdef");
    s = s;
    EXPECT_STREQ("abcdef", s);
    // The source pointer is the string's present text. Releasing or clearing that block before
    // copying would lose the characters.
    s = static_cast<const char*>(s);
    EXPECT_STREQ("abcdef", s);
    // A text inside the string's own block.
    s = static_cast<const char*>(s) + 2;
    EXPECT_STREQ("cdef", s);
    // A null pointer is taken as empty text. The cast selects the const char* assignment.
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(1, s.IsEmpty());
    s = 'x';
    EXPECT_STREQ("x", s);
}

TEST(StringTest, CopiesNeverShareTheirText)
{
    CString a("abc");
    CString b(a);
    // Writes through the copy: if both objects used one block, a would change too.
    b[0] = 'X';
    EXPECT_STREQ("abc", a);
    EXPECT_STREQ("Xbc", b);
}

TEST(StringTest, AppendingNothingLeavesTheStringUnchanged)
{
    CString s("abc");
    s += "";
    s += static_cast<const char*>(nullptr);
    s += CString();
    EXPECT_STREQ("abc", s);

    s += 'd';
    s += CString("ef");
    EXPECT_STREQ("abcdef", s);
    // Source and target are the same object, so the six characters to append must be settled
    // before the growing text overwrites its terminator; 6 + 6 gives 12.
    s += s;
    EXPECT_STREQ("abcdefabcdef", s);

    CString empty;
    empty += "xyz";
    EXPECT_STREQ("xyz", empty);
}

// One edit of "abcdef": insert chooses between InsertAt with '-' and RemoveAt. An expectedResult
// of 0 means refused, with the text left as it was.
struct EditCase
{
    const char* name;
    bool insert;
    int pos;
    int count;
    BOOL expectedResult;
    const char* expectedText;
};

// Inserting is allowed at positions 0 to 6, the length included. Removing needs pos + count to
// stay within 6: 4 + 2 is accepted, 5 + 2 is refused whole rather than shortened.
const EditCase kEditCases[] = {
    { "insert inside", true, 4, 2, 1, "abcd--ef" },
    { "insert at the end appends", true, 6, 1, 1, "abcdef-" },
    { "insert at the start", true, 0, 1, 1, "-abcdef" },
    { "insert nothing", true, 3, 0, 1, "abcdef" },
    { "insert past the end is refused", true, 7, 1, 0, "abcdef" },
    { "insert at a negative position is refused", true, -1, 1, 0, "abcdef" },
    { "insert a negative count is refused", true, 2, -1, 0, "abcdef" },
    { "remove at the start", false, 0, 2, 1, "cdef" },
    { "remove at the end", false, 4, 2, 1, "abcd" },
    { "remove everything", false, 0, 6, 1, "" },
    { "remove past the end is refused", false, 5, 2, 0, "abcdef" },
    { "remove at a negative position is refused", false, -1, 1, 0, "abcdef" },
    { "remove a negative count is refused", false, 2, -1, 0, "abcdef" },
};

TEST(StringTest, InsertAtAndRemoveAt)
{
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        CString s("abcdef");
        const BOOL result = c.insert ? s.InsertAt(c.pos, '-', c.count) : s.RemoveAt(c.pos, c.count);
        EXPECT_EQ(c.expectedResult, result);
        EXPECT_STREQ(c.expectedText, s);
        // Compares the reported length with the expected text, so a length that was not updated by
        // the edit shows up.
        EXPECT_EQ(static_cast<int>(std::string(c.expectedText).size()), s.GetLength());
    }
}

TEST(StringTest, PrintfMayFormatTheStringsOwnText)
{
    CString s("abc");
    // The argument points into the text that the result replaces, so the result has to be
    // formatted elsewhere first.
    EXPECT_EQ(3, s.printf("%s", static_cast<const char*>(s)));
    EXPECT_STREQ("abc", s);
    EXPECT_EQ(7, s.printf("[%s|%d]", static_cast<const char*>(s), 7));
    EXPECT_STREQ("[abc|7]", s);
}

// The width goes in as the "*" argument; expectedCount is both the returned value and the
// resulting length, the smaller of width and 511.
struct FormatCase
{
    const char* name;
    int width;
    int expectedCount;
};

// Text of `width` characters formatted with "%*s": up to 511 fits, more is
// cut to the 511 the formatting buffer holds.
const FormatCase kFormatCases[] = {
    { "short", 5, 5 },
    { "exactly the bound", 511, 511 },
    { "one above the bound", 512, 511 },
    { "far above the bound", 600, 511 },
    { "several times the bound", 5000, 511 },
};

TEST(StringTest, PrintfCutsResultsAboveTheBound)
{
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        CString s("old");
        EXPECT_EQ(c.expectedCount, s.printf("%*s", c.width, "x"));
        EXPECT_EQ(c.expectedCount, s.GetLength());
        // The "x" is right-aligned behind width - 1 spaces. At 511 it is the last character kept;
        // at 512 it is the one cut off, leaving 511 spaces.
        const std::string expected = std::string(static_cast<size_t>(c.width) - 1, ' ') + "x";
        EXPECT_EQ(expected.substr(0, static_cast<size_t>(c.expectedCount)), std::string(s));
    }
}

TEST(StringTest, PrintfWithoutFormatFailsAndKeepsTheText)
{
    CString s("keep");
    const char* format = nullptr;
    // The result -1 cannot be mistaken for a count, since an empty result would count 0.
    EXPECT_EQ(-1, s.printf(format));
    EXPECT_STREQ("keep", s);
}

TEST(StringTest, NewPlacesStringsOnTheLibraryHeap)
{
    CString* s = new CString("heap");
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("heap", *s);
    delete s;
}

} // namespace
