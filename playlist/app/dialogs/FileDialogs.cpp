/*
 * Runs the playlist's Open, Save and Add dialogs and turns the Add dialog's selection text into
 * playlist entries. One record, s_record, serves them: PrepareFileDialogs must set its fixed
 * fields first, and each run then sets its own filter, buffers, flags and hook. Open and Save
 * leave their result in g_srk's path and title. The Add dialog works through its hook instead:
 * AddHook puts AddDialogProc over the dialog's procedure, which supplies a large buffer on OK, and
 * passes the chosen text to AddSelectedFiles. InsertFiles runs that dialog as a command and brings
 * the playlist's state and buttons up to date afterwards.
 */
#include "playlist/app/dialogs/FileDialogs.h"

#include <commdlg.h>

#include <cstring>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/window/Title.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/FileDialogNames.h"

namespace {

OPENFILENAMEA s_record;
char s_filter[512];
// The Add dialog's own file buffer, so that long multiple selections fit.
const DWORD kAddBufferSize = 65535;
// Allocated at the first OK and freed at WM_DESTROY; null means the dialog still uses the small
// buffer of RunAddFilesDialog.
char* s_addBuffer = nullptr;
// The procedure that AddDialogProc replaced, to which it passes its messages; null while nothing
// is replaced.
WNDPROC s_dialogProc = nullptr;

bool FileExists(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// folder + '\' (unless it ends with one) + name, when it fits.
bool Join(char* out, const char* folder, const char* name, size_t nameLength)
{
    const size_t folderLength = strlen(folder);
    const bool slash = folderLength && folder[folderLength - 1] != '\\';
    // The terminating zero is not counted, so out must hold MAX_PATH + 1 bytes.
    if (folderLength + (slash ? 1 : 0) + nameLength > MAX_PATH)
        return false;
    memcpy(out, folder, folderLength);
    size_t at = folderLength;
    if (slash)
        out[at++] = '\\';
    // The length is given because a name in the quoted form ends at a quote, not at a zero byte.
    memcpy(out + at, name, nameLength);
    out[at + nameLength] = 0;
    return true;
}

void Add(const char* path)
{
    if (g_srk.playlist)
        g_srk.playlist->AddFile(path);
}

// Stands in front of the Add dialog's own procedure so that on OK the record already points at the
// large buffer when that procedure runs.
LRESULT CALLBACK AddDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not leave a callback that the system calls, so each procedure here catches
    // its own and falls through to its default answer.
    try
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            // Zeroed memory matters: AddHook takes a first byte of zero to mean that no selection
            // was written here, and the list form needs its closing empty name.
            if (!s_addBuffer)
                s_addBuffer = static_cast<char*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, kAddBufferSize));
            if (s_addBuffer)
            {
                s_record.lpstrFile = s_addBuffer;
                s_record.nMaxFile = kAddBufferSize;
            }
        }
    }
    catch (...)
    {
    }
    return ::CallWindowProcA(s_dialogProc, dialog, message, wParam, lParam);
}

// The hook of the Open and Save dialogs: on OK, a name that gives no folder
// on a drive ("l:zf"), which Wine's save dialog faults on once the hook has
// let it pass, is refused with a box over the dialog, which stays open.
UINT_PTR CALLBACK PlaylistHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    try
    {
        if (message == WM_NOTIFY &&
            RefuseFileDialogNameWithoutPath(hook, lParam, SrkString(IDS_FILE_NAME_WITHOUT_PATH)))
            return TRUE;
    }
    catch (...)
    {
    }
    return 0;
}

UINT_PTR CALLBACK AddHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    try
    {
        // An explorer-style dialog gives the hook a child window; the buttons and the procedure to
        // replace belong to its parent.
        HWND dialog = ::GetParent(child);
        switch (message)
        {
        case WM_INITDIALOG:
            ::SetDlgItemTextA(dialog, IDOK, SrkString(IDS_ADD_BUTTON));
            ::SetDlgItemTextA(dialog, IDCANCEL, SrkString(IDS_CLOSE_BUTTON));
            return TRUE;
        case WM_NOTIFY:
        {
            const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
            // CDN_INITDONE comes when the dialog has finished arranging its controls, and the
            // replaced procedure is kept for AddDialogProc and WM_DESTROY.
            if (notify->hdr.code == CDN_INITDONE)
                s_dialogProc = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AddDialogProc)));
            else if (notify->hdr.code == CDN_FILEOK)
            {
                // AddSelectedFiles recognises the list form by comparing its first string with
                // this folder.
                char folder[MAX_PATH] = "";
                ::GetCurrentDirectoryA(sizeof folder, folder);
                if (s_addBuffer && s_addBuffer[0])
                    AddSelectedFiles(s_addBuffer, folder);
                else
                {
                    // With no text in the large buffer, the dialog is asked for its path; several
                    // chosen files then come in the quoted form.
                    char path[MAX_PATH + 1] = "";
                    ::SendMessageA(dialog, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
                    AddSelectedFiles(path, folder);
                }
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            return 0;
        }
        case WM_DESTROY:
            // Puts the dialog's procedure back and clears both statics, so that the next run of
            // the Add dialog starts afresh.
            if (s_dialogProc)
                ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_dialogProc));
            s_dialogProc = nullptr;
            if (s_addBuffer)
                ::HeapFree(::GetProcessHeap(), 0, s_addBuffer);
            s_addBuffer = nullptr;
            return 0;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return 0;
}

// Runs Open or Save on the shared record, setting again whatever an Add run changed in it.
bool RunPlaylistDialog(bool save, int titleId, int filterId)
{
    LoadStringList(g_srk.instance, filterId, s_filter, sizeof s_filter);
    s_record.lpstrFilter = s_filter;
    s_record.lpstrTitle = SrkString(titleId);
    s_record.lpstrDefExt = "PLY";
    // The buffer works both ways: the current path is offered as the file name, and the accepted
    // one replaces it.
    s_record.lpstrFile = g_srk.playlistPath;
    s_record.nMaxFile = sizeof g_srk.playlistPath;
    s_record.lpstrFileTitle = g_srk.fileTitle;
    s_record.nMaxFileTitle = sizeof g_srk.fileTitle;
    // The hook makes no panel: an explorer-style dialog that asks for its
    // sizing looks as it does without one.
    s_record.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    s_record.lpfnHook = PlaylistHook;
    s_record.lpTemplateName = nullptr;
    return save ? ::GetSaveFileNameA(&s_record) != 0 : ::GetOpenFileNameA(&s_record) != 0;
}

} // namespace

// Must run before any of the dialogs: a record whose size field is zero is refused by the system.
// The two buffer sizes are replaced by each run.
void PrepareFileDialogs(HWND main)
{
    memset(&s_record, 0, sizeof s_record);
    // The shorter form of the record, which ends at the template name.
    s_record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    s_record.hwndOwner = main;
    s_record.hInstance = g_srk.instance;
    s_record.nMaxFile = 260;
    s_record.nMaxFileTitle = 512;
}

bool RunOpenPlaylistDialog()
{
    return RunPlaylistDialog(false, IDS_OPEN_TITLE, IDS_OPEN_FILTER);
}

bool RunSavePlaylistDialog()
{
    return RunPlaylistDialog(true, IDS_SAVE_TITLE, IDS_SAVE_FILTER);
}

int AddSelectedFiles(const char* selection, const char* currentFolder)
{
    int added = 0;
    // A single chosen file comes as its full path, so a selection that names an existing file is
    // taken whole before the other forms are tried.
    if (FileExists(selection))
    {
        Add(selection);
        return 1;
    }
    char path[MAX_PATH + 1];
    // An explorer-style dialog separates its names by zero bytes, so as a C string the selection
    // is just the folder. A second zero byte must end the names, or the loop runs past the buffer.
    if (_stricmp(selection, currentFolder) == 0)
    {
        // The list form: the folder, then names, each ended by a zero byte.
        for (const char* name = selection + strlen(selection) + 1; *name; name += strlen(name) + 1)
            // A joined path over 260 characters names no file the
            // playlist could hold: it is skipped.
            if (Join(path, selection, name, strlen(name)))
            {
                Add(path);
                ++added;
            }
        return added;
    }
    // The quoted form: the folder up to its last backslash, then names in
    // double quotes, each followed by a blank.
    const char* lastSlash = strrchr(selection, '\\');
    const char* quote = strchr(selection, '"');
    // A backslash after the first quote lies within a name, so no folder can be cut off and
    // nothing is added.
    if (quote && lastSlash > quote)
        lastSlash = nullptr;
    if (!lastSlash)
        return 0;
    char folder[MAX_PATH + 1];
    // The backslash is kept, so Join adds none. In C:\Songs\"a.wrk" "b.wrk" the last backslash is
    // at index 8, the folder takes 9 characters and p starts on the first quote.
    const size_t folderLength = static_cast<size_t>(lastSlash - selection + 1);
    if (folderLength > MAX_PATH)
        return 0;
    memcpy(folder, selection, folderLength);
    folder[folderLength] = 0;
    const char* p = lastSlash + 1;
    while (*p == '"')
    {
        const char* close = strchr(p + 1, '"');
        // A name without its closing quote ends the reading with a beep; the files added before it
        // stay and are counted.
        if (!close)
        {
            ::MessageBeep(MB_OK);
            break;
        }
        if (Join(path, folder, p + 1, static_cast<size_t>(close - p - 1)))
        {
            Add(path);
            ++added;
        }
        // After the closing quote a blank leads to the next name, two characters on; anything
        // else, such as the final zero byte, ends the list.
        if (close[1] != ' ')
            break;
        p = close + 2;
    }
    return added;
}

void RunAddFilesDialog()
{
    LoadStringList(g_srk.instance, IDS_ADD_FILTER, s_filter, sizeof s_filter);
    // Only the dialog's first buffer, local to this run. AddDialogProc points the record elsewhere
    // on OK, and the next run of any dialog sets lpstrFile anew.
    char none[MAX_PATH + 1] = "";
    s_record.lpstrFilter = s_filter;
    s_record.lpstrTitle = SrkString(IDS_ADD_TITLE);
    s_record.lpstrDefExt = "WRK";
    s_record.lpstrFile = none;
    s_record.nMaxFile = sizeof none;
    s_record.lpstrFileTitle = nullptr;
    s_record.nMaxFileTitle = 0;
    s_record.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST |
                     OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    s_record.lpfnHook = AddHook;
    s_record.lpTemplateName = "OPENADDFILE";
    // AddHook adds the files while the dialog is still running, so the list's drawing is held
    // until it returns, and the dialog's result is not needed here.
    if (g_srk.list)
        ::SendMessageA(g_srk.list, WM_SETREDRAW, FALSE, 0);
    ::GetOpenFileNameA(&s_record);
    if (g_srk.list)
    {
        ::SendMessageA(g_srk.list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(g_srk.list, nullptr, TRUE);
    }
    s_record.lpfnHook = nullptr;
    s_record.lpTemplateName = nullptr;
}

// Needs a playlist: unlike Add, it uses g_srk.playlist without a test.
void InsertFiles()
{
    CPlaylist& p = *g_srk.playlist;
    if (!p.HasEntries())
    {
        const UINT ids[] = {IDM_SAVE,  IDM_SAVE_AS,   IDM_CUT,    IDM_COPY,     IDM_DELETE,   IDM_FIND,
                            IDM_FIND_NEXT, IDM_REWIND, IDM_ALL_AUTO, IDM_ALL_WAIT_KEY, IDM_ALL_DELAY};
        for (UINT id : ids)
            EnableCommand(id, true);
    }
    const int before = p.LineCount();
    RunAddFilesDialog();
    // RunAddFilesDialog returns nothing, so the line count tells whether files came in. The change
    // is marked and recorded once for the whole run, not for each file.
    if (p.LineCount() != before)
    {
        p.MarkModified();
        p.RecordUndo(UndoNone, p.Selection(), -1);
    }
    p.SelectAdjusted(p.Selection());
    if (p.HasEntries() && !p.m_bPlaying)
        EnableAllButtons(true);
    RedrawButton(IDB_INSERT, false);
}
