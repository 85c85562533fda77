/*
 * Shows a modal list of song times and hands back the one chosen. PickMarkerTime gathers the
 * items, builds the dialog template in memory and passes a state record on its own stack to the
 * dialog procedure, which keeps the pointer in the window's user data. The list box holds empty
 * entries only; drawItem paints each row from the item with the same index, and endWithSelection
 * uses that index to find the time. So the items must not change in number or order while the
 * dialog is open.
 */
#include "src32/wnx/shell/ui/MarkerPick.h"

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/ValueKinds.h"

namespace {

// What the running list keeps as its window's user data.
struct MarkerPickState
{
    std::vector<MarkerPickItem> items;
    // Owned by PickMarkerTime, which deletes it after the dialog has closed; when null, locked
    // markers are drawn without the picture.
    HBITMAP lock = nullptr;
    // The caller's variable, written only when an item is accepted.
    long* time = nullptr;
};

// Paints a row in columns counted in average character widths: SMPTE time from 1, lock at 13, MBT
// time right-aligned to end at 27, name from 29. With a width of 7 pixels these fall at 7, 91, 189
// and 203. A time that cannot be formatted leaves its column blank.
void drawItem(const MarkerPickState& state, const DRAWITEMSTRUCT& di)
{
    // An empty list still asks for its focus rectangle, with item -1; there is no row to look up
    // then.
    if (di.itemID == static_cast<UINT>(-1) || di.itemID >= state.items.size())
    {
        if (di.itemState & ODS_FOCUS)
            DrawFocusRect(di.hDC, &di.rcItem);
        return;
    }
    const MarkerPickItem& item = state.items[di.itemID];
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    HDC dc = di.hDC;
    FillRect(dc, &di.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ oldFont = SelectObject(dc, ShellUiFont());
    const int w = ShellAveCharWidth();
    const int top = di.rcItem.top;
    const int height = di.rcItem.bottom - di.rcItem.top;
    char text[ValueTextSize];

    if (FormatValue(&item.time, SmpteTime, text, 0))
        TextOutA(dc, di.rcItem.left + w, top, text, lstrlenA(text));
    if (item.locked && state.lock)
    {
        BITMAP bm;
        GetObjectA(state.lock, sizeof bm, &bm);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, state.lock);
        // Centred in the row: a picture 10 high in a row of 16 starts 3 below the top.
        BitBlt(dc, di.rcItem.left + 13 * w, top + (height - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, memory, 0, 0,
               SRCCOPY);
        // The bitmap has to be out of the memory context before that is deleted, so that it can be
        // selected again for the next row and deleted at the end.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (FormatValue(&item.time, MbtTime, text, 0))
    {
        const UINT oldAlign = SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextOutA(dc, di.rcItem.left + 27 * w, top, text, lstrlenA(text));
        SetTextAlign(dc, oldAlign);
    }
    TextOutA(dc, di.rcItem.left + 29 * w, top, item.text.c_str(), static_cast<int>(item.text.size()));
    SelectObject(dc, oldFont);
    // Comes last because the focus rectangle is drawn by inverting pixels and would be lost under
    // the row's background fill.
    if (di.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &di.rcItem);
}

void endWithSelection(HWND dialog, MarkerPickState& state)
{
    // LB_GETCURSEL gives -1 when nothing is selected. The sign is tested before the cast to
    // size_t, and the dialog then ends with 0, just as for Cancel.
    const LRESULT chosen = SendDlgItemMessageA(dialog, IdMarkerPickList, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<size_t>(chosen) >= state.items.size())
    {
        EndDialog(dialog, 0);
        return;
    }
    *state.time = state.items[static_cast<size_t>(chosen)].time;
    EndDialog(dialog, 1);
}

INT_PTR handleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        auto* state = reinterpret_cast<MarkerPickState*>(lParam);
        HWND list = GetDlgItem(dialog, IdMarkerPickList);
        // One entry for each item, added without text. The list has no sort style, so entry
        // numbers and item indexes stay equal.
        for (size_t i = 0; i < state->items.size(); ++i)
            SendMessageA(list, LB_ADDSTRING, 0, 0);
        return TRUE;
    }
    // Null until WM_INITDIALOG has stored it, and messages do arrive earlier.
    auto* state = reinterpret_cast<MarkerPickState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    switch (message)
    {
    case WM_MEASUREITEM:
    {
        // Sent while the list box is being created, before WM_INITDIALOG, so this case must do
        // without the state.
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mi->CtlID != IdMarkerPickList)
            return FALSE;
        mi->itemWidth = static_cast<UINT>(ShellAveCharWidth() * 71);
        mi->itemHeight = static_cast<UINT>(ShellLineHeight());
        return TRUE;
    }
    case WM_DRAWITEM:
    {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!state || di->CtlID != IdMarkerPickList)
            return FALSE;
        drawItem(*state, *di);
        return TRUE;
    }
    case WM_COMMAND:
        if (!state)
            return FALSE;
        // Enter also lands here, since the dialog manager reports it as the default button, and a
        // double click counts as OK.
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IdMarkerPickList && HIWORD(wParam) == LBN_DBLCLK))
        {
            endWithSelection(dialog, *state);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

} // namespace

// The five fixed items come first, so the song's marker i stands at index 5 + i.
std::vector<MarkerPickItem> MarkerPickItems(CSeq* song, long from, long thru)
{
    std::vector<MarkerPickItem> items = {
        {song ? song->GetNow() : 0, false, UiText(UiStr::NowItem)},
        {0, false, UiText(UiStr::BeginningItem)},
        {song ? song->GetEndTime() : 0, false, UiText(UiStr::EndItem)},
        {from, false, UiText(UiStr::FromItem)},
        {thru, false, UiText(UiStr::ThruItem)},
    };
    if (CMarkerMap* map = song ? song->GetMarkerMap() : nullptr)
        for (int i = 0; i < map->GetLength(); ++i)
        {
            const CMarker& marker = map->GetAt(i);
            const char* name = marker.GetName();
            // A marker without a name gets an empty one, because a std::string must not be built
            // from null.
            items.push_back({map->GetTickTime(marker), marker.GetIsLocked() != 0, name ? name : ""});
        }
    return items;
}

bool PickMarkerTime(HWND owner, long* time)
{
    if (!time)
        return false;
    const ShellHooks& hooks = GetShellHooks();
    long from = 0, thru = 0;
    // Also clears whatever the hook may have written before it reported failure.
    if (!hooks.selectionTimes || !hooks.selectionTimes(&from, &thru))
        from = thru = 0;
    MarkerPickState state;
    state.items = MarkerPickItems(hooks.currentSong ? hooks.currentSong() : nullptr, from, thru);
    state.lock = LoadBitmapA(GetControlResourceModule(), "Lock");
    state.time = time;

    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Positions are in dialog units: the list spans 6 to 312 across, and the buttons 316 to 366 of
    // the 372.
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 0, 0,
                      372, 140, "Markers", 8, UiText(UiStr::PromptFace));
    // LBS_NOTIFY is what makes the list report double clicks.
    t.AddItem(child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              6, 6, 306, 128, IdMarkerPickList, CDialogTemplate::ListBoxClass, "");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 316, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptOk));
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 316, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass,
              UiText(UiStr::PromptCancel));
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), owner,
                                                   GuardedDialogProc<handleMessage>,
                                                   reinterpret_cast<LPARAM>(&state));
    if (state.lock)
        DeleteObject(state.lock);
    if (owner)
        SetFocus(owner);
    // Cancel gives 0 and a dialog that could not be created gives -1, so only 1 means the time was
    // written.
    return result == 1;
}
