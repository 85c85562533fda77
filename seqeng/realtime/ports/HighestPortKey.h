// The highest port key that a port table reads from "VLWSEQ.INI". The file
// may hold any number there; the keys read stay within the port numbers a
// song can name (a byte), so a damaged or hostile value can neither make
// the engine read keys for ever nor overflow the loop that reads them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const int HighestPortKeyRead = 255;

// The value of key in section of ini (missing: 15), limited to -1 (no
// port) .. HighestPortKeyRead.
inline int ReadHighestPortKey(const char* section, const char* key, const char* ini)
{
    const int value = static_cast<int>(GetPrivateProfileIntA(section, key, 15, ini));
    if (value < -1)
        return -1;
    return value > HighestPortKeyRead ? HighestPortKeyRead : value;
}
