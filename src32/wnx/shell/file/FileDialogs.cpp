/*
 * Runs the Open and Save dialogs for song files and keeps the save dialog's type list and name
 * field in step. RunSaveDialog hands a SaveTypeFollowerState through lCustData to saveDialogHook,
 * which parks it as a window property on the panel and, once the dialog is built, on the dialog,
 * whose procedure it replaces with followerProc. From then on a chosen type rewrites the extension
 * and a typed extension selects the type, and the state records the result. The state lives on
 * RunSaveDialog's stack, so the hook takes the properties and the procedure away again on
 * WM_DESTROY.
 */
#include "src32/wnx/shell/file/FileDialogs.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/FileOptionsDialog.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/window/FileDialogNames.h"

namespace {

// Indexed by SaveType; entry 0 serves a type out of range. Several types share an extension (5 and
// 6 are both ".mid"), so the extension alone does not tell the type.
const char* const kTypeExtensions[SaveTypeCount + 1] = {".wrk", ".wrk", ".wrk", ".tpl", ".bun",
                                                         ".mid", ".mid", ".rmi", ".rmi", ".rts"};

HWND dialogOwner()
{
    HWND owner = MessageOwner();
    return owner ? owner : FrameWindow;
}

const char kFollowerProp[] = "NxSaveTypeFollower";
const char kOldProcProp[] = "NxSaveTypeOldProc";

SaveTypeFollowerState* followerOf(HWND dialog)
{
    return static_cast<SaveTypeFollowerState*>(::GetPropA(dialog, kFollowerProp));
}

} // namespace

std::string FileDialogFilter(UINT id)
{
    std::string text = LoadProgramString(id);
    for (char& c : text)
        if (c == '^')
            c = '\0';
    // The common dialogs read pairs of strings until an empty one, so the list must end in two
    // NULs whether or not the resource text ended in a caret.
    text.push_back('\0');
    text.push_back('\0');
    return text;
}

HWND FileDialogNameField(HWND dialog)
{
    HWND combo = ::GetDlgItem(dialog, cmb13);
    // A hidden combo box means that the plain edit is the field in use, even though both controls
    // exist.
    if (!combo || !::IsWindowVisible(combo))
        return ::GetDlgItem(dialog, edt1);
    // Only an extended combo box answers this message; for a plain one the result is null and its
    // "Edit" child is looked up instead.
    HWND edit = reinterpret_cast<HWND>(::SendMessageA(combo, CBEM_GETEDITCONTROL, 0, 0));
    if (!edit)
        edit = ::FindWindowExA(combo, nullptr, "Edit", nullptr);
    return edit ? edit : combo;
}

namespace {

void nameFieldText(HWND dialog, char* name)
{
    // Leaves an empty string when there is no field to read. The buffer must hold MAX_PATH
    // characters.
    name[0] = '\0';
    ::GetWindowTextA(FileDialogNameField(dialog), name, MAX_PATH);
}

void setNameFieldText(HWND dialog, const char* name)
{
    ::SetWindowTextA(FileDialogNameField(dialog), name);
}

// The file dialog's own procedure, replaced while the save dialog is open so
// that the changes of its name field and type list can be followed.
LRESULT CALLBACK followerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC old = reinterpret_cast<WNDPROC>(::GetPropA(dialog, kOldProcProp));
    // An exception must not travel through the system code that calls a window procedure, so it
    // ends here.
    try
    {
        SaveTypeFollowerState* state = followerOf(dialog);
        // Setting the name field sends its change notification back here before the call returns.
        // While busy is set, such messages go straight to the old procedure.
        if (state && message == WM_COMMAND && !state->busy)
        {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == cmb1 && code == CBN_SELCHANGE)
            {
                // The dialog handles the new selection first; the name is read and rewritten only
                // after whatever that did to the field.
                const LRESULT result = ::CallWindowProcA(old, dialog, message, wParam, lParam);
                // The list counts from 0 and SaveType from 1: the fifth entry has index 4 and
                // gives SaveMidi0 (5).
                state->type = static_cast<int>(::SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0)) + 1;
                char name[MAX_PATH];
                nameFieldText(dialog, name);
                FollowChosenType(name, state->type);
                state->busy = true;
                setNameFieldText(dialog, name);
                state->busy = false;
                return result;
            }
            if ((id == cmb13 && (code == CBN_EDITCHANGE || code == CBN_EDITUPDATE)) ||
                (id == edt1 && code == EN_CHANGE))
            {
                char name[MAX_PATH];
                nameFieldText(dialog, name);
                const int type = FollowTypedName(name, state->type);
                if (type != state->type)
                {
                    // CB_SETCURSEL raises no CBN_SELCHANGE, so the branch above does not run for
                    // it and the type must be recorded here.
                    state->type = type;
                    state->busy = true;
                    ::SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(type - 1), 0);
                    state->busy = false;
                }
            }
        }
    }
    catch (...)
    {
    }
    return old ? ::CallWindowProcA(old, dialog, message, wParam, lParam) : ::DefWindowProcA(dialog, message, wParam, lParam);
}

// After the song's options changed the dialog's Cancel no longer undoes
// anything, so it reads "Close"; the user goes on in the file list.
void afterOptionsChanged(HWND dialog)
{
    ::SetDlgItemTextA(dialog, IDCANCEL, LoadProgramString(IDS_SAVE_DIALOG_CLOSE).c_str());
    HWND files = ::GetDlgItem(dialog, lst2);
    if (!files)
        files = ::GetDlgItem(dialog, lst1);
    // The list may sit inside a host window; the focus then has to go to the child, which takes
    // the keys.
    if (HWND inner = files ? ::GetWindow(files, GW_CHILD) : nullptr)
        files = inner;
    if (files)
        ::SetFocus(files);
}

// The hook of the save dialog's child panel ("OFNCHILD"): its Options
// button, and the follower, put in place once the dialog is built and taken
// away when the panel goes.
UINT_PTR CALLBACK saveDialogHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // On WM_INITDIALOG lParam points to the OPENFILENAMEA given to the dialog. The state
            // waits on the panel until CDN_INITDONE, when it is copied to the dialog.
            const OPENFILENAMEA* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
            ::SetPropA(panel, kFollowerProp, reinterpret_cast<HANDLE>(ofn->lCustData));
            ::SetDlgItemTextA(panel, IDC_SAVE_OPTIONS, LoadProgramString(IDS_SAVE_OPTIONS).c_str());
        }
        else if (message == WM_COMMAND && LOWORD(wParam) == IDC_SAVE_OPTIONS && HIWORD(wParam) == BN_CLICKED)
        {
            HWND dialog = ::GetParent(panel);
            if (RunFileOptionsDialog(dialog))
                afterOptionsChanged(dialog);
        }
        else if (message == WM_NOTIFY && RefuseFileNameWithoutPath(panel, lParam))
            return TRUE;
        else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE)
        {
            // The panel is a child of the dialog proper, and it is the dialog that receives the
            // WM_COMMAND messages of the name field and the type list.
            HWND dialog = ::GetParent(panel);
            ::SetPropA(dialog, kFollowerProp, ::GetPropA(panel, kFollowerProp));
            ::SetPropA(dialog, kOldProcProp,
                       reinterpret_cast<HANDLE>(::SetWindowLongPtrA(dialog, GWLP_WNDPROC,
                                                                    reinterpret_cast<LONG_PTR>(followerProc))));
        }
        else if (message == WM_DESTROY)
        {
            // A parent window still exists while its children are being destroyed, so the dialog
            // can be restored from here.
            HWND dialog = ::GetParent(panel);
            const HANDLE old = ::GetPropA(dialog, kOldProcProp);
            // Null when CDN_INITDONE never came; the dialog then still has its own procedure.
            if (old)
                ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            ::RemovePropA(dialog, kOldProcProp);
            ::RemovePropA(dialog, kFollowerProp);
            ::RemovePropA(panel, kFollowerProp);
        }
    }
    catch (...)
    {
    }
    return 0;
}

// The hook of a save dialog that has none of its own, there for the check
// of the name alone.
UINT_PTR CALLBACK fileNameGuardHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    try
    {
        return message == WM_NOTIFY && RefuseFileNameWithoutPath(hook, lParam) ? TRUE : 0;
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

bool RefuseFileNameWithoutPath(HWND hook, LPARAM notify)
{
    // A hook may pass every WM_NOTIFY here; only CDN_FILEOK, sent when the user accepts a name,
    // goes on to the check.
    if (!notify || reinterpret_cast<const NMHDR*>(notify)->code != CDN_FILEOK)
        return false;
    return RefuseFileDialogNameWithoutPath(hook, notify, LoadProgramString(IDS_FILE_NAME_WITHOUT_PATH).c_str()) != 0;
}

void GuardFileDialogNames(OPENFILENAMEA& ofn)
{
    // A hook already present is kept, so it has to call RefuseFileNameWithoutPath itself, as
    // saveDialogHook does.
    if (ofn.Flags & OFN_ENABLEHOOK)
        return;
    // An explorer-style dialog with a hook but no panel of its own looks as
    // it did without the hook; only its sizing must be asked for.
    ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    ofn.lpfnHook = fileNameGuardHook;
}

const char* SaveTypeExtension(int type)
{
    return (type >= 1 && type <= SaveTypeCount) ? kTypeExtensions[type] : kTypeExtensions[0];
}

int SaveTypeOfTypedExtension(const char* extension)
{
    // Where types share an extension, typing it picks one: ".mid" gives SaveMidi0 and ".rmi" gives
    // SaveRiffMidi1. SaveOldFormat, SaveMidi1 and SaveRiffMidi0 are not reachable by typing.
    static const struct
    {
        const char* extension;
        int type;
    } kTyped[] = {{".wrk", SaveNormal}, {".tpl", SaveTemplate}, {".bun", SaveBundle},
                  {".mid", SaveMidi0},  {".rmi", SaveRiffMidi1}, {".rts", SaveMetafile}};
    for (const auto& entry : kTyped)
        if (lstrcmpiA(extension, entry.extension) == 0)
            return entry.type;
    return 0;
}

int SaveTypeOfFileType(int fileType)
{
    // Indexed by the song's file type, 0 to 5: file type 3 starts the dialog on SaveMidi1.
    static const int kStart[] = {SaveNormal, SaveOldFormat, SaveMidi0, SaveMidi1, SaveRiffMidi0, SaveRiffMidi1};
    return (fileType >= 0 && fileType < 6) ? kStart[fileType] : SaveNormal;
}

// The name is edited in place in a buffer of MAX_PATH characters. With SaveMidi1, "song.wrk"
// becomes "song.mid", "song.v2" becomes "song.v2.mid" because ".v2" is no song extension, and an
// empty name becomes "*.mid".
void FollowChosenType(char* name, int type)
{
    if (!name[0])
        lstrcpyA(name, "*");
    AddDefaultExtension(name, SaveTypeExtension(type), true);
}

int FollowTypedName(const char* name, int current)
{
    const char* dot = std::strchr(name, '.');
    // An extension still being typed, such as ".mi", changes nothing. One that already fits the
    // current type keeps it: "a.mid" under SaveMidi1 stays SaveMidi1, while under SaveNormal it
    // selects SaveMidi0.
    if (!dot || std::strlen(dot) <= 3 || lstrcmpiA(dot, SaveTypeExtension(current)) == 0)
        return current;
    const int typed = SaveTypeOfTypedExtension(dot);
    return typed ? typed : current;
}

bool RunOpenDialog(char* path, const char* caption)
{
    const std::string filter = FileDialogFilter(IDS_OPEN_FILTER);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialogOwner();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = GetLastFolder();
    ofn.lpstrTitle = caption;
    ofn.lpstrDefExt = "wrk";
    ofn.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel and a failure of the dialog itself both come back as false.
    return ::GetOpenFileNameA(&ofn) != 0;
}

bool RunSaveDialog(char* path, const char* caption, int* type)
{
    const std::string filter = FileDialogFilter(IDS_SAVE_FILTER);
    SaveTypeFollowerState state;
    state.type = *type;
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialogOwner();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(*type);
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = GetLastFolder();
    ofn.lpstrTitle = caption;
    // Neither a default extension nor the overwrite prompt is asked for: a name typed without an
    // extension comes back as typed, and an existing file raises no question here.
    ofn.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    // The "OFNCHILD" template is loaded from this module, so it must be the one that holds the
    // resource.
    ofn.hInstance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    ofn.lpTemplateName = "OFNCHILD";
    ofn.lpfnHook = saveDialogHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(&state);
    // On Cancel the caller's *type stays as it was.
    if (!::GetSaveFileNameA(&ofn))
        return false;
    // The list's selection set by the follower does not reach the dialog's
    // own index, so the type followed counts.
    *type = state.type;
    return true;
}
