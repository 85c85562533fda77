/*
 * Shows message boxes built from an in-memory dialog template, with extra buttons and a help
 * button that the system's box lacks. The App and Ask functions add a caption, an icon or a button
 * set and all end in CustomMessageBox. That passes the work to boxFromTemplate, which measures the
 * text, lays out icon, text and buttons in pixels, converts to dialog units and runs the dialog.
 * The icon and help context reach the window procedures through file-level variables, so they must
 * be set before the dialog starts.
 */
#include "src32/wnx/shell/ui/MessageBoxes.h"

#include <new>
#include <vector>
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"

const char AppMessageCaption[] = "Norvanta Zelta Brix";

namespace {

struct BoxButton
{
    int id;
    int textId;
};

// The order here is the order on screen from left to right, and defaultButtonIndex counts in it.
// An unlisted type gives no buttons except Help, if that was asked for.
std::vector<BoxButton> buttonsOf(UINT type, UINT options)
{
    const BoxButton ok = {IDOK, UiStr::BoxOk}, cancel = {IDCANCEL, UiStr::BoxCancel},
                    abort = {IDABORT, UiStr::BoxAbort}, retry = {IDRETRY, UiStr::BoxRetry},
                    ignore = {IDIGNORE, UiStr::BoxIgnore}, yes = {IDYES, UiStr::BoxYes}, no = {IDNO, UiStr::BoxNo},
                    yesAll = {IdYesToAll, UiStr::YesToAll}, noAll = {IdNoToAll, UiStr::NoToAll};
    std::vector<BoxButton> set;
    switch (type & 0xF)
    {
    case MB_OK: set = {ok}; break;
    case MB_OKCANCEL: set = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: set = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: set = {yes, no, cancel}; break;
    case MB_YESNO: set = {yes, no}; break;
    case MB_RETRYCANCEL: set = {retry, cancel}; break;
    case MB_YESNOYESTOALL: set = {yes, yesAll, no, noAll}; break;
    default: break;
    }
    if (options & BoxHelpButton)
        set.push_back({IdBoxHelp, UiStr::BoxHelp});
    return set;
}

// Gives a position in the row, not an id: MB_YESNO with MB_DEFBUTTON2 gives 1, the No button. The
// fourth-button option wins over the bits in type. A position beyond the row leaves the box
// without a default button.
int defaultButtonIndex(UINT type, UINT options)
{
    if (options & BoxFourthDefault)
        return 3;
    if ((type & MB_DEFMASK) == MB_DEFBUTTON2)
        return 1;
    if ((type & MB_DEFMASK) == MB_DEFBUTTON3)
        return 2;
    return 0;
}

// The box being shown: its icon and help context (one box at a time).
HICON boxIcon = nullptr;
int boxHelpContext = 0;
WNDPROC previousStaticProc = nullptr;

LRESULT CALLBACK iconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_PAINT)
        {
            // BeginPaint and EndPaint run even without an icon, since they mark the window as
            // painted; otherwise WM_PAINT would keep coming.
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (boxIcon)
                DrawIcon(dc, 0, 0, boxIcon);
            EndPaint(window, &ps);
            return 0;
        }
        return CallWindowProcA(previousStaticProc, window, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

BOOL CALLBACK focusDefault(HWND child, LPARAM)
{
    char cls[16];
    GetClassNameA(child, cls, sizeof cls);
    // The low four style bits hold the button's type. Returning FALSE after a match stops the
    // enumeration.
    if (lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(child, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
    {
        SetFocus(child);
        return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK boxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            // Absent when the type asked for no icon.
            if (HWND icon = GetDlgItem(dialog, IdBoxIcon))
                previousStaticProc = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtrA(icon, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(iconProc)));
            EnumChildWindows(dialog, focusDefault, 0);
            // FALSE keeps the focus that focusDefault has just set; with TRUE the dialog manager
            // would move it to the first tab stop.
            return FALSE;
        case WM_HELP: ShellShowHelp(boxHelpContext); return TRUE;
        case WM_COMMAND:
            // Other ids close the box and become its result. Esc arrives as IDCANCEL even when
            // there is no Cancel button, so a Yes/No box can return IDCANCEL too.
            if (LOWORD(wParam) == IdBoxHelp)
                ShellShowHelp(boxHelpContext); // the box stays open
            else
                EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
        }
    }
    catch (...)
    {
        return FALSE;
    }
}

// These are shared system icons, so nobody has to destroy them.
HICON iconOf(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND: return LoadIcon(nullptr, IDI_HAND);
    case MB_ICONEXCLAMATION: return LoadIcon(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIcon(nullptr, IDI_ASTERISK);
    case MB_ICONQUESTION: return LoadIcon(nullptr, IDI_QUESTION);
    default: return nullptr;
    }
}

// Collects the items in pixels first, because the template needs the final width and height, and
// those are known only once the button row is laid out.
int boxFromTemplate(HWND owner, const char* text, const char* caption, UINT type, UINT options, int helpContext)
{
    const int ave = ShellAveCharWidth();
    const int lineHeight = ShellLineHeight();
    RECT textRect = {0, 0, 432, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT draws nothing and only fits the rectangle to the text, wrapped at 432 pixels.
    DrawTextA(dc, text, -1, &textRect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    const int textW = textRect.right - textRect.left + 3 * ave;
    const int textH = textRect.bottom - textRect.top + lineHeight;

    // Height of the part above the buttons, at least 70: text 20 high would need 56 and gets 70,
    // text 50 high gets 86.
    int height = textH + 36 < 70 ? 70 : textH + 36;
    int width = textW + 36;
    int x = 18;
    DWORD style = 0x80C808C0;
    if (type & MB_SYSTEMMODAL)
        style |= DS_SYSMODAL;

    const LONG base = GetDialogBaseUnits();
    const int baseX = LOWORD(base), baseY = HIWORD(base);
    // Pixels to dialog units, rounded down: with base units of 8 by 16, a button of 100 by 28
    // pixels becomes 50 by 14.
    auto dx = [&](int pixels) { return static_cast<short>(pixels * 4 / baseX); };
    auto dy = [&](int pixels) { return static_cast<short>(pixels * 8 / baseY); };

    struct Item
    {
        DWORD style;
        int x, y, cx, cy, id;
        WORD atom;
        const char* text;
    };
    std::vector<Item> items;
    boxIcon = iconOf(type);
    if (type & MB_ICONMASK)
    {
        const int iconW = GetSystemMetrics(SM_CXICON), iconH = GetSystemMetrics(SM_CYICON);
        items.push_back({WS_CHILD | WS_VISIBLE | SS_ICON, 18, (height - iconH) / 2, iconW, iconH, IdBoxIcon,
                         CDialogTemplate::StaticClass, ""});
        // Text start and box width move by the same amount: a 32-pixel icon puts the text at 18 +
        // 50 = 68.
        x += iconW + 18;
        width += iconW + 18;
    }
    items.push_back({WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, (height - textH) / 2, textW, textH, 0xFFFF,
                     CDialogTemplate::StaticClass, text});

    const std::vector<BoxButton> buttons = buttonsOf(type, options);
    const int n = static_cast<int>(buttons.size());
    // Buttons are 100 wide with gaps of 8, so three take 3 * 108 - 8 = 316. With the text at 68
    // the box must then be at least 68 + 316 + 16 = 400 wide, and the row starts at 42.
    const int rowWidth = n * 108 - 8;
    if (n && x + rowWidth + 16 > width)
        width = x + rowWidth + 16;
    const int defaultIndex = defaultButtonIndex(type, options);
    int bx = (width - rowWidth) / 2;
    for (int i = 0; i < n; ++i, bx += 108)
        items.push_back({static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                            (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
                         bx, height, 100, 28, buttons[i].id, CDialogTemplate::ButtonClass, UiText(buttons[i].textId)});
    // Added after the buttons were placed at the old height: 28 for the row and 10 below it.
    height += 38;

    CDialogTemplate dialogTemplate(style, 0, 0, dx(width), dy(height), caption, 8, UiText(UiStr::BoxFace));
    for (const Item& item : items)
        dialogTemplate.AddItem(item.style, dx(item.x), dy(item.y), dx(item.cx), dy(item.cy), item.id, item.atom,
                               item.text);
    boxHelpContext = helpContext == -1 ? ShellHelpContext() : helpContext;
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), owner, boxProc, 0);
    boxIcon = nullptr;
    // A dialog that could not be shown gives -1, turned into 0 here, as the system's MessageBox
    // reports failure.
    return result < 0 ? 0 : static_cast<int>(result);
}

} // namespace

int CustomMessageBox(HWND owner, const char* text, const char* caption, UINT type, UINT options, int helpContext)
{
    // Exactly this pair with no options goes to the system's box, with no template to build; the
    // help context is not used then.
    if (type == (MB_SYSTEMMODAL | MB_ICONHAND) && options == 0)
        return MessageBoxA(owner, text, caption, type);
    if (!caption)
        caption = UiText(UiStr::Error);
    try
    {
        return boxFromTemplate(owner, text ? text : "", caption, type, options, helpContext);
    }
    catch (const std::bad_alloc&)
    {
        // When memory runs out the caller gets 0, which is no button's id.
        ShellErrorBoxId(owner, UiStr::OutOfMemory);
        return 0;
    }
}

// Adds no icon of its own. The Help option is always passed, so boxes from here never take the
// MessageBoxA path.
int AppMessageBoxPlain(HWND owner, const char* text, UINT type, int helpContext)
{
    return CustomMessageBox(owner, UiTextOrId(text), AppMessageCaption, type, BoxHelpButton, helpContext);
}

int AppMessageBox(HWND owner, const char* text, UINT type, int helpContext)
{
    if (!(type & MB_ICONMASK))
        type |= MB_ICONINFORMATION;
    return AppMessageBoxPlain(owner, text, type, helpContext);
}

// The type must not bring its own button set, as the bits would merge: MB_OKCANCEL (1) with
// MB_YESNO (4) gives 5, which is MB_RETRYCANCEL. Icon and default-button bits may be passed.
int AskYesNo(HWND owner, const char* text, UINT type, int helpContext)
{
    return AppMessageBox(owner, text, type | MB_YESNO, helpContext);
}

// Esc and the Cancel button both return IDCANCEL; 0 means the box could not be shown.
int AskYesNoCancel(HWND owner, const char* text, UINT type, int helpContext)
{
    return AppMessageBox(owner, text, type | MB_YESNOCANCEL, helpContext);
}

// Testing for IDOK is the stricter check, since a box that failed returns 0 and not IDCANCEL.
int AskOkCancel(HWND owner, const char* text, UINT type, int helpContext)
{
    return AppMessageBox(owner, text, type | MB_OKCANCEL, helpContext);
}
