/*
 * Shows a modeless dialog for as long as the object lives and passes its Cancel button on to a
 * callback. If the dialog cannot be created, the object still works: Bar gives null, SetLabel does
 * nothing and the export runs without a window.
 */
#include "src32/wnx/shell/netcast/NetcastProgress.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

NetcastProgress::NetcastProgress(HWND owner, std::function<void()> onCancel) : m_onCancel(std::move(onCancel))
{
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    m_window = ::CreateDialogParamA(instance, "REALAUDIO_PROGRESS", owner, GuardedDialogProc<&NetcastProgress::handle>,
                                    reinterpret_cast<LPARAM>(this));
    if (m_window)
        ::ShowWindow(m_window, SW_SHOW);
}

NetcastProgress::~NetcastProgress()
{
    if (m_window)
        ::DestroyWindow(m_window);
}

HWND NetcastProgress::Bar() const
{
    return m_window ? ::GetDlgItem(m_window, IDC_NETCAST_PROGRESS_BAR) : nullptr;
}

void NetcastProgress::SetLabel(const std::string& text)
{
    if (m_window)
        ::SetDlgItemTextA(m_window, IDC_NETCAST_PROGRESS_LABEL, text.c_str());
}

INT_PTR NetcastProgress::handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
        {
            // The procedure is static and finds its object through DWLP_USER, set in
            // WM_INITDIALOG.
            auto* self = reinterpret_cast<NetcastProgress*>(::GetWindowLongPtrA(dialog, DWLP_USER));
            // Cancel does not close the dialog, which stays up until the object is destroyed.
            // Disabling the button afterwards prevents a second press.
            if (self && self->m_onCancel)
                self->m_onCancel();
            ::EnableWindow(::GetDlgItem(dialog, IDCANCEL), FALSE);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
