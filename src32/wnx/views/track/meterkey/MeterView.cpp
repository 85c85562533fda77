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

const char kViewClass[] = "METER.1";
const UINT kViewCommand = 307;
const int kButtonCount = 5;

// At most one view: its state lives here.
HWND viewWindow = nullptr;
CMeterView* viewObject = nullptr;
WNDPROC listProc = nullptr;

ListViewChildRow rows[kButtonCount] = {
    {"LISTBOX", 0,
     LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
         LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     WS_EX_CLIENTEDGE, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_ADD, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_DELETE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_CONFIRM, BS_CHECKBOX, 0, 0, 0, 0, 0},
    {"BUTTON", IDS_METERVIEW_CHANGE, BS_PUSHBUTTON, 0, 0, 0, 0, 0},
};

HWND list()
{
    return ::GetDlgItem(viewWindow, IDC_METERVIEW_LIST);
}

CMeterMap* meters()
{
    return CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr;
}

std::vector<int> selectedItems()
{
    return SelectedListItems(list());
}

void updateButtons()
{
    const std::vector<int> selected = selectedItems();
    const bool firstSelected = ::SendMessageA(list(), LB_GETSEL, 0, 0) > 0;
    ::EnableWindow(::GetDlgItem(viewWindow, IDC_METERVIEW_DELETE), !selected.empty() && !firstSelected);
    ::EnableWindow(::GetDlgItem(viewWindow, IDC_METERVIEW_CHANGE), selected.size() == 1);
}

std::string lineText(const CMeterKey& change)
{
    char name[64] = "";
    LoadKeySignatureName(change.GetKeySig(), name, sizeof name);
    char text[128];
    std::snprintf(text, sizeof text, "%5u\t%2d/%2d\t%s", static_cast<unsigned>(change.GetMeasure()), change.GetTop(),
                  1 << change.GetBottom(), name);
    return text;
}

void fillList()
{
    HWND box = list();
    CMeterMap* map = meters();
    if (!box || !map)
        return;
    ::SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(box, LB_RESETCONTENT, 0, 0);
    CTrkEvtSelection* selection = GetAppSelection();
    for (int i = 0; i < map->GetLength(); ++i)
    {
        ::SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lineText(map->GetAt(i)).c_str()));
        if (selection && selection->IsMeterSelected(i))
            ::SendMessageA(box, LB_SETSEL, TRUE, i);
    }
    if (map->GetLength() > 0)
        ::SendMessageA(box, LB_SETCARETINDEX, map->IndexForTime(CurrentSeq->GetNow()), FALSE);
    updateButtons();
    ::SendMessageA(box, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(box, nullptr, TRUE);
}

// Selecting changes moves Now to the change at the caret and makes the
// application's time selection cover the selected changes.
void onSelectionChange()
{
    updateButtons();
    if (CMeterMap* map = meters())
        SelectEntryTimes(viewWindow, static_cast<int>(::SendMessageA(list(), LB_GETCARETINDEX, 0, 0)),
                         selectedItems(), map->GetLength(), [map](int i) { return map->GetAt(i).GetTime(); });
}

void sendHints(int meterChanged, int keyChanged)
{
    if (meterChanged)
        UpdateAllViews(viewWindow, HINT_METER, 0);
    if (keyChanged)
        UpdateAllViews(viewWindow, HINT_KEY, 0);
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
    CMeterKey change = map->GetAt(map->IndexForTime(now));
    change.SetMeasure(map->Tick2Meas(now));
    int meterChanged = 0, keyChanged = 0;
    if (!DoMeterChangeDialog(&change, 1, &meterChanged, &keyChanged, viewWindow))
        return;
    if (!EditMeterMap([&](CMeterMap* shadow) { return shadow->Add(change) != FALSE; }, true))
        return;
    CurrentSeq->SetNow(map->Mbt2Tick(change.GetMeasure(), 1, 0));
    if (meterChanged || keyChanged)
        fillList();
    sendHints(meterChanged, keyChanged);
}

void onChange()
{
    CMeterMap* map = meters();
    const std::vector<int> selected = selectedItems();
    if (g_bPlaying || !map || selected.size() != 1)
    {
        ::MessageBeep(0);
        return;
    }
    const int index = selected.front();
    if (index >= map->GetLength())
        return;
    CMeterKey change = map->GetAt(index);
    int meterChanged = 0, keyChanged = 0;
    if (!DoMeterChangeDialog(&change, 0, &meterChanged, &keyChanged, viewWindow))
        return;
    if (!EditMeterMap([&](CMeterMap* shadow) { return shadow->SetAt(index, change, TRUE) != FALSE; }, true))
        return;
    if (meterChanged || keyChanged)
        fillList();
    sendHints(meterChanged, keyChanged);
}

void onDelete()
{
    CMeterMap* map = meters();
    const std::vector<int> selected = selectedItems();
    if (g_bPlaying || !map || selected.empty() || selected.front() == 0)
    {
        ::MessageBeep(0);
        return;
    }
    if (::IsDlgButtonChecked(viewWindow, IDC_METERVIEW_CONFIRM) == BST_CHECKED &&
        ShellCustomMessageBox(viewWindow, ListViewString(IDS_METERVIEW_ASK_DELETE), AppMessageCaption,
                              MB_OKCANCEL | MB_ICONQUESTION, kViewCommand) != IDOK)
        return;
    const bool done = EditMeterMap(
        [&](CMeterMap* shadow) {
            for (auto it = selected.rbegin(); it != selected.rend(); ++it)
                if (*it > 0 && *it < shadow->GetLength() && !shadow->RemoveAt(*it))
                    return false;
            return true;
        },
        true);
    if (!done)
        return;
    fillList();
    sendHints(1, 1);
}

void onCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_METERVIEW_LIST:
        if (notification == LBN_SELCHANGE)
            onSelectionChange();
        else if (notification == LBN_DBLCLK && !g_bPlaying &&
                 ::IsWindowEnabled(::GetDlgItem(viewWindow, IDC_METERVIEW_CHANGE)))
            onChange();
        return;
    case IDC_METERVIEW_ADD: onAdd(); break;
    case IDC_METERVIEW_DELETE: onDelete(); break;
    case IDC_METERVIEW_CHANGE: onChange(); break;
    case IDC_METERVIEW_CONFIRM:
        ::CheckDlgButton(viewWindow, IDC_METERVIEW_CONFIRM,
                         ::IsDlgButtonChecked(viewWindow, IDC_METERVIEW_CONFIRM) == BST_CHECKED ? BST_UNCHECKED
                                                                                                : BST_CHECKED);
        break;
    default: return;
    }
    if (viewWindow)
        ::SetFocus(list());
}

void onHint(unsigned code)
{
    switch (code)
    {
    case HINT_METER:
    case HINT_KEY:
    case HINT_SELECTION:
    case HINT_SONG_NEW: fillList(); break;
    case HINT_NOW:
        if (CMeterMap* map = meters())
        {
            const int index = map->IndexForTime(CurrentSeq->GetNow());
            if (map->GetLength() > 0 && ::SendMessageA(list(), LB_GETCARETINDEX, 0, 0) != index)
                ::SendMessageA(list(), LB_SETCARETINDEX, index, FALSE);
        }
        break;
    default: break;
    }
}

void drawItem(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &item->rcItem, nullptr, 0, nullptr);
    if (static_cast<int>(item->itemID) >= 0)
    {
        char text[128] = "";
        if (::SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
        HGDIOBJ old = ::SelectObject(dc, InterfaceCharCell().font);
        INT tab = 32;
        ::TabbedTextOutA(dc, item->rcItem.left, item->rcItem.top, text, lstrlenA(text), 1, &tab, item->rcItem.left);
        ::SelectObject(dc, old);
    }
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
}

LRESULT listMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ListKeyButtons buttons = {IDC_METERVIEW_CHANGE, IDC_METERVIEW_ADD, IDC_METERVIEW_DELETE};
    if (HandleListViewKey(viewWindow, message, wParam, buttons, !g_bPlaying))
        return 0;
    if (g_bPlaying && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK))
    {
        ::MessageBeep(0);
        return 0;
    }
    return ::CallWindowProcA(listProc, window, message, wParam, lParam);
}

LRESULT viewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        viewWindow = nullptr;
        viewObject = new CMeterView;
        const CharCell cell = InterfaceCharCell();
        viewWindow = window;
        if (!CreateListViewChildren(window, rows, kButtonCount, cell.font))
        {
            delete viewObject;
            viewObject = nullptr;
            viewWindow = nullptr;
            return -1;
        }
        ::CheckDlgButton(window, IDC_METERVIEW_CONFIRM, BST_CHECKED);
        fillList();
        listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            list(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<listMessage>)));
        return 0;
    }
    case WM_DESTROY:
        if (viewObject)
        {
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
            const CharCell cell = InterfaceCharCell();
            ::MoveWindow(list(), 14 * cell.cw, cell.ch / 2, LOWORD(lParam) - 15 * cell.cw, HIWORD(lParam) - cell.ch,
                         TRUE);
        }
        break;
    case WM_SETFOCUS: ::SetFocus(list()); return 0;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = InterfaceCharCell().ch;
        return TRUE;
    case WM_DRAWITEM:
        drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_UPDATEHINT: onHint(static_cast<unsigned>(wParam)); return 0;
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(viewObject));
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
    if (viewWindow && ::IsWindow(viewWindow))
        return ActivateAppView(viewWindow);
    LayoutListButtons(rows, kButtonCount, InterfaceCharCell().ch / 2);
    const CharCell cell = InterfaceCharCell();
    const char* title = GetCommandMenuTitle(kViewCommand);
    return CreateViewWindow(kViewClass, title && *title ? title : "Meter/Key", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            54 * cell.cw, CW_USEDEFAULT, 0);
}

int CMeterViewFactory::IsOpen()
{
    return viewWindow && ::IsWindow(viewWindow) ? 1 : 0;
}

int CMeterViewFactory::RegisterClasses()
{
    return RegisterListViewClass(kViewClass, GuardedWindowProc<viewMessage>, "MetrView");
}

CMeterViewFactory& GetMeterViewFactory()
{
    static CMeterViewFactory factory;
    return factory;
}

HWND CMeterView::GetHwnd()
{
    return viewWindow;
}

int CMeterView::SaveState(CFile* file)
{
    return SaveWindowPlacementRecord(viewWindow, file);
}

int CMeterView::LoadState(CFile* file, const GUID*, long length, int)
{
    WINDOWPLACEMENT placement = {};
    if (!ReadWindowPlacementRecord(file, length, &placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}

HWND MeterViewWindow()
{
    return viewWindow;
}

void RefillMeterView()
{
    if (viewWindow)
        fillList();
}
