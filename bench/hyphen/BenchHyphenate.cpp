// Hyphenates the words of a text file through VLWHYPH.DLL, bound by name as
// the main program binds it: words split at blanks, tabs, line ends, '.'
// and ',' and cut after 64 characters, one 128-byte buffer as word and
// result. Prints the words, how many were found, and the best of three
// timed passes over all of them.
// Usage: bench_hyphenate TEXT_FILE
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hyphen/Hyphenation.h"

namespace {

bool IsDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.' || c == ',';
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (IsDelimiter(c) || word.size() == 64) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (IsDelimiter(c))
                continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_hyphenate TEXT_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> words = Words(text);
    HMODULE library = ::LoadLibraryA("VLWHYPH.DLL");
    if (!library) {
        std::fprintf(stderr, "bench_hyphenate: VLWHYPH.DLL not found\n");
        return 1;
    }
    auto open = reinterpret_cast<HyphenOpenProc>(reinterpret_cast<void*>(::GetProcAddress(library, "HyphenOpen")));
    auto close = reinterpret_cast<HyphenCloseProc>(reinterpret_cast<void*>(::GetProcAddress(library, "HyphenClose")));
    auto hyphenate =
        reinterpret_cast<HyphenateWordProc>(reinterpret_cast<void*>(::GetProcAddress(library, "HyphenateWord")));
    if (!open || !close || !hyphenate || open() != 0) {
        std::fprintf(stderr, "bench_hyphenate: the library's entry points failed\n");
        return 1;
    }
    double best = 1e30;
    long found = 0;
    for (int round = 0; round < 3; ++round) {
        found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& word : words) {
            char buffer[128];
            std::memcpy(buffer, word.c_str(), word.size() + 1);
            if (hyphenate(buffer, buffer, sizeof buffer) == 5)
                ++found;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (took < best)
            best = took;
    }
    close();
    ::FreeLibrary(library);
    std::printf("vlwhyph : %zu words (%ld found) in %8.4f s, %10.0f words/s\n", words.size(), found, best,
                words.size() / best);
    return 0;
}
