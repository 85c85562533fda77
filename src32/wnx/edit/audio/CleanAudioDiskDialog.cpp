/*
 * Lists the engine's wave files that no work file names and lets the user play or delete them.
 * CleanAudioDiskDialog opens the box, and cleanAudioDiskMessage passes each button to its handler.
 * Find has to come first, since it fills the list and enables the other file buttons. The list box
 * is the only store of the paths: Play and both delete handlers read them back from it. s_playing
 * is shared by the handlers and decides whether Play starts or stops a preview, and an MCI
 * notification leads to endPreview.
 */
#include "src32/wnx/edit/audio/CleanAudioDiskDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <string>

#include "audio/engine/files/AudFileSys.h"
#include "src32/wnx/edit/audio/AudioDiskIds.h"
#include "src32/wnx/edit/audio/AudioDiskScan.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/shell/waveimport/WavePaths.h"

namespace {

// An MCI wave device with the alias "wave" is open and playing.
bool s_playing = false;

HWND item(HWND dialog, int id)
{
    return ::GetDlgItem(dialog, id);
}

void enableFileButtons(HWND dialog, bool on)
{
    for (int id : {IDC_CLEAN_PLAY, IDC_CLEAN_DELETE, IDC_CLEAN_DELETE_ALL})
        ::EnableWindow(item(dialog, id), on);
}

// While a file plays, only Play (now Stop) and Close work.
void enablePlayLocked(HWND dialog, bool on)
{
    // Play is left out on purpose: during a preview it is the Stop button.
    for (int id : {IDC_CLEAN_FIND, IDC_CLEAN_DELETE, IDC_CLEAN_DELETE_ALL})
        ::EnableWindow(item(dialog, id), on);
}

int listCount(HWND dialog)
{
    return static_cast<int>(::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_GETCOUNT, 0, 0));
}

std::string listText(HWND dialog, int index)
{
    const LRESULT length = ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        return std::string();
    // LB_GETTEXT also writes a closing null, so the buffer is one longer than the text and is cut
    // back afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Reached both from the MCI notification and from a failed start, so it closes the device whether
// or not it was opened and puts all buttons back.
void endPreview(HWND dialog)
{
    s_playing = false;
    ::mciSendStringA("close wave", nullptr, 0, nullptr);
    ::SetDlgItemTextA(dialog, IDC_CLEAN_PLAY, LoadProgramString(IDS_WAVE_PLAY).c_str());
    enablePlayLocked(dialog, true);
}

void showFolder(void* context, const std::string& folder)
{
    // The scan runs inside a button's handler without returning to the message loop, so the status
    // line has to be repainted at once by UpdateWindow to show the folder.
    HWND status = item(static_cast<HWND>(context), IDC_CLEAN_STATUS);
    ::SetWindowTextA(status, folder.c_str());
    ::UpdateWindow(status);
}

void fillList(HWND dialog, const std::vector<std::string>& files)
{
    ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_RESETCONTENT, 0, 0);
    for (const std::string& file : files)
        ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
    ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_SETCURSEL, 0, 0);
    // With an empty list the file buttons are turned off, as they would have no entry to act on.
    enableFileButtons(dialog, !files.empty());
    char status[128];
    std::snprintf(status, sizeof status, LoadProgramString(IDS_CLEAN_FILES_FOUND).c_str(),
                  static_cast<int>(files.size()));
    ::SetDlgItemTextA(dialog, IDC_CLEAN_STATUS, status);
}

void scan(HWND dialog)
{
    CAudioDiskScan scan(showFolder, dialog);
    // A work file that could not be opened leaves its references unknown:
    // the list stays as it was rather than offer files that may be in use.
    if (!scan.CollectReferences())
        return;
    // When the data folder cannot be listed nothing has been found, so the list is emptied and the
    // buttons go off.
    scan.CollectDataFiles();
    fillList(dialog, scan.Unreferenced());
}

// False when the dialog ends: the user declined, or the changed song was
// not saved (its new clips would be listed as unused).
bool readyToScan(HWND dialog)
{
    // The search reads work files from disk, so changes that exist only in memory would be
    // invisible to it.
    if (ChangeCounter != 0)
    {
        ::MessageBeep(MB_ICONWARNING);
        const std::string question = std::string(GetSongFileName(SongTitle)) + LoadProgramString(IDS_SAVE_CHANGES);
        if (AskOkCancel(dialog, question.c_str(), MB_ICONQUESTION, HELP_SAVE_CHANGES) != IDOK)
            return false;
        // The counter is tested again after the save, so the scan goes on only when no unsaved
        // change remains.
        if (!SaveSongFileAs(false, nullptr) || ChangeCounter != 0)
            return false;
    }
    const std::string warning = LoadProgramString(IDS_AUDIO_NO_UNDO_WARNING);
    return AskOkCancel(dialog, warning.c_str(), MB_ICONEXCLAMATION, -1) == IDOK;
}

void onFind(HWND dialog)
{
    if (!readyToScan(dialog))
    {
        ::EndDialog(dialog, IDCANCEL);
        return;
    }
    CWaitCursor wait;
    // This happens once the user has accepted the warning and before the scan, so undo history and
    // clipboard are gone even when the scan then fails.
    ClearUndoHistory();
    ClearClipboardSong();
    ::SetFocus(dialog);
    scan(dialog);
}

void onPlay(HWND dialog)
{
    HWND list = item(dialog, IDC_CLEAN_LIST);
    const int selected = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    ::SetFocus(list);
    if (s_playing)
    {
        // The notification that follows puts the button back.
        ::mciSendStringA("stop wave notify", nullptr, 0, dialog);
        // Cleared before the notification arrives; until then the device is still open and Find
        // and the delete buttons stay disabled.
        s_playing = false;
        return;
    }
    if (selected == LB_ERR)
        return;
    // The flag and buttons change before the device opens; each failure below therefore goes
    // through endPreview to undo them.
    s_playing = true;
    ::SetDlgItemTextA(dialog, IDC_CLEAN_PLAY, LoadProgramString(IDS_WAVE_STOP).c_str());
    enablePlayLocked(dialog, false);
    // The path quoted, so that a name with blanks or MCI words opens this
    // file and nothing else.
    const std::string path = ShortOrLongPath(listText(dialog, selected).c_str());
    if (::mciSendStringA(MciOpenWaveCommand(path).c_str(), nullptr, 0, nullptr) != 0)
    {
        ErrorBoxId(IDS_WAVE_CANNOT_PLAY);
        endPreview(dialog);
        return;
    }
    if (::mciSendStringA("play wave notify", nullptr, 0, dialog) != 0)
        endPreview(dialog);
}

void onDelete(HWND dialog)
{
    HWND list = item(dialog, IDC_CLEAN_LIST);
    const int selected = static_cast<int>(::SendMessageA(list, LB_GETCURSEL, 0, 0));
    // The test for no selection comes first, so Delete is not called without a path. When the
    // engine refuses, the entry stays in the list.
    if (selected == LB_ERR || !CAudFileSys::Delete(listText(dialog, selected).c_str()))
    {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    ::SendMessageA(list, LB_DELETESTRING, selected, 0);
    // Counted after the removal: deleting index 2 of 3 leaves 2 entries, so index 1 is selected,
    // while deleting index 0 selects the new index 0.
    const int count = listCount(dialog);
    if (count == 0)
    {
        enableFileButtons(dialog, false);
        return;
    }
    ::SendMessageA(list, LB_SETCURSEL, selected < count ? selected : count - 1, 0);
}

void onDeleteAll(HWND dialog)
{
    const std::string question = LoadProgramString(IDS_CLEAN_DELETE_ALL);
    if (AskOkCancel(FrameWindow, question.c_str(), MB_ICONEXCLAMATION, -1) != IDOK)
        return;
    // Works on index 0 each time, because removing an entry moves the rest up. The first failed
    // deletion ends the loop; that entry and those after it stay listed.
    while (listCount(dialog) > 0)
    {
        if (!CAudFileSys::Delete(listText(dialog, 0).c_str()))
        {
            ::MessageBeep(MB_ICONWARNING);
            break;
        }
        ::SendDlgItemMessageA(dialog, IDC_CLEAN_LIST, LB_DELETESTRING, 0, 0);
    }
    // After a failed deletion the list is not empty, and the buttons stay on for another try.
    if (listCount(dialog) == 0)
        enableFileButtons(dialog, false);
    ::SetFocus(dialog);
}

void onClose(HWND dialog, int id)
{
    // The close that follows does not depend on s_playing, since after Stop the flag is already
    // false while the device may still be open.
    if (s_playing)
        ::mciSendStringA("stop wave", nullptr, 0, dialog);
    ::mciSendStringA("close wave", nullptr, 0, nullptr);
    s_playing = false;
    ::EndDialog(dialog, id);
}

INT_PTR cleanAudioDiskMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        s_playing = false;
        enableFileButtons(dialog, false);
        return TRUE;
    // Comes when a file has played to its end and also after Stop, so both take the same way back
    // to the idle buttons.
    case MM_MCINOTIFY:
        endPreview(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK:
        case IDCANCEL:
            onClose(dialog, LOWORD(wParam));
            return TRUE;
        case IDC_CLEAN_FIND:
            onFind(dialog);
            return TRUE;
        case IDC_CLEAN_PLAY:
            if (HIWORD(wParam) == BN_CLICKED)
                onPlay(dialog);
            return TRUE;
        case IDC_CLEAN_DELETE:
            onDelete(dialog);
            return TRUE;
        case IDC_CLEAN_DELETE_ALL:
            onDeleteAll(dialog);
            return TRUE;
        case IDC_CLEAN_HELP:
            ShellShowHelp(HELP_CLEAN_AUDIO_DISK);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

int CleanAudioDiskDialog()
{
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const INT_PTR result = ::DialogBoxParamA(instance, "CleanAudioDisk", FrameWindow,
                                             GuardedDialogProc<cleanAudioDiskMessage>, 0);
    // DialogBoxParamA gives -1 when the box could not be made; closing it gives 1, by Cancel too.
    return result == -1 ? 0 : 1;
}
