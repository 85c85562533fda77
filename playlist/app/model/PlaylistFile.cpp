/*
 * Loads and saves the playlist as text and carries out New, Open, Save and Save As. The commands
 * share the path, title and list in g_srk and the flag m_bModified: PromptSave stands before a
 * list is thrown away, SavePlaylist falls back on SavePlaylistAs, and both end in
 * WritePlaylistFile and SavedAs. OpenPlaylist settles the path, has ReadPlaylistFile fill the
 * list, then appends the end line before it selects and cues the first entry. The end line exists
 * only in the list, so writing skips it and loading has to put it back.
 */
#include "playlist/app/model/PlaylistFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "playlist/app/dialogs/FileDialogs.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/model/RecentFiles.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/window/Title.h"

namespace {

// The file name and extension of path.
const char* TitleOf(const char* path)
{
    // The later of the two separators counts, so "C:\a/b.ply" gives "b.ply"; a path without either
    // is returned whole.
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    if (other > slash)
        slash = other;
    return slash ? slash + 1 : path;
}

bool HasPlaylistExtension(const char* path)
{
    const char* dot = strrchr(path, '.');
    return dot && (_stricmp(dot, ".ply") == 0 || _stricmp(dot, ".set") == 0);
}

// The folder part of path (without its last backslash, but with it for a
// drive root) into folder; false when path has none.
bool FolderOf(const char* path, char* folder, size_t size)
{
    strncpy(folder, path, size - 1);
    folder[size - 1] = 0;
    char* slash = strrchr(folder, '\\');
    if (!slash)
        return false;
    // Keeps the backslash only for a root: "C:\x.ply" gives "C:\", "C:\sets\x.ply" gives
    // "C:\sets". The test for the first character comes first, so slash[-1] is not read before the
    // buffer.
    slash[slash == folder || slash[-1] == ':' ? 1 : 0] = 0;
    return true;
}

// A short write counts as a failure too, which keeps WritePlaylistFile from putting a cut-off file
// in place.
bool WriteAll(HANDLE file, const char* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

} // namespace

// Makes the playlist's folder the current directory first, so that relative names in the entries
// resolve against it; the directory stays set afterwards.
int ReadPlaylistFile(const char* path)
{
    CPlaylist* playlist = g_srk.playlist;
    char folder[MAX_PATH];
    if (FolderOf(path, folder, sizeof folder))
        ::SetCurrentDirectoryA(folder);
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD size = ::GetFileSize(file, nullptr);
    // One byte more than the file holds, for the terminating zero that LoadText needs.
    char* text = size == INVALID_FILE_SIZE ? nullptr : static_cast<char*>(calloc(size + 1, 1));
    if (!text)
    {
        ::CloseHandle(file);
        SrkMessageBox(IDS_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, text, size, &read, nullptr);
    ::CloseHandle(file);
    text[ok ? read : 0] = 0;
    const int loaded = playlist->LoadText(text);
    free(text);
    if (!loaded)
    {
        playlist->Reset();
        playlist->AppendEndLine();
        // The end line is selected, so that what is inserted next goes
        // before it.
        playlist->SelectAdjusted(0);
        SrkMessageBox(IDS_FORMAT_ERROR, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int WritePlaylistFile(const char* path)
{
    CPlaylist* playlist = g_srk.playlist;
    // The text goes into a new file in the same folder first; the old
    // playlist is replaced only once the new one is whole on disk.
    char folder[MAX_PATH];
    if (!FolderOf(path, folder, sizeof folder))
        strcpy(folder, ".");
    // GetTempFileNameA with 0 creates the file as well as naming it. It is therefore opened with
    // CREATE_ALWAYS below, and has to be deleted on each path that fails.
    char temp[MAX_PATH];
    if (!::GetTempFileNameA(folder, "ply", 0, temp))
        return 0;
    HANDLE file = ::CreateFileA(temp, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        ::DeleteFileA(temp);
        return 0;
    }
    bool ok = true;
    const int lines = playlist->LineCount();
    // Stops before the last line, which is the end line and not an entry. The first line that
    // cannot be read or written ends the loop.
    for (int i = 0; ok && i < lines - 1; ++i)
    {
        char text[kEntryChars + 1];
        ok = playlist->LineText(i, text) && WriteAll(file, text, static_cast<DWORD>(strlen(text))) &&
             WriteAll(file, "\r\n", 2);
    }
    // The calls stand left of "&& ok" so that they run even after a failed write; the handle must
    // be closed before the file can be moved or deleted.
    ok = ::FlushFileBuffers(file) && ok;
    ok = ::CloseHandle(file) && ok;
    if (ok)
        ok = ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok)
        ::DeleteFileA(temp);
    return ok ? 1 : 0;
}

namespace {

// Runs only after a successful write; the cleared flag is what tells PromptSave that the save
// happened.
void SavedAs(const char* path)
{
    g_srk.playlist->m_bModified = false;
    UpdateTitle(g_srk.main, g_srk.fileTitle);
    AddRecentFile(path);
}

} // namespace

void SavePlaylistAs()
{
    if (RunSavePlaylistDialog())
    {
        if (WritePlaylistFile(g_srk.playlistPath))
            SavedAs(g_srk.playlistPath);
        else
            SrkMessageBox(IDS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    ::SetFocus(g_srk.list);
}

void SavePlaylist()
{
    // Without a path, or when writing to it fails, the user gets the Save As dialog instead.
    if (g_srk.playlistPath[0] && WritePlaylistFile(g_srk.playlistPath))
    {
        SavedAs(g_srk.playlistPath);
        return;
    }
    ::SetFocus(g_srk.list);
    SavePlaylistAs();
}

// Answering No returns 1 with m_bModified still set; OpenPlaylist and NewPlaylist clear it
// themselves.
int PromptSave()
{
    const int answer = g_srk.fileTitle[0]
        ? SrkMessageBox(IDS_FILE_CHANGED, MB_YESNOCANCEL | MB_ICONQUESTION, g_srk.fileTitle)
        : SrkMessageBox(IDS_UNTITLED_CHANGED, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return 0;
    if (answer == IDYES)
    {
        SavePlaylist();
        // A save that failed or was cancelled keeps the changes unsaved:
        // whatever asked must not go on to throw them away.
        if (g_srk.playlist->m_bModified)
            return 0;
    }
    return 1;
}

void OpenPlaylist()
{
    CPlaylist* playlist = g_srk.playlist;
    if (playlist->m_bModified && !PromptSave())
        return;
    playlist->m_bModified = false;
    // Each flag serves one opening and is cleared here. With either set the path is already in
    // g_srk.playlistPath; otherwise the dialog is run with path and title emptied.
    if (playlist->m_bCommandLineOpen)
    {
        playlist->m_bCommandLineOpen = false;
        if (!HasPlaylistExtension(g_srk.playlistPath))
        {
            SrkMessageBox(IDS_NOT_A_PLAYLIST, MB_OK | MB_ICONEXCLAMATION);
            g_srk.playlistPath[0] = 0;
            return;
        }
        strcpy(g_srk.fileTitle, TitleOf(g_srk.playlistPath));
    }
    else if (playlist->m_bRecentOpen)
    {
        playlist->m_bRecentOpen = false;
        strcpy(g_srk.fileTitle, TitleOf(g_srk.playlistPath));
    }
    else
    {
        g_srk.playlistPath[0] = 0;
        g_srk.fileTitle[0] = 0;
        RunOpenPlaylistDialog();
    }
    if (!ReadPlaylistFile(g_srk.playlistPath))
        return;
    AddRecentFile(g_srk.playlistPath);
    // Must come before selecting and cueing: the last line counts as the end line, so without it a
    // single entry would be taken for the end and not be cued.
    playlist->AppendEndLine();
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    playlist->SelectAdjusted(0);
    // The old medium is closed while its player still exists; CueEntry may delete that player to
    // make the new one.
    StopAndClose(g_srk.main);
    CueEntry(g_srk.main);
    UpdateTitle(g_srk.main, g_srk.fileTitle);
    if (g_srk.readout)
        ::SetWindowTextA(g_srk.readout, "");
    ::SetFocus(g_srk.list);
    EnableCommand(IDM_UNDO, false);
    EnableCommand(IDM_REDO, false);
}

void NewPlaylist()
{
    CPlaylist* playlist = g_srk.playlist;
    StopAndClose(g_srk.main);
    if (playlist->m_bModified && !PromptSave())
        return;
    // With the path empty, the next SavePlaylist goes to the Save As dialog instead of overwriting
    // the previous file.
    g_srk.playlistPath[0] = 0;
    g_srk.fileTitle[0] = 0;
    playlist->m_bModified = false;
    playlist->Reset();
    UpdateTitle(g_srk.main, g_srk.fileTitle);
    playlist->AppendEndLine();
    ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
    if (g_srk.readout)
        ::SetWindowTextA(g_srk.readout, "");
    EnableAllButtons(false);
    ::SetFocus(g_srk.list);
    EnableCommand(IDM_UNDO, false);
    EnableCommand(IDM_REDO, false);
    BuildRecentMenu();
}
