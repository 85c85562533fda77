/*
 * Sizes and paints the rows of owner-drawn track lists. Both entry points first look up the
 * control's id among the dialog's fields and return false when it is not a track field, so the
 * caller can handle the item otherwise. Row text comes from the trackName hook or the string
 * table, fonts and metrics from the shell.
 */
#include "src32/wnx/shell/ui/TrackListDraw.h"

#include <cstdio>
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

DialogField* trackField(DialogFieldSet* set, int id)
{
    DialogField* field = FindDialogField(id, set->fields, set->count);
    return field && (field->kind == Track || field->kind == TrackSet) ? field : nullptr;
}

} // namespace

bool MeasureTrackListItem(HWND dialog, DialogFieldSet* set, MEASUREITEMSTRUCT* item)
{
    if (!trackField(set, static_cast<int>(item->CtlID)))
        return false;
    RECT r = {0, 0, 0, 0};
    if (HWND list = GetDlgItem(dialog, static_cast<int>(item->CtlID)))
        GetClientRect(list, &r);
    // The width stays 0 when the dialog has no such control yet; the height depends on the font
    // alone.
    item->itemWidth = static_cast<UINT>(r.right - r.left);
    item->itemHeight = static_cast<UINT>(ShellLineHeight() + 2);
    return true;
}

bool DrawTrackListItem(DialogFieldSet* set, const DRAWITEMSTRUCT* item)
{
    DialogField* field = trackField(set, static_cast<int>(item->CtlID));
    if (!field)
        return false;
    // An item id of -1 means an empty list, which has no row to paint but still counts as handled.
    if (static_cast<int>(item->itemID) < 0)
        return true;
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    RECT r = item->rcItem;
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    // With no text, ETO_OPAQUE just fills the row in the background colour, so this has to come
    // before the texts.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    HGDIOBJ oldFont = SelectObject(dc, ShellUiFont());
    SIZE x;
    GetTextExtentPoint32A(dc, "X", 1, &x);
    const int y = r.top + (r.bottom - r.top - x.cy) / 2;
    const int ave = ShellAveCharWidth();
    const int index = static_cast<int>(item->itemID);
    const bool noneFirst = field->kind == Track && field->max == 1;
    if (noneFirst && index == 0)
    {
        const char* none = UiText(UiStr::NoneTrack);
        TextOutA(dc, r.left + ave / 2, y, none, lstrlenA(none));
    }
    else
    {
        // With a none item, row 1 is track 0 and is drawn as "1"; without one, row 0 is.
        const int track = noneFirst ? index - 1 : index;
        char number[16];
        const int n = std::snprintf(number, sizeof number, "%d", track + 1);
        TextOutA(dc, r.left + ave / 2, y, number, n);
        char name[128];
        // A missing hook and a hook that returns false both lead to the italic blank text, and
        // name is then not read.
        const bool named = GetShellHooks().trackName && GetShellHooks().trackName(track, name, sizeof name);
        if (!named)
            SelectObject(dc, ShellUiItalicFont());
        const char* shown = named ? name : UiText(UiStr::BlankTrack);
        RECT clip = r;
        clip.left = r.left + 5 * ave;
        ExtTextOutA(dc, clip.left, y, ETO_CLIPPED, &clip, shown, lstrlenA(shown), nullptr);
    }
    // One call undoes either font, since oldFont was taken before the first selection.
    SelectObject(dc, oldFont);
    if (item->itemState & ODS_FOCUS)
        DrawFocusRect(dc, &r);
    return true;
}
