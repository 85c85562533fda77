// One letter's dictionary inside the library: the "DICT" resource named by
// the letter (language 1033) and its size from the string table (string id
// = letter - 'A').
#pragma once

#include <windows.h>
#include <cstdint>

namespace hyphen {

struct DictionaryText {
    const unsigned char* bytes = nullptr;
    std::uint32_t size = 0;  // 0: no dictionary for the letter
};

// The size string read as decimal digits; anything else, or a value that
// does not fit 32 bits, gives 0.
std::uint32_t ParseSizeText(const char* text);

// Finds the dictionary of an initial letter ('a'-'z' find their capital).
// The size is the smaller of the size string and the resource's real size,
// so a damaged size can never take the search past the resource.
DictionaryText FindDictionary(HMODULE module, char initial);

} // namespace hyphen
