// The four operations on a value of a kind (ValueKind.h): its shown text,
// the text accepted back, stepping by key, and the characters that may be
// typed. Kinds Time and BankOrNumber are redirected first (ValueFlags.h).
//
// Storage behind a value pointer: Hex16, Unsigned16 and Duration16 are
// 16-bit unsigned; Text and MultiLineText are character buffers; SysxBytes
// is a count byte followed by the bytes; every other kind is a signed
// 32-bit integer. Times are ticks of the value song (ValueSong.h).
#pragma once

#include "src32/wnx/shell/values/ValueKind.h"

// The text buffer holds at least ValueTextSize characters (Text and
// MultiLineText: the value's length + 1). SysxBytes writes at most size
// characters, whole bytes only (SysxTextSize holds any value).
// key is the key signature of pitch names. False for kinds without a text.
enum { ValueTextSize = 64 };
bool FormatValue(const void* value, int kind, char* text, int key, unsigned size = ValueTextSize);

// True when the text is valid; only then is the value written. Text kinds
// copy at most max-1 characters; SysxBytes writes at most max bytes after
// the count byte. For Pitch, min is the key signature.
bool ParseValue(const char* text, int kind, void* value, long min, long max);

// Keys '+' '-' (one unit), ']' '[' (a large step), and for Hundredths also
// '}' '{' and ')' '('. True when the character is a stepping key of the
// kind (the value may stay at a bound).
bool StepValueByKey(int key, int kind, long min, long max, void* value);

bool IsCharAllowed(int character, int kind);

// Whether the kind's value is stored in 16 bits.
bool IsValueKind16(int kind);
