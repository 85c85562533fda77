// The dialog procedure of every field dialog, its default handler and the
// modal runner.
#include <new>
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/TrackListDraw.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/ValueKinds.h"

namespace {

// The set of the field dialog being created: messages that come before
// WM_INITDIALOG (WM_MEASUREITEM of owner-drawn lists) find the table here.
DialogFieldSet* pendingSet = nullptr;
// Set just before the default handler calls the system's dialog
// processing, which calls the dialog procedure again: that nested call
// answers "not handled" at once.
bool defaultReentry = false;

// For these messages the dialog manager takes the procedure's own return value as the answer, a
// brush handle for the WM_CTLCOLOR group. For other messages the return value only says whether
// the message was handled, and the answer goes through DWLP_MSGRESULT.
bool returnsDirectly(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON;
}

// Puts the spin control directly right of the field at the same height. MapWindowPoints treats the
// RECT as two points, turning screen coordinates into the dialog's client coordinates, which a
// child window needs. The field's handle travels as the creation parameter.
void attachSpin(HWND dialog, HWND field)
{
    RECT r;
    GetWindowRect(field, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    CreateWindowExA(0, "SpinCtrl", "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.right, r.top, 2 * ShellAveCharWidth(),
                    r.bottom - r.top, dialog, nullptr, GetModuleHandleA(nullptr), field);
}

// The range test relies on the numeric order of the kinds, so a kind added between Integer and
// Time gets a spin control as well.
bool takesSpin(int kind)
{
    return (kind >= Integer && kind <= Time) || kind == Bank || kind == BankOrNumber;
}

void fieldInitDialog(HWND dialog, DialogFieldSet* set)
{
    // Stored before the fields are filled: setting an edit's text sends WM_COMMAND back into this
    // procedure, which then looks the table up here.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(set));
    if (!set)
        return;
    FillDialogFields(dialog, true, set->fields, set->count);
    for (int i = 0; i < set->count; ++i)
        if (takesSpin(set->fields[i].kind))
            if (HWND field = GetDlgItem(dialog, set->fields[i].id))
                attachSpin(dialog, field);
}

void fieldCommand(HWND dialog, DialogFieldSet* set, int id, int code)
{
    DialogField* field = FindDialogField(id, set->fields, set->count);
    if (!field)
        return;
    const int kind = field->kind;
    // Leaving a time field reads its text and writes it back, so that it is shown in the form
    // FormatValue gives it.
    if (IsTimeFieldKind(kind) && code == EN_KILLFOCUS)
    {
        bool parsed = false;
        const long v = GetDlgItemValue(dialog, id, &parsed, kind, 0, 0);
        SetDlgItemValue(dialog, id, v, kind, 0);
    }
    else if (kind == Pitch && code == EN_SETFOCUS)
    {
        // The key read here is dropped; a pitch field takes only what later pitchTimer calls
        // return.
        if (GetShellHooks().lastMidiKey)
            GetShellHooks().lastMidiKey();
        // Polls five times a second while a pitch field has the focus; EN_KILLFOCUS stops the
        // timer.
        SetTimer(dialog, PitchTimerId, 200, nullptr);
    }
    else if (kind == Pitch && code == EN_KILLFOCUS)
    {
        KillTimer(dialog, PitchTimerId);
    }
    else if (((kind == Track && field->min == 1) || (kind == TrackSet && field->min == 0)) &&
             code == LBN_DBLCLK)
    {
        // Posted, not sent: OK may destroy the dialog, so it has to wait until the list box has
        // finished its double click. With lParam 0 the posted message also bypasses fieldCommand.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
    else if (kind == Radio && id >= field->min && id <= field->max)
    {
        if (code == BN_CLICKED)
            CheckRadioButton(dialog, field->min, field->max, id);
        else if (code == BN_DOUBLECLICKED)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

void pitchTimer(HWND dialog, DialogFieldSet* set)
{
    if (!GetShellHooks().lastMidiKey)
        return;
    const int key = GetShellHooks().lastMidiKey();
    if (key < 0)
        return;
    // The note name goes to whichever direct child of the dialog has the focus. Focus in another
    // window, or deeper inside a child, leaves everything as it is.
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != dialog)
        return;
    DialogField* field = set ? FindDialogField(GetDlgCtrlID(focus), set->fields, set->count) : nullptr;
    char text[ValueTextSize];
    NoteName(key, field ? field->min : 0, text, 0);
    SetWindowTextA(focus, text);
}

// Runs a modal dialog from a template in memory or, when that is null, from a named resource. The
// set lives on the heap until the modal loop has ended, since the window refers to it through
// DWLP_USER. okCommand ends the dialog with 1 and Cancel with 0; failures return 0 too, so a
// caller sees them as a cancelled dialog.
INT_PTR runFieldDialog(HWND owner, const char* templateName, const DLGTEMPLATE* dialogTemplate,
                       DialogField* fields, int count, FieldDialogHandler procedure,
                       FieldDialogAccepted accepted = nullptr, void* acceptedContext = nullptr)
{
    DialogFieldSet* set = new (std::nothrow) DialogFieldSet{fields, count, procedure, 1};
    if (!set)
    {
        ShellErrorBoxId(owner, UiStr::OutOfMemory);
        return 0;
    }
    set->accepted = accepted;
    set->acceptedContext = acceptedContext;
    pendingSet = set;
    const HINSTANCE module = GetModuleHandleA(nullptr);
    const INT_PTR result =
        dialogTemplate
            ? DialogBoxIndirectParamA(module, dialogTemplate, owner, FieldDialogProc, reinterpret_cast<LPARAM>(set))
            : DialogBoxParamA(module, templateName, owner, FieldDialogProc, reinterpret_cast<LPARAM>(set));
    // Still set when the dialog failed before its procedure could take the set over; without this
    // the pointer would outlive the delete below.
    if (pendingSet == set)
        pendingSet = nullptr;
    delete set;
    if (result == -1)
    {
        ShellErrorBoxId(owner, UiStr::OutOfMemory);
        return 0;
    }
    return result;
}

void okCommand(HWND dialog, DialogFieldSet* set)
{
    // A dialog without a set counts as modal. A modeless one stores its values on OK but stays
    // open, and its accepted callback is not called.
    const bool modal = !set || set->modal;
    if (set)
    {
        // Every field is checked, then the From/Thru pair, before anything
        // is stored: a refused OK leaves the caller's table as it was.
        if (DialogField* bad = CheckDialogFields(dialog, set->fields, set->count))
        {
            ShowValueRangeError(dialog, bad->kind, bad->min, bad->max);
            FocusDialogField(dialog, bad->id);
            return;
        }
        if (DialogField* from = CheckFromThru(dialog, set))
        {
            ShellErrorBoxId(dialog, UiStr::FromAfterThru);
            FocusDialogField(dialog, from->id);
            return;
        }
        GetDialogFields(dialog, set->fields, set->count);
        // Called after the table has its new values and before the dialog closes.
        if (modal && set->accepted)
            set->accepted(set->fields, set->count, set->acceptedContext);
    }
    if (modal)
        EndDialog(dialog, 1);
}

// Field handling comes first, then the set's own procedure or CommonDlgHandler, and last the
// result is handed back in the way the message requires.
INT_PTR fieldDialogHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (defaultReentry)
    {
        // Cleared at once, so that further messages which the default processing sends are handled
        // normally. Returning 0 tells DefDlgProcA to carry on with its own work.
        defaultReentry = false;
        return 0;
    }
    if (message == WM_INITDIALOG)
        fieldInitDialog(dialog, lParam ? reinterpret_cast<DialogFieldSet*>(lParam) : pendingSet);

    DialogFieldSet* set = reinterpret_cast<DialogFieldSet*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (set)
    {
        // The window now knows its set, so the global is released; otherwise another dialog's
        // early messages could find this table.
        if (pendingSet == set)
            pendingSet = nullptr;
    }
    else
    {
        set = pendingSet;
    }
    // A control's notification carries its window handle in lParam; menu, accelerator and posted
    // commands carry 0 and skip the field handling.
    if (set && message == WM_COMMAND && lParam)
        fieldCommand(dialog, set, LOWORD(wParam), HIWORD(wParam));
    else if (message == WM_TIMER && wParam == PitchTimerId)
        pitchTimer(dialog, set);

    // A set's own procedure replaces CommonDlgHandler, so it has to call that itself for OK,
    // Cancel, help and track lists to work.
    const INT_PTR result = set && set->procedure ? set->procedure(dialog, message, wParam, lParam)
                                                 : CommonDlgHandler(dialog, message, wParam, lParam);
    if (returnsDirectly(message))
        return result;
    // TRUE is returned even when the result is 0, so the system does no default processing
    // afterwards. That is why CommonDlgHandler calls DefDlgProcA itself.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace

// For code that creates its dialog itself: set before creation and reset to null afterwards.
void SetPendingFieldSet(DialogFieldSet* set)
{
    pendingSet = set;
}

DialogFieldSet* GetFieldSet(HWND dialog)
{
    DialogFieldSet* set = reinterpret_cast<DialogFieldSet*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return set ? set : pendingSet;
}

INT_PTR CALLBACK FieldDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return fieldDialogHandle(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // No exception may pass into the system's message dispatch. The flag is reset too, or a
        // flag left standing would swallow the next message.
        defaultReentry = false;
        return 0;
    }
}

INT_PTR CommonDlgHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message gets its number at run time, so it cannot be a case label and is
    // compared in the default branch.
    static const UINT commdlgHelp = RegisterWindowMessageA("commdlg_help");
    DialogFieldSet* set = GetFieldSet(dialog);
    switch (message)
    {
    case WM_INITDIALOG: return TRUE;
    case WM_DRAWITEM:
        if (set && DrawTrackListItem(set, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_MEASUREITEM:
        if (set && MeasureTrackListItem(dialog, set, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK: okCommand(dialog, set); return 0;
        case IDCANCEL:
            // A modeless dialog is not closed here; that is left to whoever created it.
            if (!set || set->modal)
                EndDialog(dialog, 0);
            return 0;
        case IdHelp: ShellShowHelp(ShellHelpContext()); return 0;
        default: break;
        }
        break;
    default:
        if (message == commdlgHelp)
        {
            ShellShowHelp(ShellHelpContext());
            return 0;
        }
        break;
    }
    defaultReentry = true;
    const LRESULT result = DefDlgProcA(dialog, message, wParam, lParam);
    // Covers the case that DefDlgProcA returned without calling the dialog procedure.
    defaultReentry = false;
    return result;
}

INT_PTR DoFieldDialog(HWND owner, const char* templateName, DialogField* fields, int count,
                      FieldDialogHandler procedure)
{
    return runFieldDialog(owner, templateName, nullptr, fields, count, procedure);
}

INT_PTR DoFieldDialogIndirect(HWND owner, const DLGTEMPLATE* dialogTemplate, DialogField* fields, int count,
                              FieldDialogHandler procedure, FieldDialogAccepted accepted, void* acceptedContext)
{
    return runFieldDialog(owner, nullptr, dialogTemplate, fields, count, procedure, accepted, acceptedContext);
}
