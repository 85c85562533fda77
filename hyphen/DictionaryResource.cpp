/*
 * Finds one letter's dictionary text among a module's resources and returns a pointer into the
 * loaded resource, not a copy, so it is usable only while the module stays loaded. A failed step
 * returns the empty result, with null bytes and size 0. A size string that does not parse instead
 * gives size 0 with bytes set, so callers should test the size.
 */
#include "hyphen/DictionaryResource.h"

namespace hyphen {

std::uint32_t ParseSizeText(const char* text)
{
    std::uint64_t value = 0;
    if (text == nullptr || *text == 0)
        return 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum cannot wrap.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<std::uint32_t>(value);
}

DictionaryText FindDictionary(HMODULE module, char initial)
{
    DictionaryText dict;
    char letter = initial;
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return dict;
    const char name[2] = {letter, 0};
    HRSRC found = ::FindResourceExA(module, "DICT", name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (found == nullptr)
        return dict;
    const DWORD realSize = ::SizeofResource(module, found);
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return dict;
    char sizeText[16] = {};
    // String ids start at 0 for 'A', so 'C' reads string 2.
    if (::LoadStringA(module, static_cast<UINT>(letter - 'A'), sizeText, sizeof sizeText) <= 0)
        return dict;
    const std::uint32_t stated = ParseSizeText(sizeText);
    dict.bytes = static_cast<const unsigned char*>(bytes);
    dict.size = stated < realSize ? stated : realSize;
    return dict;
}

} // namespace hyphen
