/*
 * Keeps a window's tick fields and entry buttons matched to the view's values. Both tick fields go
 * through one writer, which compares with a cache per field. Button enabling reads the pressed
 * value button from the window, lets EntryButtonStates decide and applies the answer.
 */
#include "src32/wnx/views/staff/view/StaffEntryControls.h"

#include <cstdint>

#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"

namespace {

// The window and the value a field last showed.
struct FieldCache
{
    HWND window = nullptr;
    int ticks = -1;
};
// One window is remembered per field, so showing the same value in another window writes again.
FieldCache NoteTicksShown;
FieldCache SnapTicksShown;

void showTicks(FieldCache& cache, HWND window, int id, int ticks)
{
    if (!window)
    {
        cache = FieldCache();
        return;
    }
    // The window is compared too, since a new window has an empty field even when the value is the
    // same.
    if (cache.window == window && cache.ticks == ticks)
        return;
    cache.window = window;
    cache.ticks = ticks;
    char text[ValueTextSize] = "";
    const uint16_t value = static_cast<uint16_t>(ticks);
    // Zero leaves the snap field's text empty, while the note field shows a formatted zero.
    if (ticks != 0 || id == SvNoteTicksField)
        FormatValue(&value, Duration16, text, 0);
    ::SetDlgItemTextA(window, id, text);
}

bool isChecked(HWND window, int id)
{
    return ::SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

void ShowNoteTicks(HWND window, int ticks)
{
    showTicks(NoteTicksShown, window, SvNoteTicksField, ticks);
}

void ShowSnapTicks(HWND window, int ticks)
{
    showTicks(SnapTicksShown, window, SvSnapTicksField, ticks);
}

void EnableEntryButtons(HWND window, int resolution, bool showPedalEvents)
{
    // Stays -1 when no value button is checked; if several are, the last one counts.
    int on = -1;
    for (int id = SvWholeButton; id <= SvThirtySecondButton; ++id)
        if (isChecked(window, id))
            on = id;
    const StaffEntryButtons states = EntryButtonStates(resolution, on, showPedalEvents);
    for (int id = SvWholeButton; id <= SvThirtySecondButton; ++id)
        ::EnableWindow(::GetDlgItem(window, id), states.valueEnabled[id - SvWholeButton]);
    ::EnableWindow(::GetDlgItem(window, SvDotBox), states.dotEnabled);
    ::EnableWindow(::GetDlgItem(window, SvTripletBox), states.tripletEnabled);
    ::EnableWindow(::GetDlgItem(window, SvPedalButton), states.pedalEnabled);
}

int FirstCheckedButton(HWND window, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (isChecked(window, id))
            return id;
    return -1;
}

void CheckRadioRange(HWND window, int first, int last, int checked)
{
    // A checked id outside the range, such as -1, clears every button.
    for (int id = first; id <= last; ++id)
        ::SendDlgItemMessageA(window, id, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
