#include "src32/wnx/views/track/listpane/ListViewChildren.h"

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "util/files/File.h"
#include "util/strings/ResourceStrings.h"

namespace {

const long kPlacementSize = 44;

HINSTANCE resourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

} // namespace

const char* ListViewString(int id)
{
    const char* text = LoadStringPtr(resourceModule(), id);
    return text ? text : "";
}

CharCell InterfaceCharCell()
{
    CharCell cell = {UiFont ? UiFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), AveCharWidth,
                     LineHeight};
    if (cell.cw > 0 && cell.ch > 0)
        return cell;
    // Before start-up has measured the font (tests, early errors): measure it
    // here the same way.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, cell.font);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    cell.cw = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 7;
    cell.ch = metrics.tmHeight > 0 ? metrics.tmHeight : 13;
    return cell;
}

bool CreateListViewChildren(HWND parent, const ListViewChildRow* rows, int count, HFONT font)
{
    for (int id = 0; id < count; ++id)
    {
        const ListViewChildRow& row = rows[id];
        HWND child = ::CreateWindowExA(row.exStyle, row.windowClass, row.captionId ? ListViewString(row.captionId) : "",
                                       WS_CHILD | WS_VISIBLE | row.style, row.x, row.y, row.width, row.height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), resourceModule(), nullptr);
        if (!child)
            return false;
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    return true;
}

int SaveWindowPlacementRecord(HWND window, CFile* file)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!file || !::GetWindowPlacement(window, &placement))
        return 0;
    return file->Write(&placement, kPlacementSize) == kPlacementSize ? 1 : 0;
}

bool ReadWindowPlacementRecord(CFile* file, long length, WINDOWPLACEMENT* placement)
{
    static_assert(sizeof(WINDOWPLACEMENT) == 44, "the saved record is a 44-byte placement");
    if (!file || length != kPlacementSize)
        return false;
    return file->Read(placement, kPlacementSize) == kPlacementSize;
}

bool HandleListViewKey(HWND view, UINT message, WPARAM wParam, const ListKeyButtons& buttons, bool allowed)
{
    if (message == WM_KEYDOWN)
    {
        int button = -1;
        if (wParam == VK_RETURN)
            button = buttons.change;
        else if (wParam == VK_INSERT)
            button = buttons.add;
        else if (wParam == VK_DELETE)
            button = buttons.remove;
        if (button < 0)
            return false;
        HWND control = ::GetDlgItem(view, button);
        if (allowed && control && ::IsWindowEnabled(control))
            ::PostMessageA(view, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        else
            ::MessageBeep(0);
        return true;
    }
    if (message == WM_CHAR)
        return DispatchMnemonic(view, static_cast<int>(wParam));
    return false;
}
