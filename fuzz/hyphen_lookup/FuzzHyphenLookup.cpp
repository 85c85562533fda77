// Fuzz target of the hyphenation library's search over one letter's
// dictionary text. The input's first byte gives the word's length (at most
// 200); the word follows, the rest is the text, in a block of exactly its
// size. Checked: the search reads nothing past the text (the sanitizer), a
// hit is the word's first character and then the rest of the word
// once the hyphens are taken out (letter case aside), and both buffers
// end inside their size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hyphen/DictionarySearch.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t wordLength = data[0] % 201;
    if (wordLength > size - 1)
        wordLength = size - 1;
    std::string word(reinterpret_cast<const char*>(data + 1), wordLength);
    word = word.c_str();  // up to its first zero
    const size_t textSize = size - 1 - wordLength;
    std::unique_ptr<unsigned char[]> text(new unsigned char[textSize ? textSize : 1]);
    if (textSize)
        std::memcpy(text.get(), data + 1 + wordLength, textSize);

    hyphen::LookupBuffers buffers;
    std::memset(&buffers, 0x5A, sizeof buffers);
    const bool found = hyphen::FindHyphenated(textSize ? text.get() : nullptr, static_cast<uint32_t>(textSize),
                                              word.c_str(), buffers);
    if (!found)
        return 0;
    Check(std::memchr(buffers.hyphenated, 0, sizeof buffers.hyphenated) != nullptr);
    Check(std::memchr(buffers.key, 0, sizeof buffers.key) != nullptr);
    // The word's own first character, then the entry: its characters
    // other than hyphens are the rest of the word.
    Check(buffers.hyphenated[0] == word[0]);
    std::string plain;
    for (const char* p = buffers.hyphenated + 1; *p; ++p)
        if (*p != '-')
            plain += *p;
    Check(plain.size() + 1 == word.size());
    for (size_t i = 0; i < plain.size(); ++i)
        Check(Fold(plain[i]) == Fold(word[i + 1]));
    return 0;
}
