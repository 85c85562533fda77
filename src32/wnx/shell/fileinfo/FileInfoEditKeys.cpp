/*
 * Puts a procedure in front of the form's edit controls that handles Tab and Esc itself and passes
 * other keys to the original one. It also notes in FileInfoView which edit last had the focus.
 */
#include "src32/wnx/shell/fileinfo/FileInfoEditKeys.h"

#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/fileinfo/FileInfoIds.h"
#include "src32/wnx/shell/fileinfo/FileInfoView.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

// Every edit shares the class procedure, so one saved address serves all.
WNDPROC g_editProc = nullptr;

// Relies on consecutive edit ids: Tab on 12 gives 13 and wraps to 6, Shift+Tab on 6 gives 5 and
// wraps to 12.
void FocusNeighbour(HWND edit, bool backwards)
{
    const int id = ::GetDlgCtrlID(edit);
    int next = backwards ? id - 1 : id + 1;
    if (next > IDC_FILEINFO_COMMENTS)
        next = IDC_FILEINFO_TITLE;
    if (next < IDC_FILEINFO_TITLE)
        next = IDC_FILEINFO_COMMENTS;
    ::SetFocus(::GetDlgItem(::GetParent(edit), next));
}

LRESULT HandleEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (wParam == VK_TAB)
        {
            FocusNeighbour(edit, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return 0;
        }
        if (wParam == VK_ESCAPE)
        {
            // Posted: the edit is one of the windows the close destroys.
            ::PostMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(::GetParent(edit)), 0);
            return 0;
        }
        break;
    // Swallowing the key press does not stop its WM_CHAR, so Tab and Esc (27) are dropped here
    // too, before the edit can act on them.
    case WM_CHAR:
        if (wParam == '\t' || wParam == 27)
            return 0;
        break;
    case WM_SETFOCUS:
        if (FileInfoView && ::GetParent(edit) == FileInfoView->m_window)
            FileInfoView->m_lastFocus = ::GetDlgCtrlID(edit);
        break;
    default:
        break;
    }
    return ::CallWindowProcA(g_editProc, edit, message, wParam, lParam);
}

} // namespace

void SubclassFileInfoEdit(HWND edit)
{
    const LONG_PTR proc = reinterpret_cast<LONG_PTR>(GuardedWindowProc<HandleEditMessage>);
    const auto previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, proc));
    // Only the first address is kept; subclassing an edit twice would otherwise save this
    // procedure and make it call itself.
    if (!g_editProc)
        g_editProc = previous;
}
