// The binding to the optional hyphenation library VLWHYPH, named by the INI
// value "HyphenDir" and loaded only while one test or one command runs, and
// the hyphenation of a range of lyric text word by word through it.
#pragma once

#include <functional>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The library's entry points (undecorated names, the system's calling
// convention).
typedef int(WINAPI* HyphenGetVersionFn)(int* major, int* minor, int* build);
typedef int(WINAPI* HyphenOpenFn)();
typedef int(WINAPI* HyphenCloseFn)();
typedef int(WINAPI* HyphenateWordFn)(const char* word, char* out, int outSize);

// Loads the library that "HyphenDir" names (no system error box when the file
// is missing), checks its version (1.0.0 or later) and, with open set, opens
// it. 1 with the module and its "HyphenateWord" when usable; 0 (nothing left
// loaded) otherwise.
int BindHyphenationLibrary(int open, HMODULE* module, HyphenateWordFn* hyphenate);
// Closes the library when it can be closed, then frees it.
void ReleaseHyphenationLibrary(HMODULE module);
// Whether a usable library is there (bound without opening, freed at once).
int IsHyphenationAvailable();

// The longest word handed to the library at once; a longer run of letters
// is cut there and the rest becomes the next word.
const int kHyphenWordLimit = 64;
// The result of hyphenating a range must stay below this many bytes.
const int kHyphenResultSize = 8192;

// Hyphenates text word by word with hyphenate (word in, buffer of 128 out).
// progress(position, total) is called after every 32nd word. False when the
// result would not fit in kHyphenResultSize bytes (result then undefined).
bool HyphenateText(const std::string& text, const std::function<void(char* word)>& hyphenate,
                   const std::function<void(long done, long total)>& progress, std::string* result);
