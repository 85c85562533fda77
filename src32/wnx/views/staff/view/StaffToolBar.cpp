/*
 * Describes, creates and partly draws the tool bar of a staff view. One function turns the
 * character size into a table of controls, and the builder walks that table to create each window
 * with its font and tip, then fills the resolution list. The list is owner-drawn, so two further
 * functions answer its measure and draw requests with bitmaps. The list's entries, their item
 * numbers and the bitmap names share one order, which has to stay in step.
 */
#include "src32/wnx/views/staff/view/StaffToolBar.h"

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffViewRecord.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/ToolTip.h"

namespace {

// The combo box has no CBS_HASSTRINGS style, so it keeps the pointers it is given instead of
// copying the text; these literals last as long as the program. Without CBS_SORT the items stay in
// this order, and DrawResolutionItem can index the array by itemID.
const char* const kResolutionBitmaps[] = {"Note04", "Note08", "Note16", "Note32"};

const DWORD kAutoCheck = BS_AUTOCHECKBOX;
const DWORD kLetterStyle = WS_TABSTOP | BS_AUTOCHECKBOX;

} // namespace

// Positions are in multiples of cw and ch, so the bar grows with the font. The eight buttons made
// in the loop need consecutive control, caption and tip ids, and fill columns 17 to 41; the
// running position starts half a cw after them.
std::vector<StaffToolBarControl> StaffToolBarControls(int cw, int ch)
{
    // At ch = 13 the heights are 24, 20 and 17 pixels; at ch = 16 integer division gives 29, 24
    // and 21.
    const int H1 = ch * 24 / 13;
    const int H2 = ch * 20 / 13;
    const int fieldHeight = ch + ch / 3;
    std::vector<StaffToolBarControl> c = {
        {StaffToolSelectId, "ChkBit", IDS_STAFF_BUTTON_SELECT, 0, 0, 0, 4 * cw, H1, IDS_STAFF_TIP_SELECT, false},
        {StaffToolDrawId, "ChkBit", IDS_STAFF_BUTTON_DRAW, 0, 4 * cw, 0, 4 * cw, H1, IDS_STAFF_TIP_DRAW, false},
        {StaffToolEraseId, "ChkBit", IDS_STAFF_BUTTON_ERASE, 0, 8 * cw, 0, 4 * cw, H1, IDS_STAFF_TIP_ERASE, false},
        {StaffToolScrubId, "ChkBit", IDS_STAFF_BUTTON_SCRUB, 0, 12 * cw, 0, 4 * cw, H1, IDS_STAFF_TIP_SCRUB, false},
    };
    // The note values, then dot and triplet, in the first row.
    for (int i = 0; i < 8; ++i)
        c.push_back({SvWholeButton + i, "ChkBit", IDS_STAFF_BUTTON_WHOLE + i, i >= 6 ? kAutoCheck : 0,
                     (17 + 3 * i) * cw, 0, 3 * cw, H2, IDS_STAFF_TIP_WHOLE + i, false});
    // The element kinds in the second row, under the whole .. sixteenth.
    c.push_back({SvLyricButton, "ChkBit", IDS_STAFF_BUTTON_LYRIC, kLetterStyle, 17 * cw, H2, 3 * cw, H2,
                 IDS_STAFF_TIP_LYRIC, true});
    c.push_back({SvChordButton, "ChkBit", IDS_STAFF_BUTTON_CHORD, kLetterStyle, 20 * cw, H2, 3 * cw, H2,
                 IDS_STAFF_TIP_CHORD, true});
    c.push_back({SvExpressionButton, "ChkBit", IDS_STAFF_BUTTON_FORTE, kAutoCheck, 23 * cw, H2, 3 * cw, H2,
                 IDS_STAFF_TIP_EXPRESSION, false});
    c.push_back({SvHairpinButton, "ChkBit", IDS_STAFF_BUTTON_HAIRPIN, kAutoCheck, 26 * cw, H2, 3 * cw, H2,
                 IDS_STAFF_TIP_HAIRPIN, false});
    c.push_back({SvPedalButton, "ChkBit", IDS_STAFF_BUTTON_PEDAL, kAutoCheck, 29 * cw, H2, 3 * cw, H2,
                 IDS_STAFF_TIP_PEDAL, false});

    // The rest follows a running position.
    int x = 41 * cw + cw / 2;
    c.push_back({SvNoteTicksField, "SemiStatic", 0, WS_BORDER, x, (H1 - fieldHeight) / 2, 7 * cw, fieldHeight,
                 IDS_STAFF_TIP_NOTE_TICKS, false});
    x += 8 * cw;
    c.push_back({SvSnapBox, "ChkBit", IDS_STAFF_BUTTON_SNAP, kAutoCheck, x, 0, 4 * cw, H1, IDS_STAFF_TIP_SNAP, false});
    // Shares its x with the snap box and starts where the first row ends. It is half a cw wider
    // than the step that follows, but the next button ends at H1, so the two do not overlap.
    c.push_back({SvSnapTicksField, "SemiStatic", 0, SS_CENTER, x, H1, 5 * cw, fieldHeight, IDS_STAFF_TIP_SNAP_TICKS,
                 false});
    x += 4 * cw + cw / 2;
    c.push_back({SvLayoutButton, "BUTTON", IDS_STAFF_BUTTON_LAYOUT, BS_PUSHBUTTON, x, 0, 10 * cw, H1, 0, false});
    x += 11 * cw;
    // The height of 7 * ch includes the dropped-down list, as Windows expects for this style. The
    // top is half of what H1 has over 24 pixels: 2 for H1 = 29, and 0 in a lower row.
    c.push_back({SvResolutionCombo, "COMBOBOX", 0, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, x, (H1 > 24 ? H1 - 24 : 0) / 2,
                 6 * cw, 7 * ch, IDS_STAFF_TIP_RESOLUTION, false});
    x += 7 * cw;
    c.push_back({SvFillBox, "BUTTON", IDS_STAFF_BUTTON_FILL, BS_AUTOCHECKBOX, x, 0, 7 * cw, H1, 0, false});
    x += 7 * cw + cw / 2;
    c.push_back({SvTrimBox, "BUTTON", IDS_STAFF_BUTTON_TRIM, BS_AUTOCHECKBOX, x, 0, 7 * cw, H1, 0, false});
    x += 7 * cw + 3 * cw / 2;
    // With cw = 8 the running position has gone 332, 396, 432, 520, 576, 636 and arrives at 704
    // here.
    c.push_back({SvPositionField, "SemiStatic", 0, WS_CLIPSIBLINGS, x, (H1 - ch) / 2, 24 * cw, ch, 0, false});
    return c;
}

// Stops with false at the first control that cannot be created. Those already made remain children
// of window and go when it is destroyed.
bool BuildStaffToolBar(HWND window, HINSTANCE module, CToolTip& tips, HFONT letterFont, int cw, int ch)
{
    // Created with no size, so it shows nothing until it is moved and sized; the table has no
    // entry for it.
    HWND tracks = ::CreateWindowExA(0, "BUTTON", LoadStringPtr(module, IDS_STAFF_BUTTON_TRACKS),
                                    WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(SvTracksButton)), module, nullptr);
    if (!tracks)
        return false;
    tips.Add(tracks, IDS_STAFF_TIP_TRACKS);
    for (const StaffToolBarControl& c : StaffToolBarControls(cw, ch))
    {
        const char* caption = c.captionId ? LoadStringPtr(module, c.captionId) : "";
        HWND control = ::CreateWindowExA(0, c.windowClass, caption, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width,
                                         c.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), module,
                                         nullptr);
        if (!control)
            return false;
        // Without a letterFont the flagged controls fall back to UiFont, and without that a
        // control keeps its default font.
        HFONT font = c.letterFont && letterFont ? letterFont : UiFont;
        if (font)
            ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        if (c.tipId)
            tips.Add(control, c.tipId);
    }
    // The combo box exists only after the loop, and is found by the id passed as its menu handle.
    HWND combo = ::GetDlgItem(window, SvResolutionCombo);
    for (const char* name : kResolutionBitmaps)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return true;
}

// The size of one bitmap serves all items, because a fixed owner-drawn list has a single item
// height. 16 by 16 remains if the bitmap does not load.
void MeasureResolutionItem(HINSTANCE module, MEASUREITEMSTRUCT* item)
{
    item->itemWidth = 16;
    item->itemHeight = 16;
    if (HBITMAP bitmap = ::LoadBitmapA(module, "Note32"))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        item->itemWidth = static_cast<UINT>(info.bmWidth);
        item->itemHeight = static_cast<UINT>(info.bmHeight);
        ::DeleteObject(bitmap);
    }
}

void DrawResolutionItem(HINSTANCE module, const DRAWITEMSTRUCT* item)
{
    // Windows sends -1 when there is no item to draw, for instance with nothing selected.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(item->hDC, &item->rcItem, brush);
    ::DeleteObject(brush);
    // An item number beyond the names gets just its background and, if focused, the focus frame.
    const char* name = item->itemID < 4 ? kResolutionBitmaps[item->itemID] : nullptr;
    if (HBITMAP bitmap = name ? ::LoadBitmapA(module, name) : nullptr)
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(item->hDC);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        // For a one-bit picture BitBlt turns 0 bits into the text colour and 1 bits into the
        // background colour of the target, so both are set before the copy and put back after it.
        const COLORREF oldText = ::SetTextColor(item->hDC, fore);
        const COLORREF oldBack = ::SetBkColor(item->hDC, back);
        // Centred in the item: a picture 16 wide in an item from 0 to 40 starts at 12.
        const int x = (item->rcItem.left + item->rcItem.right - info.bmWidth) / 2;
        const int y = (item->rcItem.top + item->rcItem.bottom - info.bmHeight) / 2;
        // On a two-colour display a selected picture is shown inverted.
        const DWORD rop = selected && ::GetDeviceCaps(item->hDC, NUMCOLORS) == 2 ? NOTSRCCOPY : SRCCOPY;
        ::BitBlt(item->hDC, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop);
        ::SetTextColor(item->hDC, oldText);
        ::SetBkColor(item->hDC, oldBack);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
    }
    // The frame is drawn by XOR, so it comes last, over the finished item; the fill at the start
    // of each drawing removes an earlier one.
    if (item->itemState & ODS_FOCUS)
        ::DrawFocusRect(item->hDC, &item->rcItem);
}
