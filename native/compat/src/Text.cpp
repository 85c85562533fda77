// The character-set helpers of the user library that the engine's text
// handling calls.
#include "compat/CompatModule.h"

namespace {

// Code page 437's upper half in code page 1252: letters, currency and the
// common signs; line drawing and Greek have no counterpart and become '?'.
const unsigned char Oem437To1252[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, '?', 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '?', 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?',
    '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?',
    '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?',
    '?', 0xDF, '?', '?', '?', '?', 0xB5, '?', '?', '?', '?', '?', '?', '?', '?', '?',
    '?', 0xB1, '?', '?', '?', '?', 0xF7, '?', 0xB0, 0xB7, 0xB7, '?', '?', 0xB2, '?', 0xA0,
};

} // namespace

BOOL OemToCharA(LPCSTR from, LPSTR to)
{
    if (!from || !to)
        return FALSE;
    for (;; ++from, ++to) {
        const unsigned char c = static_cast<unsigned char>(*from);
        *to = static_cast<char>(c < 0x80 ? c : Oem437To1252[c - 0x80]);
        if (c == 0)
            break;
    }
    return TRUE;
}

BOOL CharToOemA(LPCSTR from, LPSTR to)
{
    if (!from || !to)
        return FALSE;
    for (;; ++from, ++to) {
        const unsigned char c = static_cast<unsigned char>(*from);
        unsigned char oem = c < 0x80 ? c : '?';
        for (int i = 0; c >= 0x80 && i < 128; ++i) {
            if (Oem437To1252[i] == c && c != '?') {
                oem = static_cast<unsigned char>(0x80 + i);
                break;
            }
        }
        *to = static_cast<char>(oem);
        if (c == 0)
            break;
    }
    return TRUE;
}

LPSTR CharNextA(LPCSTR text)
{
    return const_cast<LPSTR>(*text ? text + 1 : text);
}
