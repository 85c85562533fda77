// The program's file types in the Windows shell (HKEY_CLASSES_ROOT) and its
// "App Paths" entry: written by /REGISTER, removed by /UNINSTALL.
#pragma once

// One type: the extension's key names typeName; typeName gets the
// description, the program's icon iconIndex (negative: a resource id) and,
// when asked, the Open and Play commands; ".wrk" with Open also gets the
// shell's new-file entry.
void RegisterShellFileType(const char* extension, const char* typeName, const char* description, int iconIndex,
                           int play, int open);
// The song, template, bundle, layout and panel types; the MIDI types after
// a Yes to the question; then "App Paths".
void RegisterShellFileTypes();
// Removes the types it registered; ".mid" and ".mff" only while they still
// name this program's type.
void UnregisterShellFileTypes();
