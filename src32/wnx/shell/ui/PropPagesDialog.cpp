#include "src32/wnx/shell/ui/PropPagesDialog.h"

#include <commctrl.h>

#include <string>

#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/GenPropPage.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"
#include "src32/wnx/effects/presets/PresetBar.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

const int margin = 8;    // pixels around the page and the buttons
const int buttonGap = 6; // pixels between the buttons
const UINT kTabId = 1097;
const int kPresetCombo = 1092, kPresetLabel = 1093, kPresetSave = 1094, kPresetDelete = 1095;
const int kAudition = 1096;
// The program's shared "Stop" text, which the Audition button shows while
// it plays.
const UINT kStopText = 1768;
// Posted by a command's audition once playback has started.
const UINT kAuditionStarted = WM_APP + 4;
// Posted to itself when a page selected a tab on its own (an effect page
// does when the mode it reads differs from its own): the tab is served once
// the page's call into the dialog has returned.
const UINT kPageChoseTab = WM_APP + 5;

HWND openPlugInDialog = nullptr;

void freePageInfo(PROPPAGEINFO& info)
{
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    info.pszTitle = info.pszDocString = info.pszHelpFile = nullptr;
}

} // namespace

HWND GetOpenPlugInDialog()
{
    return openPlugInDialog;
}

void SetOpenPlugInDialog(HWND dialog)
{
    openPlugInDialog = dialog;
}

HRESULT STDMETHODCALLTYPE CPropPagesDlg::Site::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite))
    {
        *object = static_cast<IPropertyPageSite*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CPropPagesDlg::Site::OnStatusChange(DWORD flags)
{
    // An edit on a page forgets the preset chosen last.
    if ((flags & PROPPAGESTATUS_DIRTY) && m_owner.m_presets)
        m_owner.m_presets->OnPageChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPropPagesDlg::Site::GetLocaleID(LCID* locale)
{
    if (!locale)
        return E_INVALIDARG;
    *locale = GetUserDefaultLCID();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPropPagesDlg::Site::GetPageContainer(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CPropPagesDlg::Site::TranslateAccelerator(MSG*)
{
    return S_FALSE;
}

CPropPagesDlg::CPropPagesDlg(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* caption,
                             IPropertyPage* page, IPersistStream* persist, HWND parent)
    : m_owner(presetOwner), m_command(command), m_caption(caption), m_persist(persist), m_parent(parent),
      m_site(*this)
{
    if (m_persist)
        m_persist->AddRef();
    if (page)
    {
        page->AddRef();
        PageEntry entry = {page, {}};
        entry.info.cb = sizeof entry.info;
        page->SetPageSite(nullptr);
        page->GetPageInfo(&entry.info);
        m_pages.push_back(entry);
    }
}

CPropPagesDlg::CPropPagesDlg(IUnknown* filter, IHasPresetUI* presetOwner, const char* caption,
                             IPropPageCommand* command, UINT commandId, HWND parent)
    : m_owner(presetOwner), m_command(command), m_caption(caption), m_filter(filter), m_persist(nullptr),
      m_commandId(commandId), m_parent(parent), m_site(*this)
{
    if (!m_filter)
        return;
    m_filter->AddRef();
    m_filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&m_persist));
    ISpecifyPropertyPages* specify = nullptr;
    if (FAILED(m_filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify))) || !specify)
        return;
    const HRESULT listed = specify->GetPages(&m_pageClsids);
    specify->Release();
    if (FAILED(listed))
    {
        m_pageClsids = CAUUID();
        return;
    }
    bool failed = m_pageClsids.cElems == 0;
    for (ULONG i = 0; i < m_pageClsids.cElems && !failed; ++i)
    {
        IPropertyPage* page = nullptr;
        if (FAILED(CoCreateInstance(m_pageClsids.pElems[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                    reinterpret_cast<void**>(&page))) ||
            !page)
        {
            failed = true;
            break;
        }
        PageEntry entry = {page, {}};
        entry.info.cb = sizeof entry.info;
        m_pages.push_back(entry);
        IUnknown* objects[] = {m_filter};
        failed = FAILED(page->SetPageSite(&m_site)) || FAILED(page->SetObjects(1, objects)) ||
                 FAILED(page->GetPageInfo(&m_pages.back().info));
    }
    if (failed)
        dropPages();
}

void CPropPagesDlg::dropPages()
{
    for (PageEntry& entry : m_pages)
    {
        if (m_filter)
        {
            entry.page->SetObjects(0, nullptr);
            entry.page->SetPageSite(nullptr);
        }
        entry.page->Release();
        freePageInfo(entry.info);
    }
    m_pages.clear();
    CoTaskMemFree(m_pageClsids.pElems);
    m_pageClsids = CAUUID();
    if (m_filter && m_persist)
    {
        m_persist->Release();
        m_persist = nullptr;
    }
}

CPropPagesDlg::~CPropPagesDlg()
{
    delete m_presets;
    dropPages();
    delete m_mixingPage;
    if (m_persist)
        m_persist->Release();
    if (m_filter)
        m_filter->Release();
}

INT_PTR CPropPagesDlg::DoModal()
{
    if (m_pages.empty())
        return 2;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 200, 100,
                      m_caption ? m_caption : "", 8, UiText(UiStr::PromptFace));
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 140, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptOk));
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 140, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptCancel));
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 140, 42, 50, 14, kAudition, CDialogTemplate::ButtonClass,
              "Audition");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 140, 60, 50, 14, IdHelp, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptHelp));
    if (m_filter && m_persist)
    {
        t.AddItem(child | SS_LEFT, 4, 6, 26, 8, kPresetLabel, CDialogTemplate::StaticClass, "Preset:");
        t.AddItem(child | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 32, 4, 110, 120,
                  kPresetCombo, CDialogTemplate::ComboBoxClass, "");
        t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 146, 4, 34, 14, kPresetSave, CDialogTemplate::ButtonClass,
                  "Save");
        t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 182, 4, 34, 14, kPresetDelete, CDialogTemplate::ButtonClass,
                  "Delete");
    }
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), m_parent,
                                                   GuardedDialogProc<&CPropPagesDlg::handleMessage>,
                                                   reinterpret_cast<LPARAM>(this));
    if (m_filter)
        SetOpenPlugInDialog(nullptr);
    return result == 1 ? 1 : 2;
}

// Two or more pages get a tab control, one tab per page title in page
// order; m_rcPage becomes its display area. False when a title cannot be
// converted.
bool CPropPagesDlg::initTabs(HWND dialog, SIZE pageSize, int top)
{
    m_tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, margin,
                            margin, 10, 10, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabId)),
                            GetModuleHandleA(nullptr), nullptr);
    if (!m_tab)
        return false;
    SendMessageA(m_tab, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        char title[128] = "";
        const wchar_t* wide = m_pages[i].info.pszTitle ? m_pages[i].info.pszTitle : L"";
        if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, title, sizeof title, nullptr, nullptr))
            return false;
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = title;
        SendMessageA(m_tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    RECT r = {0, 0, pageSize.cx + margin, pageSize.cy + margin};
    SendMessageA(m_tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    OffsetRect(&r, margin - r.left, top - r.top);
    MoveWindow(m_tab, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    m_rcPage = r;
    SendMessageA(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&m_rcPage));
    return true;
}

// The preset row: label, combo, Save and Delete at the top; the pages go
// a margin below it.
void CPropPagesDlg::layOutPresetBar(HWND dialog, int* top)
{
    m_presets = new CPresetBar(GetDlgItem(dialog, kPresetCombo), PresetClassIdOf(m_owner), m_filter, m_persist,
                               m_owner);
    RECT combo;
    GetWindowRect(GetDlgItem(dialog, kPresetCombo), &combo);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&combo), 2);
    const int comboHeight = static_cast<int>(SendDlgItemMessageA(dialog, kPresetCombo, CB_GETITEMHEIGHT,
                                                                 static_cast<WPARAM>(-1), 0)) + 6;
    *top = combo.top + (comboHeight > 0 ? comboHeight : 20) + margin;
}

// Save: the page's values applied and the owner's consent first.
void CPropPagesDlg::savePreset()
{
    if (m_pages[m_current].page->Apply() != S_OK)
        return;
    if (m_owner && !m_owner->BeforeSave())
        return;
    m_presets->SavePreset();
}

// The page area (or the tab control) takes the dialog's top left; the
// buttons stand in a column to its right, and the dialog grows to hold both.
bool CPropPagesDlg::init(HWND dialog)
{
    m_dialog = dialog;
    if (m_filter)
        SetOpenPlugInDialog(dialog);
    if (m_mixing && m_filter && !addMixingPage())
        return false;
    SIZE pageSize = {0, 0};
    for (const PageEntry& entry : m_pages)
    {
        pageSize.cx = entry.info.size.cx > pageSize.cx ? entry.info.size.cx : pageSize.cx;
        pageSize.cy = entry.info.size.cy > pageSize.cy ? entry.info.size.cy : pageSize.cy;
    }
    int top = margin;
    if (m_filter && m_persist)
        layOutPresetBar(dialog, &top);
    RECT area = {margin, top, margin + pageSize.cx, top + pageSize.cy};
    m_rcPage = area;
    if (m_pages.size() >= 2)
    {
        if (!initTabs(dialog, pageSize, top))
            return false;
        GetWindowRect(m_tab, &area);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    }

    RECT button;
    GetWindowRect(GetDlgItem(dialog, IDOK), &button);
    const int buttonWidth = button.right - button.left, buttonHeight = button.bottom - button.top;
    const int buttonsX = area.right + margin;
    const int ids[] = {IDOK, IDCANCEL, kAudition, IdHelp};
    const int buttons = sizeof ids / sizeof ids[0];
    for (int i = 0; i < buttons; ++i)
        MoveWindow(GetDlgItem(dialog, ids[i]), buttonsX, margin + i * (buttonHeight + buttonGap), buttonWidth,
                   buttonHeight, FALSE);
    const int columnHeight = buttons * buttonHeight + (buttons - 1) * buttonGap;
    const int areaHeight = area.bottom - margin;
    if (m_presets)
    {
        // The row reaches at least as far as the Delete button.
        RECT deleteButton;
        GetWindowRect(GetDlgItem(dialog, kPresetDelete), &deleteButton);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&deleteButton), 2);
        if (deleteButton.right > area.right)
        {
            if (m_tab)
            {
                area.right = deleteButton.right;
                MoveWindow(m_tab, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
            }
            else
                area.right = deleteButton.right;
            for (int i = 0; i < buttons; ++i)
                MoveWindow(GetDlgItem(dialog, ids[i]), area.right + margin, margin + i * (buttonHeight + buttonGap),
                           buttonWidth, buttonHeight, FALSE);
        }
    }
    const int buttonsRight = area.right + margin + buttonWidth;
    RECT client = {0, 0, buttonsRight + margin,
                   margin + (areaHeight > columnHeight ? areaHeight : columnHeight) + margin};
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
    GetDlgItemTextA(dialog, kAudition, m_auditionText, sizeof m_auditionText);
    if (!canAudition())
    {
        ShowWindow(GetDlgItem(dialog, kAudition), SW_HIDE);
        EnableWindow(GetDlgItem(dialog, kAudition), FALSE);
    }

    // Reopened for the same preset class, the dialog starts on the page
    // last shown, with the preset chosen last loaded again.
    int first = 0;
    PresetClassState* state = m_filter ? FindPresetClassState(PresetClassIdOf(m_owner)) : nullptr;
    if (state && state->page >= 0 && state->page < GetPageCount())
        first = state->page;
    m_current = -1;
    if (!activate(first))
        return false;
    if (m_presets)
    {
        m_presets->InitPresetState();
        m_presets->SetCurrentPage(m_pages[m_current].page);
        m_presets->FillPresetCombo(1);
    }
    ShowWindow(dialog, SW_SHOW);
    return true;
}

// The "MIXING" page after the filter's pages, with the dialog as its site.
bool CPropPagesDlg::addMixingPage()
{
    if (!m_mixingPage)
        m_mixingPage = CreateMixingPage(m_dialog);
    if (!m_mixingPage)
        return false;
    m_mixingPage->AddRef();
    PageEntry entry = {m_mixingPage, {}};
    entry.info.cb = sizeof entry.info;
    IUnknown* objects[] = {m_filter};
    m_mixingPage->SetPageSite(&m_site);
    m_mixingPage->SetObjects(1, objects);
    m_mixingPage->GetPageInfo(&entry.info);
    m_pages.push_back(entry);
    return true;
}

// Leaving the "MIXING" page stores its values first; false (the page
// stays) when they do not pass.
bool CPropPagesDlg::leaveMixingPage()
{
    if (!m_mixingPage || m_current < 0 || m_pages[m_current].page != m_mixingPage)
        return true;
    return m_mixingPage->Apply() == S_OK;
}

// Makes the page at index the shown one; the page shown before is
// deactivated first.
bool CPropPagesDlg::activate(int index)
{
    if (m_current >= 0 && FAILED(m_pages[m_current].page->Deactivate()))
        return false;
    if (FAILED(m_pages[index].page->Activate(m_dialog, &m_rcPage, TRUE)))
        return false;
    m_current = index;
    if (m_tab)
        SendMessageA(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    m_pages[index].page->Show(SW_SHOW);
    if (m_presets)
        m_presets->SetCurrentPage(m_pages[index].page);
    if (m_filter)
        FindPresetClassState(PresetClassIdOf(m_owner))->page = index;
    return true;
}

void CPropPagesDlg::onTabChange()
{
    const int index = static_cast<int>(SendMessageA(m_tab, TCM_GETCURSEL, 0, 0));
    if (index == m_current || index < 0 || index >= GetPageCount())
        return;
    if (!leaveMixingPage() || !activate(index))
        SendMessageA(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(m_current), 0);
}

// Apply shows its own message for a bad field and keeps the dialog open.
bool CPropPagesDlg::ok()
{
    // A filter's page that answers anything but S_OK keeps the dialog open.
    const HRESULT applied = m_pages[m_current].page->Apply();
    if (m_filter ? applied != S_OK : FAILED(applied))
        return false;
    if (m_owner && m_owner->BeforeSave() == 0)
        return false;
    // The page's table holds what it showed last, also when another tab
    // is current now.
    if (m_mixingPage)
        m_mixValues = GetMixingValues();
    return true;
}

void CPropPagesDlg::close(INT_PTR result)
{
    if (m_current >= 0)
    {
        m_pages[m_current].page->Deactivate();
        m_current = -1;
    }
    if (m_filter)
        SetOpenPlugInDialog(nullptr);
    EndDialog(m_dialog, result);
}

// Audition needs a command that can audition and a transport at rest.
bool CPropPagesDlg::canAudition()
{
    CCommand* command = m_command ? m_command->GetAuditionCommand() : nullptr;
    return command && !g_bPlaying && !g_bRecording && command->CanAudition();
}

static BOOL CALLBACK EnableChildWindow(HWND child, LPARAM enable)
{
    EnableWindow(child, static_cast<BOOL>(enable));
    return TRUE;
}

void CPropPagesDlg::enableChildren(BOOL enable)
{
    EnumChildWindows(m_dialog, EnableChildWindow, enable);
}

// The controls back, the button's own text back.
void CPropPagesDlg::endAudition()
{
    enableChildren(TRUE);
    SetDlgItemTextA(m_dialog, kAudition, m_auditionText);
    m_auditioning = false;
}

// Audition plays the command's effect on the selection without keeping
// it; pressed again ("Stop") it stops playback.
void CPropPagesDlg::audition()
{
    if (m_auditioning || g_bPlaying)
    {
        StopPlayback();
        endAudition();
        return;
    }
    if (!ok())
        return;
    CCommand* command = m_command ? m_command->GetAuditionCommand() : nullptr;
    if (!command)
        return;
    enableChildren(FALSE);
    char stop[64] = "";
    if (!LoadStringA(GetModuleHandleA(nullptr), kStopText, stop, sizeof stop))
        lstrcpynA(stop, "Stop", sizeof stop);
    SetDlgItemTextA(m_dialog, kAudition, stop);
    m_auditioning = true;
    const bool played = command->Audition(m_dialog, GetActiveSelection());
    // Playback that ended on its own leaves the dialog usable too.
    if (!played || m_auditioning)
        endAudition();
}

// Without a filter the frame's help for the current context; with one the
// page's own help, else the plug-in's, else the help file the page names.
void CPropPagesDlg::help()
{
    if (!m_filter)
    {
        ShellShowHelp(ShellHelpContext());
        return;
    }
    PageEntry& entry = m_pages[m_current];
    if (entry.page->Help(L".\\") != E_NOTIMPL)
        return;
    if (ShowPlugInHelp(m_commandId, 0))
        return;
    char file[MAX_PATH] = "";
    if (entry.info.pszHelpFile &&
        WideCharToMultiByte(CP_ACP, 0, entry.info.pszHelpFile, -1, file, sizeof file, nullptr, nullptr) && file[0])
        WinHelpA(m_dialog, file, HELP_CONTEXT, entry.info.dwHelpContext);
}

INT_PTR CPropPagesDlg::handleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* self = reinterpret_cast<CPropPagesDlg*>(lParam);
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        if (!self->init(dialog))
            self->close(2);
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
                self->close(1);
            return TRUE;
        case IDCANCEL: self->close(2); return TRUE;
        case IdHelp: self->help(); return TRUE;
        case kAudition: self->audition(); return TRUE;
        case kPresetCombo:
            if (self->m_presets && HIWORD(wParam) == CBN_SELCHANGE)
                self->m_presets->LoadSelectedPreset();
            return TRUE;
        case kPresetSave:
            if (self->m_presets)
                self->savePreset();
            return TRUE;
        case kPresetDelete:
            if (self->m_presets)
                self->m_presets->DeletePreset();
            return TRUE;
        default: return FALSE;
        }
    case kAuditionStarted:
        // Playback runs: the button ("Stop") may now stop it.
        EnableWindow(GetDlgItem(dialog, kAudition), TRUE);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        if (self->m_auditioning && lParam)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE | SWP_NOSIZE;
        return FALSE;
    case WM_NOTIFY:
    {
        // A page announces the tab it selected with a bare header: the code
        // and the tab control's selection are what count.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == static_cast<UINT>(TCN_SELCHANGE))
        {
            if (header->idFrom == kTabId && header->hwndFrom == self->m_tab)
                self->onTabChange();
            else
                PostMessageA(dialog, kPageChoseTab, 0, 0);
        }
        return FALSE;
    }
    case kPageChoseTab:
        if (self->m_current >= 0)
            self->onTabChange();
        return TRUE;
    case WM_DESTROY:
        if (self->m_current >= 0)
        {
            self->m_pages[self->m_current].page->Deactivate();
            self->m_current = -1;
        }
        return FALSE;
    default: return FALSE;
    }
}
