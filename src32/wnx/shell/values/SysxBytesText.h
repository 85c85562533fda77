// System-exclusive bytes as text ("F0 43 10 4C F7") and back. The parser
// completes a missing F0 and F7 and refuses what is not one message,
// showing why (ValueMessages.h).
#pragma once

// The longest text of a value (255 bytes) with its terminator.
enum { SysxTextSize = 3 * 255 + 1 };

// data is a count byte followed by the bytes; text is a buffer of size
// characters and gets as many whole bytes as fit (three characters a byte).
void FormatSysxBytes(const unsigned char* data, char* text, unsigned size);
// Writes the count byte and at most max bytes (max is capped at 255).
bool ParseSysxBytes(const char* text, unsigned char* data, long max);
