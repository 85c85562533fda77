// The library with the built dictionary: its exports, and entries of every
// letter read back from its own resources and looked up.
#include "hyphen/tests/HyphenLibrary.h"

#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include <vector>

using namespace hyphentest;

namespace {

// The lines of one letter's resource, read from the loaded library.
std::vector<std::string> ResourceLines(HMODULE module, char letter)
{
    const char name[2] = {letter, 0};
    // Looks for the resource of type DICT named by the single letter, under US English.
    HRSRC found = ::FindResourceExA(module, "DICT", name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // A letter without a resource gives no lines, which the caller's ASSERT_FALSE on empty lines
    // turns into a failure naming the letter.
    if (!found)
        return {};
    // The bytes belong to the loaded module and need no freeing, but they hold only while it stays
    // loaded. They carry no promised terminator, so the loop below is bounded by the resource's
    // size.
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    const DWORD size = ::SizeofResource(module, found);
    std::vector<std::string> lines;
    std::string line;
    for (DWORD i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        else
            line += bytes[i];
    }
    // Only an LF completes a line: from "al-so\nam" the result is just "al-so".
    return lines;
}

std::string WithoutHyphens(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '-')
            out += c;
    return out;
}

bool SameFolded(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower takes an int in unsigned char range, and a plain char above
    // 0x7F may be negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

class HyphenLibraryTest : public OpenedHyphenLibrary {
protected:
    HyphenLibraryTest() : OpenedHyphenLibrary(kLibrary) {}
};

} // namespace

TEST(HyphenExports, OrdinalsOneToFourAreTheNamedEntryPoints)
{
    HyphenLibrary lib(kLibrary);
    ASSERT_TRUE(lib.Bound());
    const struct {
        WORD ordinal;
        const char* name;
    } exports[] = {{1, "HyphenClose"}, {2, "HyphenGetVersion"}, {3, "HyphenOpen"}, {4, "HyphenateWord"}};
    for (const auto& e : exports) {
        FARPROC byName = ::GetProcAddress(lib.module, e.name);
        ASSERT_NE(byName, nullptr) << e.name;
        // MAKEINTRESOURCEA passes the ordinal in place of the name pointer, so equal addresses
        // prove that the number and the name lead to the same export.
        EXPECT_EQ(::GetProcAddress(lib.module, MAKEINTRESOURCEA(e.ordinal)), byName) << e.name;
    }
}

TEST_F(HyphenLibraryTest, EveryLettersEntriesAreFoundInBothCases)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::vector<std::string> lines = ResourceLines(lib.module, letter);
        ASSERT_FALSE(lines.empty()) << letter;
        // The first and last line, and lines spread over the rest.
        std::vector<size_t> picks = {0, lines.size() - 1};
        // With 1000 lines this adds 1, 500 and 999; a line picked twice, here the last, is merely
        // looked up again.
        for (size_t i = 1; i < lines.size(); i += 499)
            picks.push_back(i);
        for (size_t i : picks) {
            // Stored lines lack their first letter, so it is put back in front: for H, the line
            // "ap-py" gives the key "appy" and the words "Happy" and "happy".
            const std::string key = WithoutHyphens(lines[i]);
            for (char initial : {letter, static_cast<char>(std::tolower(letter))}) {
                const std::string word = initial + key;
                char out[128];
                // An ASSERT, because the checks below read out, which HyphenateWord leaves
                // unwritten on some of its other results.
                ASSERT_EQ(lib.Hyphenate(word.c_str(), out, sizeof out), hyphen::kHyphenFound) << word;
                EXPECT_EQ(out[0], initial) << word;
                // The first entry a probe meets among equal keys: the same
                // word, perhaps in another stored case.
                EXPECT_TRUE(SameFolded(WithoutHyphens(out), word)) << word << " -> " << out;
            }
        }
    }
}

TEST_F(HyphenLibraryTest, CommonWordsGetTheirSyllables)
{
    const struct {
        const char* word;
        const char* form;
    } cases[] = {
        {"hyphenation", "hy-phen-ation"},
        {"Hyphenation", "Hy-phen-ation"},
        {"yesterday", "yes-ter-day"},
        {"beautiful", "beau-ti-ful"},
    };
    // The two spellings of "hyphenation" differ only in their initial, which the result must take
    // from the word and not from the dictionary.
    for (const auto& c : cases) {
        char out[128];
        EXPECT_EQ(lib.Hyphenate(c.word, out, sizeof out), hyphen::kHyphenFound) << c.word;
        EXPECT_STREQ(out, c.form);
    }
}
