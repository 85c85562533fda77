/*
 * Implements the single meter/key view, whose owner-drawn list shows one line per entry of the
 * current song's meter map. Button clicks and double-clicks reach the add, change and delete
 * handlers. These edit the map through EditMeterMap, with values from the meter dialog for add and
 * change, and then refresh the list and send update hints to the views. Hints arriving as
 * WM_UPDATEHINT refill the list or move its caret. The window, view object and original list
 * procedure are file-wide, set up in WM_CREATE and cleared in WM_DESTROY, so the handlers work
 * only between those two messages.
 */
#include "src32/wnx/views/track/meterkey/MeterView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/listpane/ListViewChildren.h"
#include "src32/wnx/views/track/meterkey/MeterChangeDialog.h"
#include "src32/wnx/views/track/meterkey/MeterKeyIds.h"

namespace {

const char kMeterViewClass[] = "METER.1";
const UINT kMeterViewCommand = 307;
const int kButtonCount = 5;

// At most one view: its state lives here.
HWND meterViewWindow = nullptr;
// Owned here: created in WM_CREATE, deleted in WM_DESTROY or when the child controls cannot be
// made.
CMeterView* meterViewObject = nullptr;
// The list box's own procedure, saved when the list is subclassed; messages that
// meterViewListMessage does not consume go on to it.
WNDPROC meterViewListProc = nullptr;

// A row's position is its control id, so the order must match the IDC_METERVIEW_ values 0 to 4.
ListViewChildRow meterViewRows[kButtonCount] = {
    {"LISTBOX", 0,
     LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
         LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     WS_EX_CLIENTEDGE, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_ADD, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_DELETE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_CONFIRM, BS_CHECKBOX, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_CHANGE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
};

HWND meterViewList()
{
    return ::GetDlgItem(meterViewWindow, IDC_METERVIEW_LIST);
}

CMeterMap* meters()
{
    return CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr;
}

std::vector<int> meterViewSelectedItems()
{
    return SelectedListItems(meterViewList());
}

void meterViewUpdateButtons()
{
    const std::vector<int> selected = meterViewSelectedItems();
    // Entry 0 cannot be deleted, so selecting it disables Delete even when others are selected
    // too. LB_GETSEL returns -1 on an empty list, hence the test for more than zero.
    const bool firstSelected = ::SendMessageA(meterViewList(), LB_GETSEL, 0, 0) > 0;
    ::EnableWindow(::GetDlgItem(meterViewWindow, IDC_METERVIEW_DELETE), !selected.empty() && !firstSelected);
    ::EnableWindow(::GetDlgItem(meterViewWindow, IDC_METERVIEW_CHANGE), selected.size() == 1);
}

std::string lineText(const CMeterKey& change)
{
    char name[64] = "";
    LoadKeySignatureName(change.GetKeySig(), name, sizeof name);
    char text[128];
    // The bottom is stored as an exponent: top 6 with bottom 3 prints " 6/ 8". The tabs are
    // expanded when the line is drawn.
    std::snprintf(text, sizeof text, "%5u\t%2d/%2d\t%s", static_cast<unsigned>(change.GetMeasure()), change.GetTop(),
                  1 << change.GetBottom(), name);
    return text;
}

// Rebuilds the list from the map. The reset drops the list's own selection, so each line's
// selection is taken again from the application selection. Redrawing is off during the rebuild and
// must be switched on again before the final repaint.
void meterViewFillList()
{
    HWND box = meterViewList();
    CMeterMap* map = meters();
    if (!box || !map)
        return;
    ::SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(box, LB_RESETCONTENT, 0, 0);
    CTrkEvtSelection* selection = GetAppSelection();
    // The list is not sorted, so each string is appended and list index i equals map index i;
    // Change and Delete rely on that.
    for (int i = 0; i < map->GetLength(); ++i)
    {
        ::SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lineText(map->GetAt(i)).c_str()));
        if (selection && selection->IsMeterSelected(i))
            ::SendMessageA(box, LB_SETSEL, TRUE, i);
    }
    // Puts the caret on the change in force at Now; an empty map has no line for it.
    if (map->GetLength() > 0)
        ::SendMessageA(box, LB_SETCARETINDEX, map->IndexForTime(CurrentSeq->GetNow()), FALSE);
    meterViewUpdateButtons();
    ::SendMessageA(box, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(box, nullptr, TRUE);
}

// Selecting changes moves Now to the change at the caret and makes the
// application's time selection cover the selected changes.
void meterViewOnSelectionChange()
{
    meterViewUpdateButtons();
    if (CMeterMap* map = meters())
        SelectEntryTimes(meterViewWindow, static_cast<int>(::SendMessageA(meterViewList(), LB_GETCARETINDEX, 0, 0)),
                         meterViewSelectedItems(), map->GetLength(), [map](int i) { return map->GetAt(i).GetTime(); });
}

void sendHints(int meterChanged, int keyChanged)
{
    if (meterChanged)
        UpdateAllViews(meterViewWindow, HINT_METER, 0);
    if (keyChanged)
        UpdateAllViews(meterViewWindow, HINT_KEY, 0);
}

void onAdd()
{
    CMeterMap* map = meters();
    if (g_bPlaying || !map)
    {
        ::MessageBeep(0);
        return;
    }
    const long now = CurrentSeq->GetNow();
    // The new change starts as a copy of the one in force at Now, but placed in Now's measure.
    // With changes at measures 1 and 9 and Now in measure 12, the dialog opens with the values of
    // 9 and measure 12.
    CMeterKey change = map->GetAt(map->IndexForTime(now));
    change.SetMeasure(map->Tick2Meas(now));
    int meterChanged = 0, keyChanged = 0;
    if (!DoMeterChangeDialog(&change, 1, &meterChanged, &keyChanged, meterViewWindow))
        return;
    if (!EditMeterMap([&](CMeterMap* shadow) { return shadow->Add(change) != FALSE; }, true))
        return;
    // Now goes to beat 1, tick 0 of the added measure. This comes before the refill, which places
    // the caret by Now.
    CurrentSeq->SetNow(map->Mbt2Tick(change.GetMeasure(), 1, 0));
    if (meterChanged || keyChanged)
        meterViewFillList();
    sendHints(meterChanged, keyChanged);
}

void meterViewOnChange()
{
    CMeterMap* map = meters();
    const std::vector<int> selected = meterViewSelectedItems();
    if (g_bPlaying || !map || selected.size() != 1)
    {
        ::MessageBeep(0);
        return;
    }
    const int index = selected.front();
    // The list shows the map as of its last fill, so the index is checked against the map as it is
    // at present.
    if (index >= map->GetLength())
        return;
    CMeterKey change = map->GetAt(index);
    int meterChanged = 0, keyChanged = 0;
    // Insert is 0, so the measure cannot be edited and the entry keeps its place at index.
    if (!DoMeterChangeDialog(&change, 0, &meterChanged, &keyChanged, meterViewWindow))
        return;
    if (!EditMeterMap([&](CMeterMap* shadow) { return shadow->SetAt(index, change, TRUE) != FALSE; }, true))
        return;
    if (meterChanged || keyChanged)
        meterViewFillList();
    sendHints(meterChanged, keyChanged);
}

void meterViewOnDelete()
{
    CMeterMap* map = meters();
    const std::vector<int> selected = meterViewSelectedItems();
    // Repeats the conditions for enabling the Delete button and adds the playback check, so the
    // handler does not depend on the button's state.
    if (g_bPlaying || !map || selected.empty() || selected.front() == 0)
    {
        ::MessageBeep(0);
        return;
    }
    // The question appears only while the Confirm box is checked; otherwise deletion goes straight
    // ahead.
    if (::IsDlgButtonChecked(meterViewWindow, IDC_METERVIEW_CONFIRM) == BST_CHECKED &&
        ShellCustomMessageBox(meterViewWindow, ListViewString(IDS_METERVIEW_ASK_DELETE), AppMessageCaption,
                              MB_OKCANCEL | MB_ICONQUESTION, kMeterViewCommand) != IDOK)
        return;
    const bool done = EditMeterMap(
        [&](CMeterMap* shadow) {
            // Removes from the highest index down, so the indexes still to come stay valid. With 2
            // and 5 selected, 5 goes first; removing 2 first would move the old 5 to 4. A failed
            // removal makes EditMeterMap drop the whole copy, so no partial deletion reaches the
            // song.
            for (auto it = selected.rbegin(); it != selected.rend(); ++it)
                if (*it > 0 && *it < shadow->GetLength() && !shadow->RemoveAt(*it))
                    return false;
            return true;
        },
        true);
    if (!done)
        return;
    meterViewFillList();
    // An entry holds both a meter and a key, so removing one can change either.
    sendHints(1, 1);
}

void meterViewOnCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_METERVIEW_LIST:
        // A double-click acts like the Change button and so follows its enabled state, which
        // requires exactly one selected line.
        if (notification == LBN_SELCHANGE)
            meterViewOnSelectionChange();
        else if (notification == LBN_DBLCLK && !g_bPlaying &&
                 ::IsWindowEnabled(::GetDlgItem(meterViewWindow, IDC_METERVIEW_CHANGE)))
            meterViewOnChange();
        return;
    case IDC_METERVIEW_ADD: onAdd(); break;
    case IDC_METERVIEW_DELETE: meterViewOnDelete(); break;
    case IDC_METERVIEW_CHANGE: meterViewOnChange(); break;
    // A BS_CHECKBOX button does not toggle itself, so the click is turned into a new check state
    // here.
    case IDC_METERVIEW_CONFIRM:
        ::CheckDlgButton(meterViewWindow, IDC_METERVIEW_CONFIRM,
                         ::IsDlgButtonChecked(meterViewWindow, IDC_METERVIEW_CONFIRM) == BST_CHECKED ? BST_UNCHECKED
                                                                                                : BST_CHECKED);
        break;
    default: return;
    }
    // Returns the focus from the clicked button to the list, so that the keyboard works there
    // again. The window is tested because a handler may have run a dialog in the meantime.
    if (meterViewWindow)
        ::SetFocus(meterViewList());
}

void meterViewOnHint(unsigned code)
{
    switch (code)
    {
    case HINT_METER:
    case HINT_KEY:
    case HINT_SELECTION:
    case HINT_SONG_NEW: meterViewFillList(); break;
    // A move of Now changes no line, so only the caret follows it, and only when it would land on
    // another entry.
    case HINT_NOW:
        if (CMeterMap* map = meters())
        {
            const int index = map->IndexForTime(CurrentSeq->GetNow());
            if (map->GetLength() > 0 && ::SendMessageA(meterViewList(), LB_GETCARETINDEX, 0, 0) != index)
                ::SendMessageA(meterViewList(), LB_SETCARETINDEX, index, FALSE);
        }
        break;
    default: break;
    }
}

void meterViewDrawItem(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &item->rcItem, nullptr, 0, nullptr);
    // For an empty list that has the focus, itemID is -1; no text is drawn then, but the
    // background and the focus rectangle still are.
    if (static_cast<int>(item->itemID) >= 0)
    {
        char text[128] = "";
        // LB_GETTEXT takes no buffer size, so the length is checked first. The strict comparison
        // leaves room for the terminating null; a longer line is drawn blank.
        if (::SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
        HGDIOBJ old = ::SelectObject(dc, InterfaceCharCell().font);
        // A single tab stop repeats, so columns begin at multiples of 32 pixels, counted from the
        // item's left edge.
        INT tab = 32;
        ::TabbedTextOutA(dc, item->rcItem.left, item->rcItem.top, text, lstrlenA(text), 1, &tab, item->rcItem.left);
        ::SelectObject(dc, old);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
}

LRESULT meterViewListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ListKeyButtons buttons = {IDC_METERVIEW_CHANGE, IDC_METERVIEW_ADD, IDC_METERVIEW_DELETE};
    if (HandleListViewKey(meterViewWindow, message, wParam, buttons, !g_bPlaying))
        return 0;
    // Swallows clicks during playback, because a new selection would move Now.
    if (g_bPlaying && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK))
    {
        ::MessageBeep(0);
        return 0;
    }
    return ::CallWindowProcA(meterViewListProc, window, message, wParam, lParam);
}

LRESULT meterViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // Cleared first, so that no stale handle remains if creating the view object throws.
        meterViewWindow = nullptr;
        meterViewObject = new CMeterView;
        const CharCell cell = InterfaceCharCell();
        // Must be set before the list is filled, since meterViewList finds the control through it.
        meterViewWindow = window;
        if (!CreateListViewChildren(window, meterViewRows, kButtonCount, cell.font))
        {
            // Undone in full, so that a WM_DESTROY following the failed creation finds no object
            // to save or delete.
            delete meterViewObject;
            meterViewObject = nullptr;
            meterViewWindow = nullptr;
            return -1;
        }
        ::CheckDlgButton(window, IDC_METERVIEW_CONFIRM, BST_CHECKED);
        meterViewFillList();
        // From here on the list's messages pass through meterViewListMessage first.
        meterViewListProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            meterViewList(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<meterViewListMessage>)));
        return 0;
    }
    case WM_DESTROY:
        if (meterViewObject)
        {
            // Saving comes before the handle is cleared, since GetHwnd and SaveState read
            // meterViewWindow.
            meterViewObject->SaveViewData();
            delete meterViewObject;
        }
        meterViewObject = nullptr;
        meterViewWindow = nullptr;
        meterViewListProc = nullptr;
        break;
    case WM_SIZE:
        // The list starts 14 character widths in and leaves one width free on the right and half a
        // line above and below. With 8 by 16 cells and a 400 by 300 client area it is 280 by 284
        // at (112, 8). A minimized window has no room for this, so it is skipped.
        if (wParam != SIZE_MINIMIZED)
        {
            const CharCell cell = InterfaceCharCell();
            ::MoveWindow(meterViewList(), 14 * cell.cw, cell.ch / 2, LOWORD(lParam) - 15 * cell.cw, HIWORD(lParam) - cell.ch,
                         TRUE);
        }
        break;
    case WM_SETFOCUS: ::SetFocus(meterViewList()); return 0;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = InterfaceCharCell().ch;
        return TRUE;
    case WM_DRAWITEM:
        meterViewDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: meterViewOnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_UPDATEHINT: meterViewOnHint(static_cast<unsigned>(wParam)); return 0;
    // Cast to the base class first, so that the receiver can turn the number back into a CAppView
    // pointer.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(meterViewObject));
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

} // namespace

void CMeterViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x14646785, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CMeterViewFactory::CreateOrActivate()
{
    if (meterViewWindow && ::IsWindow(meterViewWindow))
        return ActivateAppView(meterViewWindow);
    // WM_CREATE builds the controls from this table while CreateViewWindow is running, so the
    // layout has to be done beforehand.
    LayoutListButtons(meterViewRows, kButtonCount, InterfaceCharCell().ch / 2);
    const CharCell cell = InterfaceCharCell();
    // The title may be null or empty; a fixed one is used then.
    const char* title = GetCommandMenuTitle(kMeterViewCommand);
    return CreateViewWindow(kMeterViewClass, title && *title ? title : "Meter/Key", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            54 * cell.cw, CW_USEDEFAULT, 0);
}

int CMeterViewFactory::IsOpen()
{
    return meterViewWindow && ::IsWindow(meterViewWindow) ? 1 : 0;
}

int CMeterViewFactory::RegisterClasses()
{
    return RegisterListViewClass(kMeterViewClass, GuardedWindowProc<meterViewMessage>, "MetrView");
}

CMeterViewFactory& GetMeterViewFactory()
{
    static CMeterViewFactory factory;
    return factory;
}

HWND CMeterView::GetHwnd()
{
    return meterViewWindow;
}

int CMeterView::SaveState(CFile* file)
{
    return SaveWindowPlacementRecord(meterViewWindow, file);
}

int CMeterView::LoadState(CFile* file, const GUID*, long length, int)
{
    WINDOWPLACEMENT placement = {};
    // Without a readable record the window stays where it is.
    if (!ReadWindowPlacementRecord(file, length, &placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}

HWND MeterViewWindow()
{
    return meterViewWindow;
}

void RefillMeterView()
{
    if (meterViewWindow)
        meterViewFillList();
}
