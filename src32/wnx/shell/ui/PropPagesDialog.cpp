#include "src32/wnx/shell/ui/PropPagesDialog.h"

#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

const int margin = 8;   // pixels around the page and the buttons
const int buttonGap = 6; // pixels between the buttons

} // namespace

CPropPagesDlg::CPropPagesDlg(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* caption,
                             IPropertyPage* page, IPersistStream* persist, HWND parent)
    : m_owner(presetOwner), m_command(command), m_caption(caption), m_page(page), m_persist(persist),
      m_parent(parent)
{
    if (m_page)
        m_page->AddRef();
    if (m_persist)
        m_persist->AddRef();
}

CPropPagesDlg::~CPropPagesDlg()
{
    if (m_persist)
        m_persist->Release();
    if (m_page)
        m_page->Release();
    CoTaskMemFree(m_info.pszTitle);
    CoTaskMemFree(m_info.pszDocString);
    CoTaskMemFree(m_info.pszHelpFile);
}

INT_PTR CPropPagesDlg::DoModal()
{
    if (!m_page)
        return 2;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 200, 100,
                      m_caption ? m_caption : "", 8, UiText(UiStr::PromptFace));
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 140, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptOk));
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 140, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptCancel));
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 140, 42, 50, 14, IdHelp, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptHelp));
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), m_parent,
                                                   GuardedDialogProc<&CPropPagesDlg::handleMessage>,
                                                   reinterpret_cast<LPARAM>(this));
    return result == 1 ? 1 : 2;
}

// The page takes the dialog's top left; the buttons stand in a column to
// its right, and the dialog grows to hold both.
bool CPropPagesDlg::init(HWND dialog)
{
    m_dialog = dialog;
    m_page->SetPageSite(nullptr);
    m_page->GetPageInfo(&m_info);
    const RECT pageRect = {margin, margin, margin + m_info.size.cx, margin + m_info.size.cy};
    if (FAILED(m_page->Activate(dialog, &pageRect, TRUE)))
        return false;

    RECT button;
    GetWindowRect(GetDlgItem(dialog, IDOK), &button);
    const int buttonWidth = button.right - button.left, buttonHeight = button.bottom - button.top;
    const int buttonsX = pageRect.right + margin;
    const int ids[] = {IDOK, IDCANCEL, IdHelp};
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(dialog, ids[i]), buttonsX, margin + i * (buttonHeight + buttonGap), buttonWidth,
                   buttonHeight, FALSE);
    const int columnHeight = 3 * buttonHeight + 2 * buttonGap;
    RECT client = {0, 0, buttonsX + buttonWidth + margin,
                   margin + (m_info.size.cy > columnHeight ? m_info.size.cy : columnHeight) + margin};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    const int width = client.right - client.left, height = client.bottom - client.top;
    RECT owner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_parent)
        GetWindowRect(m_parent, &owner);
    SetWindowPos(dialog, nullptr, owner.left + ((owner.right - owner.left) - width) / 2,
                 owner.top + ((owner.bottom - owner.top) - height) / 2, width, height, SWP_NOZORDER);
    if (m_command && m_command->GetName())
        SetWindowTextA(dialog, m_command->GetName());
    ShowWindow(dialog, SW_SHOW);
    return true;
}

// Apply shows its own message for a bad field and keeps the dialog open.
bool CPropPagesDlg::ok()
{
    if (FAILED(m_page->Apply()))
        return false;
    return !m_owner || m_owner->BeforeSave() != 0;
}

INT_PTR CPropPagesDlg::handleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* self = reinterpret_cast<CPropPagesDlg*>(lParam);
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        if (!self->init(dialog))
            EndDialog(dialog, 2);
        return TRUE;
    }
    auto* self = reinterpret_cast<CPropPagesDlg*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!self)
        return FALSE;
    switch (message)
    {
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK:
            if (self->ok())
                EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        case IdHelp: ShellShowHelp(ShellHelpContext()); return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY:
        self->m_page->Deactivate();
        return FALSE;
    default: return FALSE;
    }
}
