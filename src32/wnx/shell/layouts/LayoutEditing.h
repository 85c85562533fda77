// Adding, deleting and renaming layouts, with the program's questions and
// messages.
#pragma once

#include "src32/wnx/shell/layouts/LayoutEntries.h"

// Writes the open views as the window layout name (trimmed in place) in the
// layout folder. An invalid name or a file that cannot be created gets its
// message; an existing layout is replaced only after the question. 1 when
// written.
int AddWindowLayout(char* name);

// Deletes the entry's file after the question; 1 when deleted.
int DeleteLayoutEntry(const LayoutEntry& entry);

// Gives the entry's file the new name (trimmed in place) in its folder,
// asking first when another entry has that name. 1 when renamed; the same
// name (whatever its case) does nothing.
int RenameLayoutEntry(const LayoutEntry& entry, char* newName);
