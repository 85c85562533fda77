/*
 * Fills, reads and paints the layout list. The list box itself is the store: an item's text is the
 * entry's name and its item data the kind, and SelectedLayoutEntry builds an entry from the two.
 * This needs the LBS_HASSTRINGS style, without which an owner-drawn list keeps only the pointer it
 * was given.
 */
#include "src32/wnx/shell/layouts/LayoutList.h"

#include <vector>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

HICON KindIcon(LRESULT kind)
{
    HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const char* name = kind == LayoutEntry::PanelFile ? "PNL_FILE" : "LYT_FILE";
    // LR_SHARED leaves the icon to the system: loading it again for each painted item makes no new
    // copy, and it must not be destroyed.
    return static_cast<HICON>(::LoadImageA(instance, name, IMAGE_ICON, 16, 16, LR_SHARED));
}

std::string ItemText(HWND list, int index)
{
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return std::string();
    // LB_GETTEXTLEN does not count the terminator, so a name of 5 characters needs 6.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

} // namespace

void FillLayoutList(HWND list, const std::string& select)
{
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const LayoutEntry& entry : ListLayoutEntries())
    {
        // A sorting list box may place the item elsewhere than last, so the kind is set at the
        // index returned. A negative one means that the item was not added.
        const LRESULT index = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
        if (index >= 0)
            ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), entry.kind);
    }
    LRESULT selected = -1;
    if (select.empty())
        selected = ::SendMessageA(list, LB_GETCOUNT, 0, 0) > 0 ? 0 : -1;
    else
        selected = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(select.c_str()));
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected == LB_ERR ? -1 : selected), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

bool SelectedLayoutEntry(HWND list, LayoutEntry* entry)
{
    const LRESULT index = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return false;
    entry->name = ItemText(list, static_cast<int>(index));
    // Any other item data, an error included, counts as a window layout.
    entry->kind = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == LayoutEntry::PanelFile
                      ? LayoutEntry::PanelFile
                      : LayoutEntry::WindowLayout;
    return true;
}

void DrawLayoutItem(const DRAWITEMSTRUCT* item)
{
    // An empty list with the focus is drawn with item -1; it has no text or kind to ask for, only
    // the focus rectangle.
    if (item->itemID == static_cast<UINT>(-1))
    {
        if (item->itemState & ODS_FOCUS)
            ::DrawFocusRect(item->hDC, &item->rcItem);
        return;
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HDC dc = item->hDC;
    ::FillRect(dc, &item->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // One pixel above and below the 16-pixel icon makes up the 18 of kLayoutItemHeight, so the two
    // change together.
    if (HICON icon = KindIcon(static_cast<LRESULT>(item->itemData)))
        ::DrawIconEx(dc, item->rcItem.left + 1, item->rcItem.top + 1, icon, 16, 16, 0, nullptr, DI_NORMAL);
    const std::string text = ItemText(item->hwndItem, static_cast<int>(item->itemID));
    // The device context is the list's, so font, text colour and background mode are put back
    // after the text.
    HGDIOBJ oldFont = ::SelectObject(dc, ShellUiFont());
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT textRect = item->rcItem;
    // The icon ends 17 pixels in. With an average character 6 pixels wide, the text starts at 24.
    textRect.left += ShellAveCharWidth() + 18;
    ::DrawTextA(dc, text.c_str(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, oldFont);
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
}
