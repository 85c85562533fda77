// The file dialogs of the song commands: Open (and Merge) and the save
// dialog of Save As (and Extract), whose file-type list and name field
// follow each other.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// The save dialog's file types, 1-based as the dialog counts them.
enum SaveType
{
    SaveNormal = 1,
    SaveOldFormat = 2,
    SaveTemplate = 3,
    SaveBundle = 4,
    SaveMidi0 = 5,
    SaveMidi1 = 6,
    SaveRiffMidi0 = 7,
    SaveRiffMidi1 = 8,
    SaveMetafile = 9,
    SaveTypeCount = 9
};

// The filter string of string id with its carets turned into the NULs of
// the common dialogs (and a second NUL at the end).
std::string FileDialogFilter(UINT id);

// The extension written for type (".wrk" for an unknown one).
const char* SaveTypeExtension(int type);
// The type an extension selects in the name field, 0 for none.
int SaveTypeOfTypedExtension(const char* extension);
// The type the dialog starts on for a song of file type fileType.
int SaveTypeOfFileType(int fileType);

// An open dialog over LastFolder; path (MAX_PATH) holds the initial name
// on entry and the chosen file on return. caption null: the dialog's own.
bool RunOpenDialog(char* path, const char* caption);
// The save dialog starting on *type; the type chosen (as followed while the
// user typed) comes back in *type.
bool RunSaveDialog(char* path, const char* caption, int* type);

// The field of a file dialog the name is typed into: the edit of the name
// combo box in newer dialogs (inside an extended combo box there), the plain
// edit of older ones; a dialog may hold both, with only one of them shown.
HWND FileDialogNameField(HWND dialog);

// Keeps the name field and the type list of a save dialog in step: a
// chosen type puts its extension on the name, a typed extension chooses its
// type. Exposed so a test can check it on a dialog it drives.
struct SaveTypeFollowerState
{
    int type = SaveNormal;
    bool busy = false; // the follower's own change is not followed back
};
// The name text after the type list chose type (an empty name is "*").
void FollowChosenType(char* name, int type);
// The type after the name field changed to name; current when none fits.
int FollowTypedName(const char* name, int current);
