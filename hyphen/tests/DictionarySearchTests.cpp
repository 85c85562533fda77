// The search over one letter's text, on texts made here: every probe stays
// inside the stated size, whatever the text holds.
#include "hyphen/DictionarySearch.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using hyphen::CompareFolded;
using hyphen::FindHyphenated;
using hyphen::LookupBuffers;

namespace {

// The text in a heap block of exactly its size, so a read past it is a
// fault under a checker.
struct Text {
    explicit Text(const std::string& s) : bytes(s.begin(), s.end()) {}
    Text(const char* s, std::size_t n) : bytes(s, s + n) {}
    const unsigned char* data() const { return bytes.empty() ? nullptr : bytes.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes.size()); }
    std::vector<unsigned char> bytes;
};

std::string Find(const Text& text, const char* word)
{
    LookupBuffers buffers;
    return FindHyphenated(text.data(), text.size(), word, buffers) ? std::string(buffers.hyphenated) : "<none>";
}

} // namespace

TEST(CompareFolded, FoldsOnlyAsciiCapitalsAndComparesUnsigned)
{
    EXPECT_EQ(CompareFolded("Apple", "aPPLE"), 0);
    EXPECT_LT(CompareFolded("app", "apple"), 0);
    EXPECT_GT(CompareFolded("b", "A"), 0);
    // '[' (0x5B) lies between the capitals and the small letters.
    EXPECT_LT(CompareFolded("[", "z"), 0);
    EXPECT_GT(CompareFolded("\xE9", "z"), 0);
}

TEST(DictionarySearch, FindsEveryLineOfASortedText)
{
    const Text text("-a\nal-le-lu-jah\nap-py\nello\ny-phen-a-tion\nzzz-zy\n");
    const struct {
        const char* word;
        const char* found;
    } cases[] = {
        {"ha", "h-a"},           {"Hallelujah", "Hal-le-lu-jah"}, {"happy", "hap-py"},
        {"hello", "hello"},      {"hyphenation", "hy-phen-a-tion"}, {"hzzzzy", "hzzz-zy"},
        {"h", "<none>"},         {"hb", "<none>"},                   {"hzzzzzz", "<none>"},
        {"h\xFF", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(text, c.word), c.found) << c.word;
}

TEST(DictionarySearch, DamagedTextsAreSearchedWithinTheirSize)
{
    // No final LF, zero bytes, empty lines, only LFs, one byte.
    EXPECT_EQ(Find(Text("ap-py\nel-lo"), "hello"), "hel-lo");
    EXPECT_EQ(Find(Text("ap-py\0el-lo\n", 12), "happy"), "hap-py");
    EXPECT_EQ(Find(Text("\n\n\nap-py\n\n"), "happy"), "hap-py");
    EXPECT_EQ(Find(Text("\n\n\n\n"), "happy"), "<none>");
    EXPECT_EQ(Find(Text("a"), "ha"), "ha");
    EXPECT_EQ(Find(Text(""), "ha"), "<none>");
    // Out of order: a miss, never a fault.
    EXPECT_EQ(Find(Text("zz\naa\nmm\n"), "hbb"), "<none>");
}

TEST(DictionarySearch, LinesLongerThanTheBuffersAreCutAndMatchNothing)
{
    const std::string longLine(300, 'o');
    const Text text("amb\n" + longLine + "\nynx\n");
    EXPECT_EQ(Find(text, "lamb"), "lamb");
    EXPECT_EQ(Find(text, "lynx"), "lynx");
    // The part that fits the buffers is not the entry.
    const std::string cut = "l" + std::string(hyphen::kLineBufferSize - 2, 'o');
    EXPECT_EQ(Find(text, cut.c_str()), "<none>");
    const std::string whole = "l" + longLine;
    EXPECT_EQ(Find(text, whole.c_str()), "<none>");
}
