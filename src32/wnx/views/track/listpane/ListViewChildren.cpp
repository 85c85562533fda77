/*
 * Builds and drives the child controls of a view that has a list box and a column of buttons. A
 * table of rows is sized from the interface font's cell and then turned into windows, so
 * LayoutListButtons has to fill the rows before CreateListViewChildren reads them. Keys pressed in
 * the list become button commands posted back to the view, and picking entries moves the song's
 * Now and the application's time selection. Two further functions keep a window placement in a
 * file as a fixed-size record.
 */
#include "src32/wnx/views/track/listpane/ListViewChildren.h"

#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "util/files/File.h"
#include "util/strings/ResourceStrings.h"

namespace {

const long kPlacementSize = 44;

HINSTANCE listViewChildrenResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

} // namespace

const char* ListViewString(int id)
{
    const char* text = LoadStringPtr(listViewChildrenResourceModule(), id);
    return text ? text : "";
}

CharCell InterfaceCharCell()
{
    CharCell cell = {UiFont ? UiFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), AveCharWidth,
                     LineHeight};
    // Both measures must be positive, since a zero in either would give the buttons no width or no
    // height.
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
    // The metrics start zeroed, so if they cannot be read the cell becomes 7 by 13 and the layout
    // still works.
    cell.cw = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 7;
    cell.ch = metrics.tmHeight > 0 ? metrics.tmHeight : 13;
    return cell;
}

bool CreateListViewChildren(HWND parent, const ListViewChildRow* rows, int count, HFONT font)
{
    // The index becomes the control id, so reordering a table changes which command a button
    // sends. On failure the controls already made remain children of parent and go when it is
    // destroyed.
    for (int id = 0; id < count; ++id)
    {
        const ListViewChildRow& row = rows[id];
        HWND child = ::CreateWindowExA(row.exStyle, row.windowClass, row.captionId ? ListViewString(row.captionId) : "",
                                       WS_CHILD | WS_VISIBLE | row.style, row.x, row.y, row.width, row.height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), listViewChildrenResourceModule(), nullptr);
        if (!child)
            return false;
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    return true;
}

int SaveWindowPlacementRecord(HWND window, CFile* file)
{
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement requires the length field to be set beforehand.
    placement.length = sizeof placement;
    if (!file || !::GetWindowPlacement(window, &placement))
        return 0;
    return file->Write(&placement, kPlacementSize) == kPlacementSize ? 1 : 0;
}

bool ReadWindowPlacementRecord(CFile* file, long length, WINDOWPLACEMENT* placement)
{
    static_assert(sizeof(WINDOWPLACEMENT) == 44, "the saved record is a 44-byte placement");
    // The length is tested before reading, so nothing is consumed from the file for a record of
    // another size.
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
        // Other keys are reported as unhandled, which lets the caller pass arrows and the like on
        // to the list box.
        if (button < 0)
            return false;
        HWND control = ::GetDlgItem(view, button);
        // The command is posted, not sent, so it runs only after this key message has been dealt
        // with. A refused key still counts as handled.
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

void LayoutListButtons(ListViewChildRow* rows, int count, int top)
{
    const CharCell cell = InterfaceCharCell();
    // Row 0 is the list box and is left alone. With a cell of 7 by 13 a button is 84 wide and 13 +
    // 39 / 4 = 22 high, and the next starts 26 lower, leaving a gap of 4.
    for (int n = 1; n < count; ++n)
    {
        rows[n].x = cell.cw / 2;
        rows[n].y = top + (n - 1) * 2 * cell.ch;
        rows[n].width = 12 * cell.cw;
        rows[n].height = cell.ch + 3 * cell.ch / 4;
    }
}

int RegisterListViewClass(const char* name, WNDPROC procedure, const char* icon)
{
    WNDCLASSA wc = {};
    // Windows refuses to register the same class name twice in a module, so a class that is
    // already there counts as success.
    if (::GetClassInfoA(listViewChildrenResourceModule(), name, &wc))
        return 1;
    wc.lpfnWndProc = procedure;
    wc.hInstance = listViewChildrenResourceModule();
    wc.hIcon = ::LoadIconA(listViewChildrenResourceModule(), icon);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) != 0;
}

std::vector<int> SelectedListItems(HWND list)
{
    const int count = static_cast<int>(::SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    // LB_GETSELCOUNT answers -1 for a single-selection list box; the result is then empty, as for
    // no selection.
    std::vector<int> items(count > 0 ? count : 0);
    if (count > 0)
        ::SendMessageA(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(items.data()));
    return items;
}

void SelectEntryTimes(HWND view, int caret, const std::vector<int>& selected, int count,
                      const std::function<long(int)>& timeOf)
{
    if (!CurrentSeq || count <= 0)
        return;
    // A caret of -1 or one past the end is moved to the nearest entry, so timeOf gets a valid
    // index.
    const long time = timeOf(std::min(std::max(caret, 0), count - 1));
    if (!g_bPlaying)
        CurrentSeq->SetNow(time);
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    if (selected.empty())
    {
        selection->SetTickRange(time, time);
    }
    else
    {
        const long from = timeOf(selected.front());
        const int last = selected.back();
        // With entries at 0, 480 and 960 and the first two selected, the range is 0 to 959. The
        // front and back items give its ends, so selected must be ascending.
        const long thru = last + 1 < count ? timeOf(last + 1) - 1
                                           : std::max(timeOf(last), CurrentSeq->GetLastEventStartTime());
        // If the next entry has the same time as the first selected one, thru falls one tick
        // before from; the maximum keeps the range from running backwards.
        selection->SetTickRange(from, std::max(from, thru));
    }
    NotifySelectionChanged(view);
}
