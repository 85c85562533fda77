#include "hyphen/DictionarySearch.h"

namespace hyphen {
namespace {

unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Reads the line that holds byte at into both buffers after their first
// character. Returns false when the line had to be cut at the buffers.
bool ReadLine(const unsigned char* text, std::uint32_t size, std::uint32_t at, LookupBuffers& buffers)
{
    std::uint32_t start = at;
    while (start > 0 && text[start - 1] != '\n')
        --start;
    std::size_t h = 1;
    std::size_t k = 1;
    bool whole = true;
    for (std::uint32_t i = start; i < size; ++i) {
        const unsigned char c = text[i];
        if (c == '\n' || c == 0)
            break;
        if (h + 1 >= kLineBufferSize) {
            whole = false;
            break;
        }
        buffers.hyphenated[h++] = static_cast<char>(c);
        if (c != '-')
            buffers.key[k++] = static_cast<char>(c);
    }
    buffers.hyphenated[h] = 0;
    buffers.key[k] = 0;
    return whole;
}

} // namespace

int CompareFolded(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char p = Fold(*x);
        const unsigned char q = Fold(*y);
        if (p != q)
            return p < q ? -1 : 1;
        if (p == 0)
            return 0;
    }
}

bool FindHyphenated(const unsigned char* text, std::uint32_t size, const char* word, LookupBuffers& buffers)
{
    if (text == nullptr || size == 0 || word == nullptr || word[0] == 0)
        return false;
    buffers.hyphenated[0] = word[0];
    buffers.key[0] = word[0];
    std::uint32_t lo = 0;
    std::uint32_t hi = size - 1;
    while (lo <= hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const bool whole = ReadLine(text, size, mid, buffers);
        int order = CompareFolded(word, buffers.key);
        // A cut line's real key is longer than what was read: a word equal
        // to the cut part sorts before it and is not that entry.
        if (order == 0 && !whole)
            order = -1;
        if (order == 0)
            return true;
        if (mid == 0)
            return false;
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

} // namespace hyphen
