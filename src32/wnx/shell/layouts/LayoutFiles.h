// Window layout files: the window data stream of the open views, nothing
// before or after it, which any song can load.
#pragma once

#include <string>

#include "util/files/ReplacingSave.h"

// Writes the open views to path. An existing file is replaced only once
// the new one is complete; on failure no new file is left and an old one
// stays as it was, unless the user agreed to have it written over in place
// (no new file can be made in its folder); *oldFile (when given) tells what
// a failure left of it. 1 on success, -1 when the user declined that.
int WriteLayoutFile(const char* path, CReplacingSave::OldFile* oldFile = nullptr);

// Opens the views of the layout file at path. The file is read and checked
// whole first: one that does not open, is not a layout or is damaged or
// cut short loads nothing and closes nothing, and *error (when given) says
// why. Otherwise, when "OnLoadCloseOld" is on and keepViews is 0, the
// closable views close first, and every window of the file that can be
// opened opens. 1 when every one did; else *error names those that could
// not be opened, each with its reason.
int LoadLayoutFile(const char* path, int keepViews, std::string* error = nullptr);

// The name of the last panel file loaded, "" after a window layout; never
// null.
const char* GetLastLayoutName();
void SetLastLayoutName(const char* name);
