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
// A tone until the next call (the beep service on Windows NT, the timer
// and speaker ports on Windows 95); 0 ends it.
void SpeakerTone(unsigned short frequency, bool windowsNT);

// Sunken and raised frames along the rectangle's edges.
void Draw3dRectInset(HDC dc, const RECT& rect);
void Draw3dRectOutset(HDC dc, const RECT& rect);
// One character a line, each centred on x; with a height, as many as fit,
// centred vertically in it.
void DrawVerticalText(HDC dc, const char* text, int x, int y, int height);
bool PtInRect(const RECT& rect, int x, int y);
int GetNumberOfColors();

// Auto-repeat for mouse drags: updates windowToUpdate when given; once
// delay ms have passed since the current message's time, posts window a
// mouse move with the left-button flag at the cursor, unless the left
// button was let go by then. It returns at once: the wait is a timer of
// the calling thread, so the thread keeps handling its messages.
void GenerateMouseMoveWhileLButtonIsDown(HWND window, HWND windowToUpdate, int delay);

void DebugPrintf(const char* format, ...);
void ReportAssertFailure(const char* file, int line);
#define KSCAPE_ASSERT(condition) \
    ((condition) ? (void)0 : ReportAssertFailure(__FILE__, __LINE__))
