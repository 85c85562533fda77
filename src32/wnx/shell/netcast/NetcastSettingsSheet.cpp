/*
 * Edits an encoder's choices in a modal property sheet of two pages, one for the texts and
 * options, one for the formats. Both pages share a single procedure template, and a PageKind
 * supplies what differs: help topics and the functions that fill, read and react. Each page gets
 * the encoder through its page structure, fills its controls from the choices when it becomes
 * active and writes them back when it is left. The choices are edited in place, so what a page has
 * already taken stays in the encoder even if the sheet is cancelled later.
 */
#include "src32/wnx/shell/netcast/NetcastSettingsSheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/netcast/NetcastEncoder.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

struct ContextHelp
{
    int control;
    long topic;
};

const ContextHelp kSettingsHelp[] = {
    {IDC_NETCAST_OUTPUT, 328683},   {IDC_NETCAST_TITLE, 328684},     {IDC_NETCAST_AUTHOR, 328686},
    {IDC_NETCAST_COPYRIGHT, 328685}, {IDC_NETCAST_SELECTIVE, 328687}, {IDC_NETCAST_PERFECT_PLAY, 328688}};

// The radio buttons of one format share a topic, so the four variants of 28.8 all lead to the same
// text.
const ContextHelp kFormatsHelp[] = {
    {IDC_NETCAST_144, 328689},         {IDC_NETCAST_288_MONO, 328690},    {IDC_NETCAST_288, 328691},
    {IDC_NETCAST_288_NARROW, 328694},  {IDC_NETCAST_288_MEDIUM, 328694},  {IDC_NETCAST_288_WIDE, 328694},
    {IDC_NETCAST_288_STEREO, 328694},  {IDC_NETCAST_ISDN, 328692},        {IDC_NETCAST_ISDN_MONO, 328698},
    {IDC_NETCAST_ISDN_STEREO, 328698}, {IDC_NETCAST_DUAL_ISDN, 328693},   {IDC_NETCAST_DUAL_ISDN_MONO, 328700},
    {IDC_NETCAST_DUAL_ISDN_STEREO, 328700}};

// The three formats with variants: their check box and radio buttons.
struct VariantGroup
{
    NetcastFormat format;
    int check;
    // The radio buttons' ids must be consecutive: the code loops from first to last, and a variant
    // is its id minus first.
    int first, last;
};

// In the order of NetcastChoices::variants, since the same index g is used for both.
const VariantGroup kGroups[] = {
    {NetcastFormat288, IDC_NETCAST_288, IDC_NETCAST_288_NARROW, IDC_NETCAST_288_STEREO},
    {NetcastFormatIsdn, IDC_NETCAST_ISDN, IDC_NETCAST_ISDN_MONO, IDC_NETCAST_ISDN_STEREO},
    {NetcastFormatDualIsdn, IDC_NETCAST_DUAL_ISDN, IDC_NETCAST_DUAL_ISDN_MONO, IDC_NETCAST_DUAL_ISDN_STEREO}};

// Indexed by NetcastFormat, so the order must follow that enum.
const int kFormatChecks[NetcastFormatCount] = {IDC_NETCAST_144, IDC_NETCAST_288_MONO, IDC_NETCAST_288, IDC_NETCAST_ISDN,
                                               IDC_NETCAST_DUAL_ISDN};

// Null until WM_INITDIALOG has stored the encoder, which is why the page procedure tests it on
// notifications.
NetcastEncoder* encoderOf(HWND page)
{
    return reinterpret_cast<NetcastEncoder*>(::GetWindowLongPtrA(page, DWLP_USER));
}

bool isChecked(HWND page, int id)
{
    return ::IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void showContextHelp(const HELPINFO* info, const ContextHelp* table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].control == info->iCtrlId)
            ShowHelpTopic(table[i].topic);
}

// Takes an edit field back only when the user changed it.
void takeEdited(HWND page, int id, std::string* text)
{
    HWND edit = ::GetDlgItem(page, id);
    if (!::SendMessageA(edit, EM_GETMODIFY, 0, 0))
        return;
    // One more than the length for the terminator, so an empty field still gets a buffer of one
    // character. Clearing the modify flag afterwards makes the next call skip the field unless it
    // is edited again.
    std::vector<char> buffer(static_cast<size_t>(::GetWindowTextLengthA(edit)) + 1);
    ::GetWindowTextA(edit, buffer.data(), static_cast<int>(buffer.size()));
    *text = buffer.data();
    ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
}

// Disables the buttons without unchecking them, so a variant is still selected when its format is
// checked again.
void enableGroup(HWND page, const VariantGroup& group)
{
    const BOOL on = isChecked(page, group.check);
    for (int id = group.first; id <= group.last; ++id)
        ::EnableWindow(::GetDlgItem(page, id), on);
}

// The output path is shown for information; takeSettings does not read it back.
void showSettings(HWND page, NetcastEncoder& encoder)
{
    const NetcastChoices& choices = encoder.Choices();
    ::SetDlgItemTextA(page, IDC_NETCAST_OUTPUT, encoder.OutputPath().c_str());
    ::SetDlgItemTextA(page, IDC_NETCAST_TITLE, choices.title.c_str());
    ::SetDlgItemTextA(page, IDC_NETCAST_AUTHOR, choices.author.c_str());
    ::SetDlgItemTextA(page, IDC_NETCAST_COPYRIGHT, choices.copyright.c_str());
    ::CheckDlgButton(page, IDC_NETCAST_PERFECT_PLAY, choices.perfectPlay ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(page, IDC_NETCAST_SELECTIVE, choices.selectiveRecord ? BST_CHECKED : BST_UNCHECKED);
}

bool takeSettings(HWND page, NetcastEncoder& encoder)
{
    NetcastChoices& choices = encoder.Choices();
    takeEdited(page, IDC_NETCAST_TITLE, &choices.title);
    takeEdited(page, IDC_NETCAST_AUTHOR, &choices.author);
    takeEdited(page, IDC_NETCAST_COPYRIGHT, &choices.copyright);
    choices.perfectPlay = isChecked(page, IDC_NETCAST_PERFECT_PLAY);
    choices.selectiveRecord = isChecked(page, IDC_NETCAST_SELECTIVE);
    // Nothing on this page can be refused, so it can be left with any input.
    return true;
}

void showFormats(HWND page, NetcastEncoder& encoder)
{
    const NetcastChoices& choices = encoder.Choices();
    for (int f = 0; f < NetcastFormatCount; ++f)
        ::CheckDlgButton(page, kFormatChecks[f], choices.formats[f] ? BST_CHECKED : BST_UNCHECKED);
    for (int g = 0; g < 3; ++g)
    {
        const VariantGroup& group = kGroups[g];
        // With variants[0] at 3 the button at first + 3, Stereo, is checked and the other three
        // are cleared; with -1 no button is.
        for (int id = group.first; id <= group.last; ++id)
            ::CheckDlgButton(page, id, id - group.first == choices.variants[g] ? BST_CHECKED : BST_UNCHECKED);
        enableGroup(page, group);
    }
}

// False (with the message shown) when no format is chosen.
bool takeFormats(HWND page, NetcastEncoder& encoder)
{
    NetcastChoices& choices = encoder.Choices();
    bool any = false;
    // The assignment stands left of ||, so it runs for every format. With any in front, the first
    // checked format would stop the later ones from being stored.
    for (int f = 0; f < NetcastFormatCount; ++f)
        any = (choices.formats[f] = isChecked(page, kFormatChecks[f])) || any;
    for (int g = 0; g < 3; ++g)
    {
        const VariantGroup& group = kGroups[g];
        // Stays -1 when no button of the group is checked. The buttons are read even if the format
        // itself is off, so its variant is kept for later.
        choices.variants[g] = -1;
        for (int id = group.first; id <= group.last; ++id)
            if (isChecked(page, id))
                choices.variants[g] = id - group.first;
    }
    if (!any)
        ShellMessageBox(page, LoadProgramString(IDS_NETCAST_NO_FORMAT).c_str(),
                        LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // The choices have been overwritten by now even when the answer is false; the page then stays
    // open for the user to correct them.
    return any;
}

// A format's check box enables its variants at once.
void formatClicked(HWND page, int id)
{
    // Called for every button click on the page; ids that are not the check box of a group change
    // nothing.
    for (const VariantGroup& group : kGroups)
        if (id == group.check)
            enableGroup(page, group);
}

// What tells the two pages apart.
struct PageKind
{
    const ContextHelp* help;
    size_t helpCount;
    // Shown for the sheet's Help button, while the table above serves help on a single control.
    long topic;
    void (*show)(HWND, NetcastEncoder&);
    bool (*take)(HWND, NetcastEncoder&); // false keeps the page open
    void (*clicked)(HWND, int);          // may be null
};

const PageKind kSettingsPage = {kSettingsHelp, sizeof kSettingsHelp / sizeof *kSettingsHelp, 131202,
                                showSettings,  takeSettings,                              nullptr};
const PageKind kFormatsPage = {kFormatsHelp, sizeof kFormatsHelp / sizeof *kFormatsHelp, 131204,
                               showFormats,  takeFormats,                              formatClicked};

// Each page keeps the encoder it edits; it is filled when it becomes
// active and read back when it is left.
template <const PageKind& Kind>
INT_PTR pageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kind is a template argument, so each page has a procedure of its own and needs to store just
    // the encoder in its window.
    switch (message)
    {
    case WM_INITDIALOG:
        ::SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        return TRUE;
    case WM_HELP:
        showContextHelp(reinterpret_cast<HELPINFO*>(lParam), Kind.help, Kind.helpCount);
        return TRUE;
    case WM_COMMAND:
        // The click is only observed: the message still goes back as not handled.
        if (Kind.clicked && HIWORD(wParam) == BN_CLICKED)
            Kind.clicked(page, LOWORD(wParam));
        break;
    case WM_NOTIFY: {
        NetcastEncoder* encoder = encoderOf(page);
        if (!encoder)
            break;
        switch (reinterpret_cast<NMHDR*>(lParam)->code)
        {
        // A dialog procedure answers a notification through DWLP_MSGRESULT and returns TRUE to
        // have that value used.
        case PSN_SETACTIVE:
            Kind.show(page, *encoder);
            ::SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
            return TRUE;
        // Sent both when the user turns to the other page and on OK, so a page with no format
        // chosen blocks either.
        case PSN_KILLACTIVE:
            // TRUE keeps the page open.
            ::SetWindowLongPtrA(page, DWLP_MSGRESULT, Kind.take(page, *encoder) ? FALSE : TRUE);
            return TRUE;
        case PSN_HELP:
            ShowHelpTopic(Kind.topic);
            return TRUE;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace

INT_PTR RunNetcastSettingsSheet(NetcastEncoder& encoder)
{
    // Falls back to the running executable's module when g_hInstance has not been set.
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    PROPSHEETPAGEA pages[2] = {};
    const char* templates[2] = {"REALAUDIO_SETTINGS", "REALAUDIO_FORMATS"};
    DLGPROC procedures[2] = {GuardedDialogProc<&pageProcedure<kSettingsPage>>, GuardedDialogProc<&pageProcedure<kFormatsPage>>};
    for (int i = 0; i < 2; ++i)
    {
        pages[i].dwSize = sizeof pages[i];
        // Enables the Help button for the page, which arrives as PSN_HELP.
        pages[i].dwFlags = PSP_HASHELP;
        pages[i].hInstance = instance;
        pages[i].pszTemplate = templates[i];
        pages[i].pfnDlgProc = procedures[i];
        pages[i].lParam = reinterpret_cast<LPARAM>(&encoder);
    }
    const std::string caption = LoadProgramString(IDS_NETCAST_SETTINGS_CAPTION);
    PROPSHEETHEADERA sheet = {};
    sheet.dwSize = sizeof sheet;
    // PSH_PROPSHEETPAGE says that ppsp is an array of page structures rather than of handles;
    // PSH_NOAPPLYNOW removes the Apply button.
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    sheet.hwndParent = encoder.Owner();
    sheet.hInstance = instance;
    sheet.pszCaption = caption.c_str();
    sheet.nPages = 2;
    sheet.ppsp = pages;
    // The sheet is modal, so the local pages and caption, to which it holds pointers, live until
    // it closes.
    return ::PropertySheetA(&sheet);
}
