// The names a common file dialog is about to take, checked from its hook
// when the user presses its OK button (CDN_FILEOK). A name such as "l:zf"
// (a drive that does not exist, or a drive without a folder after it)
// names no place a file can be made or found, and Wine's file dialog
// faults on it once it has passed the hook: such a name is refused there,
// with a box of the dialog's own kind, and the dialog stays open.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// Whether path is a full path on a drive that exists ("C:\folder\name") or
// on a network share ("\\server\share\name").
VLWUTIL_API BOOL IsFullPathOnDrive(const char* path);

// The hook's part of CDN_FILEOK (notify: the lParam of the hook's
// WM_NOTIFY): when the name the dialog is about to take is no full path on
// a drive that exists, shows text (format, whose one %s is that name) in a
// box over the dialog and keeps the dialog open. 1 when the name was
// refused; the hook then returns TRUE.
VLWUTIL_API BOOL RefuseFileDialogNameWithoutPath(HWND hook, LPARAM notify, const char* format);
