/*
 * Runs the program's small modal dialogs: each Run function hands a template name and a dialog
 * procedure to RunModal, which blocks until the procedure calls EndDialog. The delay and search
 * dialogs act on g_srk.playlist from their IDOK branch, so their outcome travels through the
 * playlist and the stored search options, not through RunModal's return value. The procedures
 * catch C++ exceptions themselves, so that none unwinds through the window manager code that
 * called them.
 */
#include "playlist/app/dialogs/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "playlist/app/settings/SrkSettings.h"
#include "util/window/CenterWindow.h"

INT_PTR RunModal(HWND owner, const char* name, DLGPROC procedure)
{
    // DialogBoxParamA gives -1 when the dialog can't be created, for instance for a missing
    // template. The procedures here end with 0 or 1, so -1 can't be mistaken for an answer.
    const INT_PTR result = ::DialogBoxParamA(g_srk.instance, name, owner, procedure, 0);
    if (result == -1)
        SrkMessageBox(IDS_DIALOG_ERROR, MB_OK | MB_ICONEXCLAMATION);
    return result;
}

int DelayFromText(const char* text)
{
    // atoi gives 0 for text without a leading number, so "abc" and "-3" both come out as 0, while
    // "12s" gives 12.
    const int value = atoi(text);
    return value > 0 ? value : 0;
}

INT_PTR CALLBACK SetDelayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            ::SetFocus(::GetDlgItem(dialog, IDC_DELAY_SECONDS));
            // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its
            // default control.
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK)
            {
                char text[16] = "";
                ::GetDlgItemTextA(dialog, IDC_DELAY_SECONDS, text, sizeof text);
                const bool all = g_srk.playlist && g_srk.playlist->m_bApplyToAll;
                SetStartMode(DelayFromText(text), all);
                // SetStartMode returns early on a list without entries and then leaves the flag
                // set, so it is cleared here too; otherwise the next delay would go to every
                // entry.
                if (g_srk.playlist)
                    g_srk.playlist->m_bApplyToAll = false;
                ::EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL)
            {
                // A cancelled request for all entries must not carry over to the next use of the
                // dialog.
                if (g_srk.playlist)
                    g_srk.playlist->m_bApplyToAll = false;
                ::EndDialog(dialog, 0);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

void RunSetDelayDialog(HWND main)
{
    RunModal(main, "SETDELAY", SetDelayProc);
}

INT_PTR CALLBACK SearchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
        {
            const SrkSearchOptions o = ReadSearchOptions();
            ::CheckDlgButton(dialog, IDC_SEARCH_PATH, o.includePath ? BST_CHECKED : BST_UNCHECKED);
            ::CheckDlgButton(dialog, IDC_SEARCH_CASE, o.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
            ::CheckDlgButton(dialog, IDC_SEARCH_BACK, o.backwards ? BST_CHECKED : BST_UNCHECKED);
            ::SetFocus(::GetDlgItem(dialog, IDC_SEARCH_TEXT));
            CenterWindow(dialog, 0);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK)
            {
                SrkSearchOptions o;
                o.includePath = ::IsDlgButtonChecked(dialog, IDC_SEARCH_PATH) == BST_CHECKED;
                o.caseSensitive = ::IsDlgButtonChecked(dialog, IDC_SEARCH_CASE) == BST_CHECKED;
                o.backwards = ::IsDlgButtonChecked(dialog, IDC_SEARCH_BACK) == BST_CHECKED;
                // Stored before Find runs, since the search reads its options back from the
                // settings.
                WriteSearchOptions(o);
                char text[259] = "";
                ::GetDlgItemTextA(dialog, IDC_SEARCH_TEXT, text, sizeof text);
                ::EndDialog(dialog, 1);
                // EndDialog only marks the dialog for closing, and it goes away after this
                // procedure returns. Find gives -1 for no match, which is passed on to
                // ShowFoundLine as well.
                if (g_srk.playlist)
                {
                    ShowFoundLine(g_srk.main, g_srk.playlist->Find(text));
                    ::SetFocus(g_srk.list);
                }
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL)
            {
                ::EndDialog(dialog, 0);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

void RunSearchDialog(HWND main)
{
    RunModal(main, "SEARCH", SearchProc);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    static HBRUSH s_brush = nullptr;
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
        {
            ::SetDlgItemTextA(dialog, IDC_ABOUT_CREDITS, "");
            ::SetDlgItemTextA(dialog, IDC_ABOUT_PRODUCT, "Norvanta Songrack(TM) 6.0");
            s_brush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
            return TRUE;
        }
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(dialog, &ps);
            // Loaded anew for each paint and therefore deleted below on each pass, whether or not
            // it was drawn.
            HBITMAP picture = ::LoadBitmapA(g_srk.instance, MAKEINTRESOURCEA(IDB_ABOUT));
            HWND frame = ::GetDlgItem(dialog, IDC_ABOUT_FRAME);
            if (picture && frame)
            {
                // The frame's rectangle comes in screen coordinates; mapping it as two points
                // moves both corners into the client coordinates that the paint device context
                // uses.
                RECT r;
                ::GetWindowRect(frame, &r);
                ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                // The bitmap's size centres it in the frame: with a frame from 10 to 110 and a
                // width of 60, the left edge is (10 + 110 - 60) / 2 = 30, leaving 20 on either
                // side.
                BITMAP info;
                ::GetObjectA(picture, sizeof info, &info);
                HDC source = ::CreateCompatibleDC(dc);
                // The previous bitmap is kept to be selected back, because a bitmap still selected
                // into a device context can't be deleted.
                HGDIOBJ old = ::SelectObject(source, picture);
                ::BitBlt(dc, (r.left + r.right - info.bmWidth) / 2, (r.top + r.bottom - info.bmHeight) / 2,
                         info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
                ::SelectObject(source, old);
                ::DeleteDC(source);
            }
            if (picture)
                ::DeleteObject(picture);
            ::EndPaint(dialog, &ps);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_ABOUT_ICON && HIWORD(wParam) == STN_CLICKED)
                return TRUE;
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            {
                ::EndDialog(dialog, 1);
                return TRUE;
            }
            break;
        // The high word of lParam is the mouse message behind WM_SETCURSOR: a press over the icon
        // shows the credits, a release clears them wherever in the dialog it is reported.
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == ::GetDlgItem(dialog, IDC_ABOUT_ICON))
            {
                if (HIWORD(lParam) == WM_LBUTTONDOWN)
                    ::SetDlgItemTextA(dialog, IDC_ABOUT_CREDITS, "Made by the Norvanta team.");
            }
            if (HIWORD(lParam) == WM_LBUTTONUP)
                ::SetDlgItemTextA(dialog, IDC_ABOUT_CREDITS, "");
            break;
        case WM_DESTROY:
            if (s_brush)
                ::DeleteObject(s_brush);
            s_brush = nullptr;
            break;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

void RunAboutDialog(HWND main)
{
    RunModal(main, "ABOUTBOX", AboutProc);
}
