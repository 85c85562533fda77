/*
 * Runs the modal dialog for colours and wallpaper, editing the live colour table rather than a
 * copy. Radio buttons and Defaults apply their change to the views at once, so Cancel has to write
 * back the values remembered at opening. OK only decides whether the table also goes to the
 * registry. Wallpaper choices are stored immediately and are not taken back. The swatch and the
 * system colour chooser call back into file-level variables, so only one such dialog can be open
 * at a time.
 */
#include "src32/wnx/shell/ui/ColorsDialog.h"

#include <commdlg.h>
#include <cstring>
#include <string>
#include "src32/wnx/shell/ui/ColorSettings.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/ui/Wallpaper.h"
#include "util/window/DisplayColors.h"

namespace {

// The "save changes" choice holds until the program ends.
INT_PTR saveChanges = 1;
// The raw values at opening, so that Cancel brings back system references as references and not as
// the colours they stood for.
DWORD remembered[ColorElementCount];
// The static control's own procedure, to which swatchProc passes what it does not handle.
WNDPROC previousSwatchProc = nullptr;
// The element the colour chooser edits, and its value before.
int choosingElement = -1;
// Raw as well, for the same reason as remembered.
DWORD valueBeforeChoosing = 0;
// The dialog behind the chooser; the hook is handed only the chooser's window.
HWND colorsDialog = nullptr;
std::string lastWallpaperFolder;

// The list is filled in element order and has no LBS_SORT, so the list position is the element
// index. No selection counts as element 0.
int selectedElement(HWND dialog)
{
    const LRESULT sel = SendDlgItemMessageA(dialog, IdElementList, LB_GETCURSEL, 0, 0);
    return sel < 0 || sel >= ColorElementCount ? 0 : static_cast<int>(sel);
}

void showElement(HWND dialog)
{
    const DWORD value = GetElementValue(selectedElement(dialog));
    const DWORD n = value >> 28;
    // The same test as in ResolveElementColor. 0x30000000 has n = 3 and checks IdSysWindow + 2,
    // the button face; a plain colour checks IdSpecificColor. This needs the seven radio ids to be
    // consecutive.
    const int id = n >= 1 && n <= 6 && (value & 0x0FFFFFFF) == 0 ? IdSysWindow + static_cast<int>(n) - 1 : IdSpecificColor;
    CheckRadioButton(dialog, IdSysWindow, IdSpecificColor, id);
    InvalidateRect(GetDlgItem(dialog, IdColorSwatch), nullptr, TRUE);
}

// Subclass procedure that paints the swatch in the selected element's resolved colour. It looks
// the selection up at each paint, so an InvalidateRect is enough to update it.
LRESULT CALLBACK swatchProc(HWND swatch, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_PAINT)
        {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(swatch, &ps);
            RECT r;
            GetClientRect(swatch, &r);
            HBRUSH brush = CreateSolidBrush(GetElementColor(selectedElement(GetParent(swatch))));
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            EndPaint(swatch, &ps);
            return 0;
        }
        // The paint covers the whole client area, so erasing is reported as done to avoid flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        return CallWindowProcA(previousSwatchProc, swatch, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

// Stores the choice at once, unlike the colours, which wait for OK. setting is empty for the
// default, "-none-" for none, or else a file path.
void wallpaperChanged(HWND dialog, const char* setting)
{
    WriteWallpaperSetting(setting);
    if (HWND client = GetShellHooks().mdiClient ? GetShellHooks().mdiClient() : nullptr)
        InvalidateRect(client, nullptr, TRUE);
    SetDlgItemTextA(dialog, IDCANCEL, UiText(UiStr::Close)); // a wallpaper change stays
}

void chooseWallpaperFile(HWND dialog)
{
    char path[MAX_PATH] = "";
    char filter[64];
    // The file dialog wants its filter parts separated by nulls and the list closed by two. The
    // text carries '^' for the separators; copying at most 62 characters leaves room for the
    // second null.
    lstrcpynA(filter, UiText(UiStr::WallpaperFilter), sizeof filter - 1);
    filter[std::strlen(filter) + 1] = 0;
    // The step past each replaced '^' carries the loop beyond the new null, so it stops only at
    // the text's real end.
    for (char* p = filter; *p; ++p)
        if (*p == '^')
            *p = 0;
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = UiText(UiStr::WallpaperTitle);
    ofn.lpstrDefExt = "bmp";
    ofn.lpstrInitialDir = lastWallpaperFolder.empty() ? windows : lastWallpaperFolder.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameA(&ofn))
    {
        // After a cancel the next call starts in the Windows directory again, and the radio
        // buttons return to the wallpaper still in force, with WallpaperNone standing in for a
        // mode outside 0 to 2.
        lastWallpaperFolder.clear();
        const int mode = GetWallpaperMode();
        CheckRadioButton(dialog, IdWallpaperDefault, IdWallpaperCustom,
                         IdWallpaperDefault + (mode >= 0 && mode <= 2 ? mode : WallpaperNone));
        return;
    }
    lastWallpaperFolder.assign(path, ofn.nFileOffset);
    SetWallpaper(WallpaperFile, path);
    wallpaperChanged(dialog, path);
}

// The colour chooser: a component typed into its red, green or blue box
// changes the element at once; the views follow 500 ms after the last key.
UINT_PTR CALLBACK chooserHook(HWND chooser, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) >= IdChooserRed &&
            LOWORD(wParam) <= IdChooserBlue && choosingElement >= 0)
        {
            BOOL ok = FALSE;
            const UINT n = GetDlgItemInt(chooser, LOWORD(wParam), &ok, FALSE);
            // An empty box or a number above 255 is passed over, and the element keeps its last
            // colour.
            if (ok && n <= 255)
            {
                COLORREF c = GetElementColor(choosingElement);
                // A COLORREF holds red in the lowest byte, then green, then blue. Typing 255 for
                // green into 0x00804020 gives shift 8 and 0x0080FF20. Since the colour was
                // resolved first, a system reference turns into a plain colour here.
                const int shift = 8 * (LOWORD(wParam) - IdChooserRed);
                c = (c & ~(0xFFu << shift)) | (n << shift);
                SetElementValue(choosingElement, c);
                showElement(colorsDialog);
                // Setting the same timer again restarts its 500 ms, so quick typing redraws the
                // views once and not at every key.
                SetTimer(chooser, ChooserPreviewTimer, 500, nullptr);
            }
        }
        else if (message == WM_TIMER && wParam == ChooserPreviewTimer)
        {
            // Windows timers repeat until killed; one redraw is wanted.
            KillTimer(chooser, ChooserPreviewTimer);
            InvalidateRect(GetDlgItem(colorsDialog, IdColorSwatch), nullptr, TRUE);
            ApplyColors();
            return TRUE;
        }
    }
    catch (...)
    {
    }
    // Zero lets the chooser process the message itself, so its own boxes and preview keep working.
    return 0;
}

// The three file-level variables must be set before ChooseColorA, because the hook runs inside
// that call and reads them.
void chooseColor(HWND dialog)
{
    const int element = selectedElement(dialog);
    // The chooser requires exactly 16 custom colours.
    COLORREF custom[16];
    LoadCustomColors(custom, 16);
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = dialog;
    cc.rgbResult = GetElementColor(element);
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT | CC_ENABLEHOOK;
    cc.lpfnHook = chooserHook;
    choosingElement = element;
    valueBeforeChoosing = GetElementValue(element);
    colorsDialog = dialog;
    if (ChooseColorA(&cc))
    {
        SetElementValue(element, cc.rgbResult);
    }
    else
    {
        // The hook may already have changed the element and the views, so both go back.
        SetElementValue(element, valueBeforeChoosing);
        ApplyColors();
    }
    choosingElement = -1;
    // Saved after a cancel too: custom colours belong to the chooser and not to the element being
    // edited.
    SaveCustomColors(custom, 16);
    showElement(dialog);
}

INT_PTR CALLBACK colorsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        for (int i = 0; i < ColorElementCount; ++i)
            SendDlgItemMessageA(dialog, IdElementList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(ElementColorName(i)));
        // showElement and the swatch read the selection, so it is made before either is used.
        SendDlgItemMessageA(dialog, IdElementList, LB_SETCURSEL, 0, 0);
        if (HWND swatch = GetDlgItem(dialog, IdColorSwatch))
            previousSwatchProc =
                reinterpret_cast<WNDPROC>(SetWindowLongPtrA(swatch, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(swatchProc)));
        showElement(dialog);
    }
    else if (message == WM_COMMAND)
    {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IdElementList && code == LBN_SELCHANGE)
            showElement(dialog);
        else if (id == IdElementList && code == LBN_DBLCLK)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        else if (id >= IdSysWindow && id <= IdSpecificColor && code == BN_CLICKED)
        {
            const int element = selectedElement(dialog);
            // "Use Specific Color" freezes the colour now showing, so a later change of system
            // colours no longer affects the element. The other buttons store a reference:
            // IdSysWindow + 2 becomes SystemColorRef(3).
            SetElementValue(element, id == IdSpecificColor ? GetElementColor(element)
                                                           : SystemColorRef(id - IdSysWindow + 1));
            showElement(dialog);
            ApplyColors();
        }
        else if (id == IdChooseColor)
            chooseColor(dialog);
        else if (id == IdDefaults)
        {
            // Covers all elements, not just the selected one, and touches neither the wallpaper
            // nor the registry.
            const unsigned long displayColors = GetNumberOfColors();
            for (int i = 0; i < ColorElementCount; ++i)
                SetElementValue(i, DefaultElementColor(i, displayColors));
            showElement(dialog);
            ApplyColors();
        }
        else if ((id == IdWallpaperDefault || id == IdWallpaperNone) && code == BN_CLICKED)
        {
            SetWallpaper(id == IdWallpaperDefault ? WallpaperBuiltIn : WallpaperNone, nullptr);
            wallpaperChanged(dialog, id == IdWallpaperDefault ? "" : "-none-");
        }
        else if (id == IdWallpaperCustom && code == BN_CLICKED)
            chooseWallpaperFile(dialog);
        else if (id == IDOK)
        {
            // The check box is read here because fields receives its value only after the dialog
            // has closed. Unchecked, the colours stay in force until the program ends.
            saveChanges = IsDlgButtonChecked(dialog, IdSaveColors) == BST_CHECKED;
            if (saveChanges)
                SaveColorSettings();
        }
        else if (id == IDCANCEL)
        {
            // Puts back all elements, including those reset by Defaults or changed through the
            // chooser.
            for (int i = 0; i < ColorElementCount; ++i)
                SetElementValue(i, remembered[i]);
            ApplyColors();
        }
    }
    // Messages handled above go on to the common handler too, so the colour work for OK and Cancel
    // is done before it sees them.
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK colorsProcGuarded(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return colorsProc(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

INT_PTR DoColorsDialog(HWND owner)
{
    for (int i = 0; i < ColorElementCount; ++i)
        remembered[i] = GetElementValue(i);
    const int mode = GetWallpaperMode();
    // The choice from last time preloads the check box. The wallpaper field names the first and
    // last of its radio ids, and its value is the offset from the first. The count of 3 passed
    // below must match this array.
    DialogField fields[] = {{IdSaveColors, Check, saveChanges, 0, 0},
                            {IdWallpaperDefault, Radio, mode >= 0 && mode <= 2 ? mode : WallpaperNone,
                             IdWallpaperDefault, IdWallpaperCustom},
                            {IdElementList, Custom, 0, 0, 0}};

    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 0, 0,
                      290, 186, "Colors", 8, UiText(UiStr::PromptFace));
    t.AddItem(child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 6, 120, 112, IdElementList,
              CDialogTemplate::ListBoxClass, "");
    const char* const radios[] = {"&Window Background", "Window Te&xt",  "Button &Face",        "&Button Text",
                                  "Button &Highlight",  "Button Shad&ow", "Use Specific &Color"};
    // Only the first button carries WS_GROUP and WS_TABSTOP, so Tab enters the group once and the
    // arrow keys move within it. The rows are 12 units apart, from 6 to 78.
    for (int i = 0; i < 7; ++i)
        t.AddItem(child | BS_RADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), 134, static_cast<short>(6 + 12 * i),
                  96, 10, IdSysWindow + i, CDialogTemplate::ButtonClass, radios[i]);
    t.AddItem(child | SS_LEFT | WS_BORDER, 134, 92, 40, 22, IdColorSwatch, CDialogTemplate::StaticClass, "");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 180, 96, 60, 14, IdChooseColor, CDialogTemplate::ButtonClass,
              "Choose Co&lor...");
    t.AddItem(child | BS_GROUPBOX, 6, 122, 200, 28, -1, CDialogTemplate::ButtonClass, "Wallpaper");
    t.AddItem(child | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 134, 50, 10, IdWallpaperDefault,
              CDialogTemplate::ButtonClass, "D&efault");
    t.AddItem(child | BS_RADIOBUTTON, 70, 134, 50, 10, IdWallpaperNone, CDialogTemplate::ButtonClass, "&None");
    t.AddItem(child | BS_RADIOBUTTON, 128, 134, 70, 10, IdWallpaperCustom, CDialogTemplate::ButtonClass, "Custo&m...");
    t.AddItem(child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 6, 160, 160, 10, IdSaveColors,
              CDialogTemplate::ButtonClass, "Sa&ve Changes for Next Session");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 234, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass,
              "OK");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 234, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 234, 42, 50, 14, IdDefaults, CDialogTemplate::ButtonClass,
              "&Defaults");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 234, 60, 50, 14, IdHelp, CDialogTemplate::ButtonClass, "Help");
    const INT_PTR result = DoFieldDialogIndirect(owner, t.Get(), fields, 3, colorsProcGuarded);
    // Any other result leaves the earlier choice in place for the next opening.
    if (result == 1)
        saveChanges = fields[0].value;
    return result;
}
