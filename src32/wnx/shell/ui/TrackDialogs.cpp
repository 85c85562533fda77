/*
 * Builds a small modal dialog in memory, holding a track list, OK and Cancel, and runs it over a
 * single field that carries the value. Both entry points check their argument first, then differ
 * in caption, in list style and in whether the field holds a number or a pointer to a set.
 */
#include "src32/wnx/shell/ui/TrackDialogs.h"

#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

INT_PTR runTrackDialog(HWND owner, const char* caption, DWORD listStyle, DialogField& field)
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CDialogTemplate t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 0, 0,
                      180, 130, caption, 8, UiText(UiStr::PromptFace));
    t.AddItem(child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY | listStyle, 6, 6, 110,
              118, IdTrackListField, CDialogTemplate::ListBoxClass, "");
    t.AddItem(child | BS_DEFPUSHBUTTON | WS_TABSTOP, 124, 6, 50, 14, IDOK, CDialogTemplate::ButtonClass, "OK");
    t.AddItem(child | BS_PUSHBUTTON | WS_TABSTOP, 124, 24, 50, 14, IDCANCEL, CDialogTemplate::ButtonClass, "Cancel");
    return DoFieldDialogIndirect(owner, t.Get(), &field, 1, nullptr);
}

} // namespace

INT_PTR DoTrackNumberDialog(int* track, HWND owner)
{
    if (!track || *track < 0 || *track > 255)
        return 0;
    DialogField field = {IdTrackListField, Track, *track, 1, 0};
    const INT_PTR result = runTrackDialog(owner, "Track", 0, field);
    // Any other result, or a negative value, leaves the caller's track as it was.
    if (result == 1 && field.value >= 0)
        *track = static_cast<int>(field.value);
    return result;
}

INT_PTR DoTrackSetDialog(CSet<int>* set, HWND owner)
{
    if (!set)
        return 0;
    // The field holds the address of the caller's own set, so nothing is copied back after the
    // dialog ends.
    DialogField field = {IdTrackListField, TrackSet, reinterpret_cast<INT_PTR>(set), 0, 0};
    return runTrackDialog(owner, "Tracks", LBS_EXTENDEDSEL, field);
}
