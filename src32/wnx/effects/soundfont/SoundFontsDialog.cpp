/*
 * Shows the song's bank files in an owner-drawn list and changes them through the SoundFont
 * support calls. The list stores only bank numbers; each row's text is read from CurrentSeq when
 * it is drawn, so a repaint is enough to show a change. Attaching and detaching keep three things
 * in step: the name in the song, the bank in the device and the instrument's patch lists. Files
 * are chosen through a replaceable function pointer, and the views are told about the instruments
 * once, after the dialog closes.
 */
#include "src32/wnx/effects/soundfont/SoundFontsDialog.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/effects/soundfont/SoundFontIds.h"
#include "src32/wnx/effects/soundfont/SoundFontSupport.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/PromptBox.h"

namespace {

// Banks run from 0 to 127; bank 0 is listed but cannot be attached or detached.
const int kBanks = 128;
// "SearchFolders" holds up to 1,024 characters.
const int kLocationsSize = 1025;

void MarkSongChanged()
{
    // Only the step from 0 to 1 refreshes the title; later changes just count up.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Gives an empty string for no song, no entry or a null name, so callers have a single case to
// test.
std::string SongBankFile(int bank)
{
    const char* file = nullptr;
    return CurrentSeq && CurrentSeq->GetSoundFontFileName(bank, &file) && file ? std::string(file) : std::string();
}

// path is both input and result: it arrives with the bank's present file and returns with the
// chosen one. Cancel and a failure of the system dialog both give 0.
int SystemFileChooser(HWND owner, const char* folder, char* path, int size)
{
    const std::string title = LoadProgramString(IDS_SOUNDFONT_FILE_TITLE);
    // The chosen file's name only: the dialog starts in folder.
    const std::string current = path;
    const size_t slash = current.find_last_of("\\/");
    if (slash != std::string::npos)
        lstrcpynA(path, current.substr(slash + 1).c_str(), size);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The filter is a list of strings closed by an empty one; the written "\0" and the literal's
    // own terminator form that end.
    dialog.lpstrFilter = "SoundFont\0*.SF2\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(size);
    dialog.lpstrInitialDir = folder;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = "SF2";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP;
    return ::GetOpenFileNameA(&dialog) ? 1 : 0;
}

SoundFontFileChooser g_soundFontsChooser = SystemFileChooser;

// The list index is used as the bank number, which holds because InitDialog adds the banks in
// order from 0. Without a selection the result is -1.
int SelectedBank(HWND dialog)
{
    const LRESULT selected = ::SendDlgItemMessageA(dialog, IDC_SOUNDFONTS_LIST, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void EnableButtons(HWND dialog)
{
    // Covers both cases without an attachable bank: no selection (-1) and bank 0.
    const BOOL enable = SelectedBank(dialog) > 0;
    ::EnableWindow(::GetDlgItem(dialog, IDC_SOUNDFONTS_ATTACH), enable);
    ::EnableWindow(::GetDlgItem(dialog, IDC_SOUNDFONTS_DETACH), enable);
}

void InitDialog(HWND dialog)
{
    HWND list = ::GetDlgItem(dialog, IDC_SOUNDFONTS_LIST);
    // The owner-drawn list keeps the passed value as the item's data instead of a string, and
    // DrawItem reads the bank back from there.
    for (int bank = 0; bank < kBanks; ++bank)
        ::SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(bank));
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Selecting by message sends no LBN_SELCHANGE, so the buttons have to be set here.
    EnableButtons(dialog);
}

// The repaint makes the rows read the song again; focus goes through the dialog's own message so
// that the default button is kept right.
void BackToList(HWND dialog)
{
    HWND list = ::GetDlgItem(dialog, IDC_SOUNDFONTS_LIST);
    ::InvalidateRect(list, nullptr, TRUE);
    ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
}

void MeasureItem(HWND dialog, MEASUREITEMSTRUCT* measure)
{
    HDC dc = ::GetDC(dialog);
    // A fresh device context holds the system font, so the dialog's font is selected for measuring
    // and the old one put back before release.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    measure->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
    RECT client = {};
    ::GetClientRect(::GetDlgItem(dialog, IDC_SOUNDFONTS_LIST), &client);
    measure->itemWidth = static_cast<UINT>(client.right);
}

// The bank number right-aligned in three digits, then the bank's file five
// average characters from the left edge.
void DrawItem(HWND dialog, const DRAWITEMSTRUCT* draw)
{
    // An item number of -1 means an empty list has the focus: there is no row to paint, only the
    // focus rectangle.
    if (draw->itemID != static_cast<UINT>(-1))
    {
        const bool selected = (draw->itemState & ODS_SELECTED) != 0;
        ::FillRect(draw->hDC, &draw->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        ::SetBkMode(draw->hDC, TRANSPARENT);
        ::SetTextColor(draw->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        HGDIOBJ old = ::SelectObject(draw->hDC, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(draw->hDC, &metrics);
        const int bank = static_cast<int>(draw->itemData);
        char number[8];
        std::snprintf(number, sizeof number, "%3d", bank);
        SIZE digits = {};
        ::GetTextExtentPoint32A(draw->hDC, "000", 3, &digits);
        RECT r = draw->rcItem;
        // With "000" 21 pixels wide and a row starting at 0, the number ends at 23; with an
        // average character width of 6 the file text starts at 30.
        r.right = r.left + 2 + digits.cx;
        ::DrawTextA(draw->hDC, number, -1, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        r = draw->rcItem;
        r.left += 5 * metrics.tmAveCharWidth;
        // Drawn without prefix handling, so "&" in a file name shows as it is; a path that is too
        // long is shortened in the middle and keeps its file name.
        const std::string text = SoundFontBankText(bank);
        ::DrawTextA(draw->hDC, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
        ::SelectObject(draw->hDC, old);
    }
    if (draw->itemState & ODS_FOCUS)
        ::DrawFocusRect(draw->hDC, &draw->rcItem);
}

// Exceptions must not leave a window procedure, as the caller is Windows; they end here and the
// message counts as not handled. Messages that are not answered with TRUE, including WM_INITDIALOG
// after the list is filled, go on to CommonDlgHandler.
INT_PTR CALLBACK SoundFontsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG: InitDialog(dialog); break;
        case WM_MEASUREITEM:
            if (wParam == IDC_SOUNDFONTS_LIST)
            {
                MeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            if (wParam == IDC_SOUNDFONTS_LIST)
            {
                DrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam))
            {
            case IDC_SOUNDFONTS_LIST:
                if (HIWORD(wParam) == LBN_SELCHANGE)
                    EnableButtons(dialog);
                else if (HIWORD(wParam) == LBN_DBLCLK && SelectedBank(dialog) > 0)
                {
                    AttachSoundFont(SelectedBank(dialog));
                    BackToList(dialog);
                }
                return TRUE;
            case IDC_SOUNDFONTS_ATTACH:
            case IDC_SOUNDFONTS_DETACH:
                if (SelectedBank(dialog) > 0)
                {
                    if (LOWORD(wParam) == IDC_SOUNDFONTS_ATTACH)
                        AttachSoundFont(SelectedBank(dialog));
                    else
                        DetachSoundFont(SelectedBank(dialog));
                }
                // Runs even when nothing was attached or detached, so the focus returns from the
                // button to the list.
                BackToList(dialog);
                return TRUE;
            case IDC_SOUNDFONTS_LOCATIONS:
                EditSoundFontLocations();
                BackToList(dialog);
                return TRUE;
            default: break;
            }
            break;
        default: break;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

// The dialog's table names no control: the list is the dialog's own.
DialogField g_fields[] = {{0, Custom, 0, 0, 0}};

} // namespace

std::string SoundFontBankText(int bank)
{
    if (bank == 0)
        return "General MIDI";
    const std::string file = SongBankFile(bank);
    return file.empty() ? "<blank>" : file;
}

// Returns the chooser in use before, so that a caller can put it back afterwards.
SoundFontFileChooser SetSoundFontFileChooser(SoundFontFileChooser chooser)
{
    const SoundFontFileChooser previous = g_soundFontsChooser;
    g_soundFontsChooser = chooser ? chooser : SystemFileChooser;
    return previous;
}

// The start folder is the first one known of the bank's present file, the saved song and the
// program. The song is given the name before the load, because the rebuilt instrument takes its
// list title from there. If the load is refused, the song still names the file, the old bank is
// already unloaded and the instrument is not rebuilt.
void AttachSoundFont(int bank)
{
    if (!CurrentSeq || bank < 1 || bank >= kBanks)
        return;
    const std::string current = SongBankFile(bank);
    std::string folder = FolderOf(current);
    if (folder.empty() && !IsSongUntitled())
        folder = FolderOf(GetSongFileName(SongFullPath));
    if (folder.empty())
        folder = ProgramFolder();
    char path[MAX_PATH] = "";
    lstrcpynA(path, current.c_str(), MAX_PATH);
    if (!g_soundFontsChooser(MessageOwner(), folder.c_str(), path, MAX_PATH) || !path[0])
        return;
    CurrentSeq->SetSoundFontFileName(bank, path);
    UnloadSoundFontBank(bank);
    {
        CWaitCursor wait;
        if (LoadSoundFontBank(path, bank))
            BuildSoundFontInstrument(CurrentSeq);
    }
    MarkSongChanged();
}

// No rebuild is needed, since unloading also deletes the bank's patch list. With support off the
// unload does nothing, but the song still loses the name.
void DetachSoundFont(int bank)
{
    if (!CurrentSeq || bank < 1 || bank >= kBanks)
        return;
    UnloadSoundFontBank(bank);
    CurrentSeq->RemoveSoundFontFileName(bank);
    MarkSongChanged();
}

void EditSoundFontLocations()
{
    // Holds 1,024 characters and the terminator, the same size SoundFontSearchList reads the
    // setting with.
    char folders[kLocationsSize] = "";
    {
        CRegKey key("SoundFonts", CRegKey::Read, CRegKey::User);
        key.GetString("SearchFolders", "", folders, sizeof folders);
    }
    if (!DoPromptBoxIds(MessageOwner(), IDS_SOUNDFONT_LOCATIONS_CAPTION, IDS_SOUNDFONT_LOCATIONS_LABEL, folders, Text,
                        0, kLocationsSize, 0))
        return;
    // Opened for writing only after the prompt is accepted, so Cancel leaves the setting alone. No
    // bank is loaded here: the new folders count the next time a song's files are searched for.
    CRegKey key("SoundFonts", CRegKey::Write, CRegKey::User);
    key.SetString("SearchFolders", folders);
    MarkSongChanged();
}

void DoSoundFontsDialog()
{
    if (!IsSoundFontSupportOn())
        return;
    // The previous help topic is kept and put back, so help opened after the dialog refers to what
    // was active before.
    const unsigned long previousHelp = SetHelpContext(CMD_SOUNDFONTS);
    DoFieldDialog(MessageOwner(), "SOUNDFONTS", g_fields, 1, SoundFontsDialogProc);
    SetHelpContext(previousHelp);
    // Sent however the dialog was closed, because attaching and detaching take effect at once and
    // are not undone by Cancel.
    UpdateAllViews(nullptr, HINT_INSTRUMENTS, -1);
}

void SoundFontsCommand(HWND, UINT)
{
    DoSoundFontsDialog();
}

int SoundFontsCommandEnabled(UINT id)
{
    return IsSoundFontSupportOn() && EnabledWhenStopped(id);
}
