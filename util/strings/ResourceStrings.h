// The usual ways every deliverable fetches the texts of its string tables
// (besides CString's own loading).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// The text of string id of module (at most 255 characters), cached for the
// life of the process: the pointer stays valid and unchanged until the
// process ends; callers never free or modify it. "" when it cannot be had.
// Any thread may call it.
VLWUTIL_API const char* LoadStringPtr(HINSTANCE module, int id);

// Loads string id into buffer (size characters) and turns its '^'-separated
// parts into NUL-terminated items ended by an empty item: the filter form of
// the file dialogs ("Wave^*.wav" gives "Wave", "*.wav", ""). 1 when the
// number of items is even (pairs of description and pattern), 0 when it is
// odd, when the string is missing, or when the final NUL does not fit.
VLWUTIL_API BOOL LoadStringList(HINSTANCE module, int id, char* buffer, int size);
