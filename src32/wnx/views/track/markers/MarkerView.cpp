/*
 * Shows the current song's markers in an owner-drawn list box with buttons to add, delete, change
 * and lock them. A row's index is the marker's index in the map, so hints about markers,
 * selection, tempo, timebase or a new song refill the list. Button and list commands go to the
 * marker actions, and deleting or locking several rows is joined into one undo step. The window
 * procedure, the factory and the CMarkerView methods share the file-level viewWindow, which is set
 * in WM_CREATE and cleared in WM_DESTROY.
 */
#include "src32/wnx/views/track/markers/MarkerView.h"

#include <algorithm>
#include <vector>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/actions/MarkerActions.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/listpane/ListViewChildren.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "src32/wnx/views/track/markers/MarkerPrint.h"

namespace {

const char kMarkerViewClass[] = "MV.1";
const UINT kMarkerViewCommand = 308;
const int kRowCount = 5;

// At most one view: its state lives here.
HWND viewWindow = nullptr;
CMarkerView* viewObject = nullptr;
WNDPROC listProc = nullptr;
bool printing = false;
bool paintSkipped = false;

// A row's position is also its child id, so the order must match the IDC_MARKERVIEW_ constants. A
// BS_3STATE button does not change its own mark when clicked: it keeps showing the selection's
// state until the code sets another.
ListViewChildRow rows[kRowCount] = {
    {"LISTBOX", 0,
     LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL | WS_VSCROLL |
         WS_BORDER | WS_TABSTOP,
     WS_EX_CLIENTEDGE, 0, 0, 0, 0},
    {"BUTTON", IDS_MARKERVIEW_ADD, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_MARKERVIEW_DELETE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_MARKERVIEW_CHANGE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_MARKERVIEW_LOCKED, BS_3STATE, 0, 0, 0, 0, 0},
};

HINSTANCE markerViewResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

HWND list()
{
    return ::GetDlgItem(viewWindow, IDC_MARKERVIEW_LIST);
}

CMarkerMap* markers()
{
    return CurrentSeq ? CurrentSeq->GetMarkerMap() : nullptr;
}

std::vector<int> selectedItems()
{
    return SelectedListItems(list());
}

void markerViewUpdateButtons()
{
    const std::vector<int> selected = selectedItems();
    const size_t n = selected.size();
    ::EnableWindow(::GetDlgItem(viewWindow, IDC_MARKERVIEW_DELETE), n > 0);
    ::EnableWindow(::GetDlgItem(viewWindow, IDC_MARKERVIEW_CHANGE), n == 1);
    ::EnableWindow(::GetDlgItem(viewWindow, IDC_MARKERVIEW_LOCKED), n > 0);
    int locked = 0;
    CMarkerMap* map = markers();
    for (int i : selected)
        if (map && i < map->GetLength() && map->GetAt(i).GetIsLocked())
            ++locked;
    // Indeterminate covers both a mixed and an empty selection: three selected with two locked
    // shows grey, three of three a tick, none of three a clear box.
    int state = BST_INDETERMINATE;
    if (n > 0 && locked == static_cast<int>(n))
        state = BST_CHECKED;
    else if (n > 0 && locked == 0)
        state = BST_UNCHECKED;
    ::CheckDlgButton(viewWindow, IDC_MARKERVIEW_LOCKED, state);
}

void fillList()
{
    HWND box = list();
    CMarkerMap* map = markers();
    if (!box || !map)
        return;
    ::SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(box, LB_RESETCONTENT, 0, 0);
    CTrkEvtSelection* selection = GetAppSelection();
    // Without LBS_HASSTRINGS the list stores the number passed as item data, not as text, and
    // markerViewDrawItem looks the marker up by row. LB_SETSEL sends no LBN_SELCHANGE, so
    // restoring the selection here does not run onSelectionChange again.
    for (int i = 0; i < map->GetLength(); ++i)
    {
        ::SendMessageA(box, LB_ADDSTRING, 0, i);
        if (selection && selection->IsMarkerSelected(i))
            ::SendMessageA(box, LB_SETSEL, TRUE, i);
    }
    if (map->GetLength() > 0)
        ::SendMessageA(box, LB_SETCARETINDEX, map->IndexForTime(CurrentSeq->GetNow()), FALSE);
    markerViewUpdateButtons();
    ::SendMessageA(box, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(box, nullptr, TRUE);
}

void onSelectionChange()
{
    markerViewUpdateButtons();
    if (CMarkerMap* map = markers())
        SelectEntryTimes(viewWindow, static_cast<int>(::SendMessageA(list(), LB_GETCARETINDEX, 0, 0)),
                         selectedItems(), map->GetLength(),
                         [map](int i) { return map->GetTickTime(map->GetAt(i)); });
}

void onDelete()
{
    const std::vector<int> selected = selectedItems();
    if (selected.empty() || !CurrentSeq)
        return;
    CWaitCursor wait;
    // The composite takes over the actions it accepts. One it turns down is deleted here, and so
    // is the composite itself if the undo history does not take it.
    auto* composite = new CUndoComposite(IDS_UNDO_DELETE_MARKER);
    // Back to front, so that a removal does not shift the rows still to come: with rows 2, 5 and
    // 7, removing 7 first leaves 5 and 2 at their indexes.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (CRemoveMarker* action = CRemoveMarker::Do(CurrentSeq, *it, nullptr))
            if (!composite->Add(action))
                delete action;
    if (!AddUndoAction(composite))
        delete composite;
}

void onChange()
{
    const std::vector<int> selected = selectedItems();
    if (selected.size() == 1)
        EditMarkerAt(selected.front());
}

// Locks or unlocks every selected marker in place: each keeps its tick time
// and changes only the unit its time is kept in.
void onLocked()
{
    CMarkerMap* map = markers();
    const std::vector<int> selected = selectedItems();
    if (!map || selected.empty())
        return;
    // The box still shows the state before the click. Checked means that all selected markers are
    // locked, so they get unlocked; clear or grey locks them all.
    const int newLock = ::IsDlgButtonChecked(viewWindow, IDC_MARKERVIEW_LOCKED) == BST_CHECKED ? 0 : 1;
    CWaitCursor wait;
    auto* composite = new CUndoComposite(IDS_UNDO_CHANGE_MARKER);
    // Each change re-sorts the live map: read the selection's markers from a
    // copy taken before the first one.
    CMarkerMap* before = map->CreateCopy(CurrentSeq);
    if (!before)
    {
        delete composite;
        return;
    }
    for (int index : selected)
    {
        if (index >= before->GetLength())
            continue;
        CMarker marker = before->GetAt(index);
        int live = index;
        // An earlier pass may have moved this marker. Its old index is tried first, and Locate
        // searches when another marker stands there now: if the marker at 3 moved behind the one
        // at 4, the latter is now found at 3.
        if (!(live < map->GetLength() && map->GetAt(live) == marker))
            live = map->Locate(marker);
        // Markers already in the wanted state are passed over, which keeps changes without effect
        // out of the undo step.
        if (live < 0 || live >= map->GetLength() || (marker.GetIsLocked() ? 1 : 0) == newLock)
            continue;
        // The tick is read while the old flag still says how the stored time is to be understood,
        // then stored again under the new flag. Setting the flag first would read frames as ticks
        // or ticks as frames.
        const long tick = map->GetTickTime(marker);
        marker.SetIsLocked(newLock);
        map->SetTickTime(marker, tick);
        if (CModifyMarker* action = CModifyMarker::Do(CurrentSeq, live, marker, viewWindow))
            if (!composite->Add(action))
                delete action;
    }
    CMarkerMap::Destroy(before);
    if (!AddUndoAction(composite))
        delete composite;
    markerViewUpdateButtons();
    ::InvalidateRect(viewWindow, nullptr, TRUE);
}

void onCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_MARKERVIEW_LIST:
        // A double click counts only while Change is enabled, which markerViewUpdateButtons allows
        // for exactly one selected row.
        if (notification == LBN_SELCHANGE)
            onSelectionChange();
        else if (notification == LBN_DBLCLK && ::IsWindowEnabled(::GetDlgItem(viewWindow, IDC_MARKERVIEW_CHANGE)))
            onChange();
        return;
    case IDC_MARKERVIEW_ADD: AddMarkerAtNow(); break;
    case IDC_MARKERVIEW_DELETE: onDelete(); break;
    case IDC_MARKERVIEW_CHANGE: onChange(); break;
    case IDC_MARKERVIEW_LOCKED: onLocked(); break;
    default: return;
    }
    // A clicked button takes the focus, so it goes back to the list, where listMessage handles the
    // keys. viewWindow is tested because a command can run a modal dialog before control returns
    // here.
    if (viewWindow)
        ::SetFocus(list());
}

void onHint(unsigned code)
{
    switch (code)
    {
    case HINT_TEMPO:
        // Locked markers move in ticks when the tempo changes.
        if (CMarkerMap* map = markers())
            map->Sort();
        fillList();
        break;
    case HINT_MARKERS:
    case HINT_SELECTION:
    case HINT_TIMEBASE:
    case HINT_SONG_NEW: fillList(); break;
    case HINT_NOW:
        if (CMarkerMap* map = markers())
        {
            // Now can change many times between two markers, so the caret is moved, and the list
            // scrolled, only when another row is due.
            const int index = map->IndexForTime(CurrentSeq->GetNow());
            if (map->GetLength() > 0 && ::SendMessageA(list(), LB_GETCARETINDEX, 0, 0) != index)
                ::SendMessageA(list(), LB_SETCARETINDEX, index, FALSE);
        }
        break;
    default: break;
    }
}

void textOut(HDC dc, int x, int y, const char* text, UINT align = TA_LEFT)
{
    ::SetTextAlign(dc, align | TA_TOP);
    ::TextOutA(dc, x, y, text, lstrlenA(text));
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void markerViewDrawItem(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    CMarkerMap* map = markers();
    const int index = static_cast<int>(item->itemID);
    // A focused empty list box is drawn with itemID -1, which fails this test, as does a row
    // beyond the end of the map. The background and the focus rectangle are drawn all the same.
    if (map && index >= 0 && index < map->GetLength())
    {
        const CharCell cell = InterfaceCharCell();
        const CMarker& marker = map->GetAt(index);
        const long tick = map->GetTickTime(marker);
        HGDIOBJ old = ::SelectObject(dc, cell.font);
        char smpte[CTempoMap::HmsfTextSize];
        CurrentSeq->GetTempoMap()->Tick2HmsfStr(tick, smpte);
        // Columns are counted in character widths from the list's left edge: SMPTE at 1, the lock
        // at 13, the measure time ending at 29, the name at 30. paintHeadings draws in the parent
        // window, where the list begins at 14, so its headings at 15, 27 and 44 line up with
        // columns 1, 13 and 30.
        textOut(dc, r.left + cell.cw, r.top, smpte);
        if (marker.GetIsLocked())
            if (HBITMAP lock = ::LoadBitmapA(markerViewResourceModule(), "Lock"))
            {
                BITMAP info = {};
                ::GetObjectA(lock, sizeof info, &info);
                HDC memory = ::CreateCompatibleDC(dc);
                HGDIOBJ oldBitmap = ::SelectObject(memory, lock);
                ::BitBlt(dc, r.left + 13 * cell.cw, r.top + (r.bottom - r.top - info.bmHeight) / 2, info.bmWidth,
                         info.bmHeight, memory, 0, 0, SRCCOPY);
                ::SelectObject(memory, oldBitmap);
                ::DeleteDC(memory);
                ::DeleteObject(lock);
            }
        char mbt[CMeterMap::MbtTextSize];
        CurrentSeq->GetMeterMap()->Tick2MbtStr(tick, mbt, TRUE);
        textOut(dc, r.left + 29 * cell.cw, r.top, mbt, TA_RIGHT);
        const char* name = marker.GetName() ? marker.GetName() : "";
        ::TextOutA(dc, r.left + 30 * cell.cw, r.top, name, std::min(lstrlenA(name), 127));
        ::SelectObject(dc, old);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &r);
}

void paintHeadings(HWND window)
{
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when drawing is held back, because they validate the
    // window; without them Windows would keep sending WM_PAINT.
    HDC dc = ::BeginPaint(window, &paint);
    if (printing)
    {
        paintSkipped = true;
    }
    else
    {
        const CharCell cell = InterfaceCharCell();
        HGDIOBJ old = ::SelectObject(dc, cell.font);
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        textOut(dc, 15 * cell.cw, 0, ListViewString(IDS_MARKERVIEW_HEAD_SMPTE));
        textOut(dc, 27 * cell.cw, 0, ListViewString(IDS_MARKERVIEW_HEAD_LOCK));
        textOut(dc, 30 * cell.cw, 0, ListViewString(IDS_MARKERVIEW_HEAD_MBT));
        textOut(dc, 44 * cell.cw, 0, ListViewString(IDS_MARKERVIEW_HEAD_NAME));
        ::SelectObject(dc, old);
    }
    ::EndPaint(window, &paint);
}

LRESULT listMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ListKeyButtons buttons = {IDC_MARKERVIEW_CHANGE, IDC_MARKERVIEW_ADD, IDC_MARKERVIEW_DELETE};
    if (HandleListViewKey(viewWindow, message, wParam, buttons, true))
        return 0;
    return ::CallWindowProcA(listProc, window, message, wParam, lParam);
}

LRESULT markerViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        viewWindow = nullptr;
        viewObject = new CMarkerView;
        viewWindow = window;
        if (!CreateListViewChildren(window, rows, kRowCount, InterfaceCharCell().font))
        {
            delete viewObject;
            viewObject = nullptr;
            viewWindow = nullptr;
            // Returning -1 makes Windows destroy the window and the creation fail. The globals are
            // cleared first, so WM_DESTROY finds no object to save or delete.
            return -1;
        }
        fillList();
        listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            list(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<listMessage>)));
        return 0;
    }
    case WM_DESTROY:
        if (viewObject)
        {
            // Done while viewWindow is still set, because GetHwnd and SaveState read it.
            viewObject->SaveViewData();
            delete viewObject;
        }
        viewObject = nullptr;
        viewWindow = nullptr;
        listProc = nullptr;
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
        {
            // Leaves 14 character widths free on the left and one on the right, a heading line
            // above and half a line below. With cells of 8 by 16 and a client area of 700 by 400,
            // the list is 580 by 376 at (112, 16).
            const CharCell cell = InterfaceCharCell();
            ::MoveWindow(list(), 14 * cell.cw, cell.ch, LOWORD(lParam) - 15 * cell.cw,
                         HIWORD(lParam) - cell.ch - cell.ch / 2, TRUE);
        }
        break;
    case WM_SETFOCUS: ::SetFocus(list()); return 0;
    case WM_PAINT: paintHeadings(window); return 0;
    // Arrives while the list box is still being created, so the sizes must come from the font cell
    // alone and not through list().
    case WM_MEASUREITEM:
    {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const CharCell cell = InterfaceCharCell();
        measure->itemWidth = 70 * cell.cw;
        measure->itemHeight = cell.ch;
        return TRUE;
    }
    case WM_DRAWITEM: markerViewDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_UPDATEHINT: onHint(static_cast<unsigned>(wParam)); return 0;
    // Cast to the base class before it becomes a number, because the receiver reads it as a
    // CAppView pointer and a base can lie at a different address from the whole object.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(viewObject));
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

} // namespace

void CMarkerViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x14646789, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CMarkerViewFactory::CreateOrActivate()
{
    if (viewWindow && ::IsWindow(viewWindow))
        return ActivateAppView(viewWindow);
    // Must come before the window is created, because WM_CREATE builds the children from the
    // positions in rows.
    LayoutListButtons(rows, kRowCount, InterfaceCharCell().ch);
    const CharCell cell = InterfaceCharCell();
    const char* title = GetCommandMenuTitle(kMarkerViewCommand);
    return CreateViewWindow(kMarkerViewClass, title && *title ? title : "Markers", 0, 0, 0, 87 * cell.cw, CW_USEDEFAULT,
                            0);
}

int CMarkerViewFactory::IsOpen()
{
    return viewWindow && ::IsWindow(viewWindow) ? 1 : 0;
}

int CMarkerViewFactory::RegisterClasses()
{
    return RegisterListViewClass(kMarkerViewClass, GuardedWindowProc<markerViewMessage>, "MarkView");
}

CMarkerViewFactory& GetMarkerViewFactory()
{
    static CMarkerViewFactory factory;
    return factory;
}

HWND CMarkerView::GetHwnd()
{
    return viewWindow;
}

CTrkEvtSelection* CMarkerView::GetSelection()
{
    return GetAppSelection();
}

int CMarkerView::SaveState(CFile* file)
{
    return SaveWindowPlacementRecord(viewWindow, file);
}

int CMarkerView::LoadState(CFile* file, const GUID*, long length, int)
{
    WINDOWPLACEMENT placement = {};
    if (!ReadWindowPlacementRecord(file, length, &placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}

int CMarkerView::Print()
{
    PrintView(MarkerPrintCallback);
    return 1;
}

// The leading :: is needed to reach the global function, as the bare name would mean this method.
int CMarkerView::PrintPreview()
{
    ::PrintPreview(MarkerPrintCallback);
    return 1;
}

HWND MarkerViewWindow()
{
    return viewWindow;
}

void SetMarkerViewPrinting(bool on)
{
    printing = on;
    // A repaint is requested only if one was missed, so a job during which the view needed no
    // painting ends without a redraw.
    if (!on && paintSkipped)
    {
        paintSkipped = false;
        if (viewWindow)
            ::InvalidateRect(viewWindow, nullptr, TRUE);
    }
}
