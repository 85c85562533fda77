// The file dialogs of the song commands: Open (and Merge) and the save
// dialog of Save As (and Extract), whose file-type list and name field
// follow each other.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commdlg.h>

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

// A save dialog refuses, when the user presses its OK, a name that gives no
// folder on a drive ("l:zf": a drive that does not exist, or a drive with
// no folder after it): Wine's dialog faults on such a name once it has
// passed the dialog's hook. The hook refuses it first, with a box over the
// dialog, which stays open for another name. (The open dialogs answer such
// a name themselves: the file does not exist.)
//
// The check, made in a save dialog's hook on its WM_NOTIFY: true when it
// refused the name; the hook then returns TRUE.
bool RefuseFileNameWithoutPath(HWND hook, LPARAM notify);
// Gives a save dialog of the program that has no hook of its own a hook
// that makes the check.
void GuardFileDialogNames(OPENFILENAMEA& ofn);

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
