// The search of one letter's dictionary text: lines of the word without its
// first letter, '-' at each break, sorted by the line with the hyphens
// removed and 'A'-'Z' folded to lower case. Window-free, so that it is also
// built natively and fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hyphen {

// Both lookup buffers hold this many characters with their terminator.
constexpr std::size_t kLineBufferSize = 128;

// Compares byte by byte, unsigned, with 'A'-'Z' folded to lower case:
// negative when a sorts before b, 0 when equal.
int CompareFolded(const char* a, const char* b);

// Scratch of one lookup: the hyphenated form and its key (the same without
// the hyphens), each starting with the word's own first character.
struct LookupBuffers {
    char hyphenated[kLineBufferSize];
    char key[kLineBufferSize];
};

// Binary search over byte offsets of text[0..size). On a hit the
// hyphenated form is left in buffers.hyphenated and true is returned. Never
// reads at or past size; a line longer than the buffers is cut there and
// matches no word.
bool FindHyphenated(const unsigned char* text, std::uint32_t size, const char* word, LookupBuffers& buffers);

} // namespace hyphen
