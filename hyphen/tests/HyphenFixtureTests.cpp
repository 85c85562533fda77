// The entry points over the fixture dictionary (tests/fixture/): codes,
// hits, misses and the damaged letters.
#include "hyphen/tests/HyphenLibrary.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace hyphentest;

namespace {

constexpr char kUntouched = '#';
constexpr int kCanvas = 320;
// What a case expects when nothing may be written.
const char kUnchanged[] = "<unchanged>";

struct WordCase {
    std::string word;
    int outSize;
    int result;
    std::string out;
};

std::string HyphenateOnCanvas(const HyphenLibrary& lib, const WordCase& c, int& result)
{
    std::vector<char> out(kCanvas, kUntouched);
    result = lib.Hyphenate(c.word.c_str(), out.data(), c.outSize);
    // Nothing at or past outSize is ever written.
    for (int i = c.outSize; i < kCanvas; ++i)
        EXPECT_EQ(out[i], kUntouched) << c.word << " byte " << i;
    if (std::all_of(out.begin(), out.end(), [](char ch) { return ch == kUntouched; }))
        return kUnchanged;
    return std::string(out.data(), strnlen(out.data(), c.outSize));
}

std::vector<WordCase> Cases()
{
    const std::string longO = "l" + std::string(126, 'o');
    const std::string longerO = "l" + std::string(200, 'o');
    return {
        // First and last line of H, both cases of the initial.
        {"ha", 128, 5, "h-a"},
        {"Ha", 128, 5, "H-a"},
        {"hzzzzy", 128, 5, "hzzz-zy"},
        {"Hallelujah", 128, 5, "Hal-le-lu-jah"},
        {"HAPPY", 128, 5, "Hap-py"},
        {"hello", 128, 5, "hello"},
        {"hyphenation", 128, 5, "hy-phen-a-tion"},
        {"hyphenation's", 128, 5, "hy-phen-a-tion's"},
        {"hyphenations", 128, 6, "hyphenations"},
        {"hallelujahhallelujahhallelujahhallelujahhallelujahhallelujah", 128, 6,
         "hallelujahhallelujahhallelujahhallelujahhallelujahhallelujah"},
        // One letter, or a hyphen already there: left alone.
        {"h", 128, 6, kUnchanged},
        {"hap-py", 128, 6, kUnchanged},
        // Not a letter first: copied.
        {"9lives", 128, 6, "9lives"},
        {"'tis", 128, 6, "'tis"},
        // outSize against the word's length, and a form that does not fit.
        {"happy", 5, 4, kUnchanged},
        {"happy", 6, 6, "happy"},
        {"happy", 7, 5, "hap-py"},
        {"testing", 8, 6, "testing"},
        {"testing", 12, 6, "testing"},
        {"testing", 13, 5, "te-s-t-i-n-g"},
        // No resource for Q.
        {"quay", 128, 6, "quay"},
        // Size string 0, or not a number: no hit.
        {"dog", 128, 6, "dog"},
        {"sun", 128, 6, "sun"},
        // Size string above the real size: the resource's own size holds.
        {"ear", 128, 5, "ear"},
        {"eye", 128, 5, "eye"},
        {"ezzz", 128, 6, "ezzz"},
        // Size string below the real size: only the stated bytes count.
        {"maple", 128, 5, "ma-ple"},
        {"moth", 128, 6, "moth"},
        // A line longer than the buffers is cut and matches nothing; its
        // neighbours are still found.
        {"lamb", 128, 5, "lamb"},
        {"long", 128, 5, "long"},
        {"lynx", 128, 5, "lynx"},
        {longO, 256, 6, longO},
        {longerO, 256, 6, longerO},
    };
}

class HyphenFixture : public OpenedHyphenLibrary {
protected:
    HyphenFixture() : OpenedHyphenLibrary(kFixtureLibrary) {}
};

} // namespace

TEST_F(HyphenFixture, WordsOverTheFixtureDictionary)
{
    for (const WordCase& c : Cases()) {
        int result = 0;
        const std::string out = HyphenateOnCanvas(lib, c, result);
        EXPECT_EQ(result, c.result) << c.word << " outSize " << c.outSize;
        EXPECT_EQ(out, c.out) << c.word << " outSize " << c.outSize;
    }
}

TEST_F(HyphenFixture, OneBufferForWordAndResultGivesTheSameAnswers)
{
    for (const WordCase& c : Cases()) {
        if (c.outSize < static_cast<int>(c.word.size()) + 1)
            continue;
        std::vector<char> buffer(c.outSize, kUntouched);
        std::memcpy(buffer.data(), c.word.c_str(), c.word.size() + 1);
        const int result = lib.Hyphenate(buffer.data(), buffer.data(), c.outSize);
        EXPECT_EQ(result, c.result) << c.word;
        EXPECT_EQ(std::string(buffer.data()), c.out == kUnchanged ? c.word : c.out) << c.word;
    }
}

TEST_F(HyphenFixture, CaseVariantsFindTheSameEntryAndKeepTheirInitial)
{
    char lower[32];
    char upper[32];
    ASSERT_EQ(lib.Hyphenate("hardy", lower, sizeof lower), hyphen::kHyphenFound);
    ASSERT_EQ(lib.Hyphenate("Hardy", upper, sizeof upper), hyphen::kHyphenFound);
    EXPECT_EQ(lower[0], 'h');
    EXPECT_EQ(upper[0], 'H');
    EXPECT_STREQ(lower + 1, upper + 1);
    // The rest is one of the stored entries, in its stored case.
    EXPECT_TRUE(std::strcmp(lower + 1, "AR-DY") == 0 || std::strcmp(lower + 1, "ar-dy") == 0) << lower;
}

TEST(HyphenStates, OpenCloseAndVersionCodes)
{
    HyphenLibrary lib(kFixtureLibrary);
    ASSERT_TRUE(lib.Bound());
    char out[16];
    std::memset(out, kUntouched, sizeof out);
    EXPECT_EQ(lib.Hyphenate("happy", out, sizeof out), hyphen::kHyphenNotOpen);
    EXPECT_EQ(out[0], kUntouched);
    EXPECT_EQ(lib.Close(), hyphen::kHyphenNotOpen);

    int major = -1, minor = -1, revision = -1;
    EXPECT_EQ(lib.GetVersion(&major, &minor, &revision), hyphen::kHyphenOk);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(revision, 0);

    EXPECT_EQ(lib.Open(), hyphen::kHyphenOk);
    EXPECT_EQ(lib.Open(), hyphen::kHyphenAlreadyOpen);
    // Still open after the refused second open.
    EXPECT_EQ(lib.Hyphenate("happy", out, sizeof out), hyphen::kHyphenFound);
    EXPECT_STREQ(out, "hap-py");
    major = minor = revision = -1;
    EXPECT_EQ(lib.GetVersion(&major, &minor, &revision), hyphen::kHyphenOk);
    EXPECT_EQ(major * 100 + minor * 10 + revision, 100);

    EXPECT_EQ(lib.Close(), hyphen::kHyphenOk);
    EXPECT_EQ(lib.Close(), hyphen::kHyphenNotOpen);
    std::memset(out, kUntouched, sizeof out);
    EXPECT_EQ(lib.Hyphenate("happy", out, sizeof out), hyphen::kHyphenNotOpen);
    EXPECT_EQ(out[0], kUntouched);
}
