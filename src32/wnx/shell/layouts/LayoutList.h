// The owner-drawn list of the "Window Layouts" dialog: each entry's icon
// by its kind, then its name.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/layouts/LayoutEntries.h"

// The height of an item in pixels.
const int kLayoutItemHeight = 18;

// Fills list with the entries of both folders (the item data is the
// entry's kind) and selects the one named select (without case), the first
// one when select is empty, none when no entry has that name.
void FillLayoutList(HWND list, const std::string& select);

// The selected entry; false when none is selected.
bool SelectedLayoutEntry(HWND list, LayoutEntry* entry);

// Draws one item of the list.
void DrawLayoutItem(const DRAWITEMSTRUCT* item);
