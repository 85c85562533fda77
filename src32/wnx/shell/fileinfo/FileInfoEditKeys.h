// The keys of the file information form's edits: Tab and Shift+Tab walk
// the seven edits round, Esc closes the form.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void SubclassFileInfoEdit(HWND edit);
