// The program's own helpers: resource strings, paths beside the program,
// fonts, the speaker tone and the consistency checks.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The instance every resource is loaded from.
void SetResourceInstance(HINSTANCE instance);
HINSTANCE ResourceInstance();

// String resource id in one shared buffer, valid until the next call.
const char* GetResString(UINT id);
// The program's full path with its file name replaced by name.
void MakeExePathName(HINSTANCE instance, char* buffer, int size, const char* name);
HFONT MakeFont(const char* face, int height, int width, bool bold, bool italic);
// Windows NT: a tone until the next call; 0 ends it.
void SpeakerTone(unsigned short frequency, bool windowsNT);

void DebugPrintf(const char* format, ...);
void ReportAssertFailure(const char* file, int line);
#define KSCAPE_ASSERT(condition) \
    ((condition) ? (void)0 : ReportAssertFailure(__FILE__, __LINE__))
