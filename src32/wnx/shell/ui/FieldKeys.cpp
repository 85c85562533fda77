// The keys of numeric and time fields (subclassed edits) and of check
// boxes in field dialogs: numeric-pad '+' and '-' step one unit, ']' and
// '[' a large step, F5 F9 F10 fill in a time; typed characters are held to
// what the field's kind accepts.
#include <cstdint>
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueKinds.h"

namespace {

// Every edit (and every check box) shares its class procedure, so one saved
// previous procedure serves them all.
WNDPROC previousEditProc = nullptr;
WNDPROC previousCheckProc = nullptr;

// Looked up afresh for each message, so no per-control data has to be kept or freed. Null when the
// parent has no field set or the control's id is not in its table.
DialogField* fieldOf(HWND control)
{
    HWND dialog = GetParent(control);
    DialogFieldSet* set = dialog ? GetFieldSet(dialog) : nullptr;
    return set ? FindDialogField(GetDlgCtrlID(control), set->fields, set->count) : nullptr;
}

bool ctrlHeld()
{
    // The high bit tells whether the key is down; the low bit is only its toggle state.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void setTime(HWND edit, DialogField* field, long time)
{
    SetDlgItemValue(GetParent(edit), field->id, time, field->kind, field->min);
    // Selects the whole text, so the next typed character replaces the time.
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// F5, F9 and F10 of time fields; false when the key is none of them.
bool timeKey(HWND edit, DialogField* field, WPARAM key)
{
    if (!IsTimeFieldKind(field->kind) || (key != VK_F5 && key != VK_F9 && key != VK_F10))
        return false;
    const ShellHooks& hooks = GetShellHooks();
    long time = 0;
    if (key == VK_F5)
    {
        // A picker that is missing or returns false leaves the text alone and only selects it. The
        // focus returns to the edit in either case.
        if (hooks.pickMarkerTime && hooks.pickMarkerTime(GetParent(edit), &time))
            setTime(edit, field, time);
        else
            SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return true;
    }
    long from = 0, thru = 0;
    const bool selection = hooks.selectionTimes && hooks.selectionTimes(&from, &thru);
    // F9 takes the selection's start, F10 its end; with Ctrl they take 0 and the time of the last
    // event.
    if (key == VK_F9)
        time = ctrlHeld() ? 0 : from;
    else if (ctrlHeld())
        time = hooks.lastEventTime ? hooks.lastEventTime() : 0;
    else
        time = thru;
    // Plain F9 and F10 do nothing without a selection, while the Ctrl forms do not need one. The
    // key counts as handled either way.
    if (selection || ctrlHeld())
        setTime(edit, field, time);
    return true;
}

void insertChar(HWND edit, char c)
{
    const char text[2] = {c, 0};
    // Replaces the selection as typing would; TRUE lets the user undo it.
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

LRESULT editKeys(HWND edit, DialogField* field, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(edit);
    switch (message)
    {
    case WM_KEYDOWN:
        // The character message that follows these keys is dropped under WM_CHAR, so a step does
        // not also insert a sign.
        if (wParam == VK_ADD || wParam == VK_SUBTRACT)
        {
            StepDialogField(dialog, field, wParam == VK_ADD ? '+' : '-');
            return 0;
        }
        if (timeKey(edit, field, wParam))
            return 0;
        // The main keyboard's sign keys insert their character here, if the kind accepts it,
        // because WM_CHAR discards both signs.
        if (wParam == VK_OEM_PLUS || wParam == VK_OEM_MINUS)
        {
            const char c = wParam == VK_OEM_PLUS ? '+' : '-';
            if (IsCharAllowed(c, field->kind))
                insertChar(edit, c);
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        // Windows delivers F10 as a system key, since by default it activates the menu bar;
        // returning 0 prevents that.
        if (wParam == VK_F10 && timeKey(edit, field, wParam))
            return 0;
        break;
    case WM_CHAR:
        // Backspace also arrives as a character and has to reach the edit before the kind's
        // character test.
        if (wParam == VK_BACK)
            break;
        if (wParam == '+' || wParam == '-')
            return 0; // handled as keys
        if (wParam == ']' || wParam == '[')
        {
            StepDialogField(dialog, field, static_cast<int>(wParam));
            return 0;
        }
        if (!IsCharAllowed(static_cast<int>(wParam), field->kind))
            return 0;
        break;
    case WM_VSCROLL:
        // A scroll code is translated into one of the step keys, so spin control and keyboard
        // share StepDialogField. Code 0 means no step.
        if (const int key = SpinStepKey(LOWORD(wParam)))
            StepDialogField(dialog, field, key);
        return 0;
    default: break;
    }
    return CallWindowProcA(previousEditProc, edit, message, wParam, lParam);
}

LRESULT CALLBACK fieldEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // An edit without a field, or whose field is of another kind, behaves like a plain edit.
        DialogField* field = fieldOf(edit);
        if (!field || !IsEditFieldKind(field->kind))
            return CallWindowProcA(previousEditProc, edit, message, wParam, lParam);
        return editKeys(edit, field, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

LRESULT CALLBACK fieldCheckProc(HWND check, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_CHAR && (wParam == '+' || wParam == '-') && fieldOf(check))
        {
            // BM_SETCHECK changes the state without sending BN_CLICKED, so the dialog is not
            // notified as it would be by a click.
            SendMessageA(check, BM_SETCHECK, wParam == '+' ? BST_CHECKED : BST_UNCHECKED, 0);
            return 0;
        }
        return CallWindowProcA(previousCheckProc, check, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

// Only the first control's old procedure is kept. The new procedure must never be saved as the
// previous one, or CallWindowProcA would call it again without end.
void subclass(HWND control, WNDPROC proc, WNDPROC& previous)
{
    const WNDPROC old =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    if (!previous && old != proc)
        previous = old;
}

} // namespace

void SubclassFieldEdit(HWND edit)
{
    subclass(edit, fieldEditProc, previousEditProc);
}

void SubclassFieldCheck(HWND check)
{
    subclass(check, fieldCheckProc, previousCheckProc);
}

// Serves both the keyboard and the spin control. Check boxes know only '+' and '-'; edit fields
// are read, stepped within min and max and written back, and other kinds are ignored.
void StepDialogField(HWND dialog, DialogField* field, int key)
{
    const int kind = field->kind;
    if (kind == Check)
    {
        if (key == '+' || key == '-')
            CheckDlgButton(dialog, field->id, key == '+' ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    if (!IsEditFieldKind(kind))
        return;
    bool parsed = false;
    // Text that cannot be parsed counts as 0, and the step starts from there.
    int32_t v = static_cast<int32_t>(GetDlgItemValue(dialog, field->id, &parsed, kind, field->min, field->max));
    if (!StepValueByKey(key, kind, field->min, field->max, &v))
        return;
    SetDlgItemValue(dialog, field->id, IsValueKind16(kind) ? (v & 0xFFFF) : v, kind, field->min);
    if (HWND control = GetDlgItem(dialog, field->id))
    {
        InvalidateRect(control, nullptr, TRUE);
        // Paints at once instead of waiting for the queue to empty, so each step shows while a key
        // is held down.
        UpdateWindow(control);
    }
}
