/*
 * Runs up to two modal dialogs in a row: the first offers a drive search and, on OK, carries it
 * out; the second lists the folders found and migrates the one picked. Both work on one search
 * object, g_search, which is dropped before and after the wizard, so its results last for a single
 * run. The first dialog ends with IDOK even when nothing was found, so RunMigrationWizard looks at
 * the found list before it opens the second.
 */
#include "src32/wnx/shell/migration/MigrationWizard.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/migration/IniMigration.h"
#include "src32/wnx/shell/migration/MigrationIds.h"
#include "src32/wnx/shell/migration/OldInstallSearch.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The search and its results, for the life of the wizard.
std::unique_ptr<COldInstallSearch> g_search;

// Creates the search on first use, so a caller that asks before any search gets an empty list
// rather than a null pointer.
COldInstallSearch& MigrationWizardSearch()
{
    if (!g_search)
        g_search.reset(new COldInstallSearch(ProgramFolder()));
    return *g_search;
}

void DrawPicture(HWND dialog, HDC dc)
{
    HWND frame = ::GetDlgItem(dialog, IDC_MIGRATE_PICTURE);
    HBITMAP picture = ::LoadBitmapA(g_hInstance, "WIZARD");
    if (!frame || !picture)
        return;
    BITMAP info;
    ::GetObjectA(picture, sizeof info, &info);
    // The window rectangle comes in screen coordinates and is mapped to the dialog's client area,
    // which dc draws in. With box.left 10, box.right 110 and a picture 60 wide, the left edge is
    // (10 + 110 - 60) / 2 = 30, which leaves 20 on either side.
    RECT box;
    ::GetWindowRect(frame, &box);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    HDC memory = ::CreateCompatibleDC(dc);
    // The old bitmap is kept to be selected back: a bitmap still selected into a device context
    // cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(dc, (box.left + box.right - info.bmWidth) / 2, (box.top + box.bottom - info.bmHeight) / 2, info.bmWidth,
             info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
}

INT_PTR MigrateMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        ::SetDlgItemTextA(dialog, IDC_MIGRATE_TEXT, LoadProgramString(IDS_MIGRATE_WELCOME).c_str());
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(dialog, &paint);
        DrawPicture(dialog, dc);
        ::EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            ::EnableWindow(::GetDlgItem(dialog, IDOK), FALSE);
            ::EnableWindow(::GetDlgItem(dialog, IDCANCEL), FALSE);
            {
                // The inner block ends the wait cursor's life before the dialog is closed.
                CWaitCursor wait;
                SearchOldInstallations();
            }
            ::EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// The selected line of the list, or "" when nothing is selected or the text is too long.
// LB_GETTEXTLEN leaves out the terminator, so 259 characters still fit the buffer of 260.
std::string SelectedFolder(HWND list)
{
    const LRESULT index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return std::string();
    char text[MAX_PATH] = "";
    if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < MAX_PATH)
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

void Migrate(HWND dialog)
{
    const std::string chosen = SelectedFolder(::GetDlgItem(dialog, IDC_MIGRATE_FOLDERS));
    MigrationWizardSearch().SetChosen(chosen);
    if (!chosen.empty())
    {
        CWaitCursor wait;
        // The found list is no longer needed: chosen is a copy read from the list box, and nothing
        // reads Found() after this dialog.
        MigrationWizardSearch().ClearFound();
        MigrateIniSettings(chosen, ProgramFolder());
    }
    ::EndDialog(dialog, IDOK);
}

INT_PTR UpgradeMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    HWND list = ::GetDlgItem(dialog, IDC_MIGRATE_FOLDERS);
    switch (message)
    {
    case WM_INITDIALOG:
    {
        for (const std::string& folder : MigrationWizardSearch().Found())
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        // Looks the newest folder up by its text, from the top (-1), since a sorted list box need
        // not keep the order of adding. If it is not there, the first line is selected.
        LRESULT newest = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(MigrationWizardSearch().Chosen().c_str()));
        ::SendMessageA(list, LB_SETCURSEL, newest == LB_ERR ? 0 : static_cast<WPARAM>(newest), 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_MIGRATE_FOLDERS && HIWORD(wParam) == LBN_DBLCLK))
        {
            Migrate(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            // The search had preset the newest folder as chosen, so Cancel has to clear it.
            MigrationWizardSearch().SetChosen(std::string());
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

int SearchOldInstallations()
{
    // A new object each time, because a search appends to its found list and would otherwise
    // repeat earlier results.
    g_search.reset(new COldInstallSearch(ProgramFolder()));
    return g_search->SearchDrives();
}

void RunMigrationWizard()
{
    g_search.reset();
    if (::DialogBoxParamA(g_hInstance, "MIGRATE", nullptr, GuardedDialogProc<MigrateMessage>, 0) == IDOK &&
        !MigrationWizardSearch().Found().empty())
        ::DialogBoxParamA(g_hInstance, "INIUPGRADE", nullptr, GuardedDialogProc<UpgradeMessage>, 0);
    g_search.reset();
}
