// VLWHYPH.DLL: hyphenates single words from the dictionary inside the
// library. The entry points are __stdcall with undecorated names and fixed
// ordinals (VLWHYPH.def); callers bind them by name at run time.
#pragma once

#include <windows.h>

namespace hyphen {

// Result codes of the entry points.
constexpr int kHyphenOk = 0;
constexpr int kHyphenNotOpen = 1;
constexpr int kHyphenAlreadyOpen = 2;
constexpr int kHyphenBufferTooSmall = 4;
constexpr int kHyphenFound = 5;
constexpr int kHyphenNotHyphenated = 6;

// The version the library reports.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;

} // namespace hyphen

extern "C" {
int WINAPI HyphenClose();
int WINAPI HyphenGetVersion(int* major, int* minor, int* revision);
int WINAPI HyphenOpen();
int WINAPI HyphenateWord(const char* word, char* out, int outSize);
}

// The same entry points as pointer types, for binding by name.
using HyphenCloseProc = int(WINAPI*)();
using HyphenGetVersionProc = int(WINAPI*)(int*, int*, int*);
using HyphenOpenProc = int(WINAPI*)();
using HyphenateWordProc = int(WINAPI*)(const char*, char*, int);
