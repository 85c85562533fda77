// Moving values between a field table and its dialog's controls.
#include <cstdint>
#include <cstdio>
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "util/containers/TypedSet.h"

namespace {

// Items run from 0 to 255, and an item's index is itself the track value stored in the field.
const int trackItems = 256;

// For a Track field min is no bound but a choice of control: 0 stands for a combo box, anything
// else for a list box. A TrackSet needs multiple selection and so is a list box whatever its min.
bool isListBox(const DialogField& field)
{
    return field.kind == TrackSet || field.min != 0;
}

void fillTrackList(HWND dialog, const DialogField& field, bool firstTime)
{
    HWND list = GetDlgItem(dialog, field.id);
    if (!list)
        return;
    const bool box = isListBox(field);
    if (firstTime)
    {
        SendMessageA(list, box ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
        // The number i is passed where a string pointer normally goes. This requires an
        // owner-drawn list without the has-strings style, which keeps it as item data; a list with
        // strings would read it as an address.
        for (int i = 0; i < trackItems; ++i)
            SendMessageA(list, box ? LB_ADDSTRING : CB_ADDSTRING, 0, i);
    }
    if (field.kind == Track)
    {
        SendMessageA(list, box ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(field.value), 0);
        return;
    }
    // The value of a TrackSet field is the address of the caller's set; a null address deselects
    // every item.
    const CSet<int>* set = reinterpret_cast<const CSet<int>*>(field.value);
    for (int i = 0; i < trackItems; ++i)
        SendMessageA(list, LB_SETSEL, set && set->Contains(i), i);
}

// Kinds of 16 bits keep only their low half, unsigned: -1 becomes 65535 and 70000 becomes 4464.
// GetDlgItemValue masks in the same way, so both directions agree.
int32_t narrow(INT_PTR value, int kind)
{
    return IsValueKind16(RedirectValueKind(kind)) ? static_cast<int32_t>(value & 0xFFFF) : static_cast<int32_t>(value);
}

} // namespace

// True for kinds whose control holds text that ParseValue reads and FormatValue writes. Both
// ranges depend on the numeric order of the kinds; those between Semitones and Unsigned16 are left
// out.
bool IsEditFieldKind(int kind)
{
    return (kind >= Integer && kind <= Semitones) || (kind >= Unsigned16 && kind <= Time) || kind == Bank ||
           kind == BankOrNumber;
}

bool IsTimeFieldKind(int kind)
{
    return kind == MbtTime || kind == SmpteTime || kind == Time;
}

// With firstTime the track lists are also built and the edits and check boxes subclassed. Later
// calls pass false and only refresh the values.
void FillDialogFields(HWND dialog, bool firstTime, DialogField* fields, int count)
{
    for (int i = 0; i < count; ++i)
    {
        DialogField& field = fields[i];
        HWND control = GetDlgItem(dialog, field.id);
        if (field.kind == Text)
        {
            SetDlgItemTextA(dialog, field.id, reinterpret_cast<const char*>(field.value));
            // max is the buffer size including the terminator, so 33 allows 32 characters. A max
            // of 0 or less sends 0, which the edit control takes as its own largest limit.
            SendMessageA(control, EM_LIMITTEXT, field.max > 0 ? field.max - 1 : 0, 0);
        }
        else if (IsEditFieldKind(field.kind))
        {
            SetDlgItemValue(dialog, field.id, narrow(field.value, field.kind), field.kind, field.min);
            if (firstTime && control)
                SubclassFieldEdit(control);
        }
        else if (field.kind == Track || field.kind == TrackSet)
        {
            fillTrackList(dialog, field, firstTime);
        }
        else if (field.kind == Check)
        {
            CheckDlgButton(dialog, field.id, field.value ? BST_CHECKED : BST_UNCHECKED);
            if (firstTime && control)
                SubclassFieldCheck(control);
        }
        else if (field.kind == Radio)
        {
            // The value is an offset from the first button of the group: with min 1010 and value
            // 2, button 1012 is checked.
            CheckRadioButton(dialog, field.min, field.max, field.min + static_cast<int>(field.value));
        }
    }
}

// Returns false only when an edit field's text is refused by ParseValue. Track and TrackSet ignore
// the destination and write straight into the table or its set, which is why CheckDialogFields
// leaves them out.
bool ReadDialogField(HWND dialog, DialogField* field, INT_PTR* destination)
{
    HWND control = GetDlgItem(dialog, field->id);
    switch (field->kind)
    {
    case Text:
        if (destination)
            GetDlgItemTextA(dialog, field->id, reinterpret_cast<char*>(field->value), field->max);
        return true;
    case Track: {
        const bool box = isListBox(*field);
        // Without a selection the control answers -1, and that is what the field then holds.
        field->value = SendMessageA(control, box ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
        return true;
    }
    case TrackSet:
        if (CSet<int>* set = reinterpret_cast<CSet<int>*>(field->value))
        {
            // The caller's set is emptied and rebuilt in place. LB_GETSEL answers -1 on error, so
            // only results above 0 count as selected.
            set->RemoveAll();
            for (int i = 0; i < trackItems; ++i)
                if (SendMessageA(control, LB_GETSEL, i, 0) > 0)
                    set->Add(i);
        }
        return true;
    case Check:
        if (destination)
            *destination = IsDlgButtonChecked(dialog, field->id) == BST_CHECKED ? 1 : 0;
        return true;
    case Radio:
        // If no button is checked, the destination is left alone; callers load it with the old
        // value beforehand and so keep it.
        for (int id = field->min; id <= field->max; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            {
                if (destination)
                    *destination = id - field->min;
                break;
            }
        return true;
    default:
        break;
    }
    if (!IsEditFieldKind(field->kind))
        return true;
    bool parsed = false;
    const long v = GetDlgItemValue(dialog, field->id, &parsed, field->kind, field->min, field->max);
    if (!parsed)
        return false;
    if (destination)
        *destination = v;
    return true;
}

// Returns the first field in table order whose text is refused, or null when all pass. Parsed
// numbers end in the scratch variable and are dropped.
DialogField* CheckDialogFields(HWND dialog, DialogField* fields, int count)
{
    for (int i = 0; i < count; ++i)
    {
        INT_PTR scratch = fields[i].value;
        if (fields[i].kind != Track && fields[i].kind != TrackSet && !ReadDialogField(dialog, &fields[i], &scratch))
            return &fields[i];
    }
    return nullptr;
}

// Works in two passes, so that one bad number stops the call before any number is stored. Null
// means success.
DialogField* GetDialogFields(HWND dialog, DialogField* fields, int count)
{
    if (DialogField* bad = CheckDialogFields(dialog, fields, count))
        return bad;
    for (int i = 0; i < count; ++i)
    {
        INT_PTR value = fields[i].value;
        ReadDialogField(dialog, &fields[i], &value);
        // ReadDialogField has already stored a Track's selection in the table. If it changed from
        // 3 to 7, the local copy still holds 3, and storing it would undo the change. Text and
        // TrackSet values are addresses and must stay.
        if (fields[i].kind != Text && fields[i].kind != Track && fields[i].kind != TrackSet)
            fields[i].value = value;
    }
    return nullptr;
}

DialogField* FindDialogField(int id, DialogField* fields, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (fields[i].id == id)
            return &fields[i];
        // Each button of a radio group leads to the one field that stands for the group.
        if (fields[i].kind == Radio && id >= fields[i].min && id <= fields[i].max)
            return &fields[i];
    }
    return nullptr;
}

// Returns 0 when the text cannot be parsed, so a caller that must tell this from a real 0 has to
// pass parsed. Text beyond 64 characters is cut off before parsing.
long GetDlgItemValue(HWND dialog, int id, bool* parsed, int kind, long min, long max)
{
    char text[65];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    int32_t v = 0;
    const bool ok = ParseValue(text, kind, &v, min, max);
    if (parsed)
        *parsed = ok;
    if (!ok)
        return 0;
    return IsValueKind16(RedirectValueKind(kind)) ? (v & 0xFFFF) : v;
}

void SetDlgItemValue(HWND dialog, int id, long value, int kind, int min)
{
    char text[ValueTextSize];
    const int32_t v = static_cast<int32_t>(value);
    // If the value cannot be formatted, the control keeps its present text.
    if (FormatValue(&v, kind, text, min))
        SetDlgItemTextA(dialog, id, text);
}

void ShowValueRangeError(HWND dialog, int kind, long min, long max)
{
    char text[128];
    switch (RedirectValueKind(kind))
    {
    // The UI texts serve as format strings: NumberRange must hold two signed and UnsignedRange two
    // unsigned conversions, matching the casts.
    case Integer: std::snprintf(text, sizeof text, UiText(UiStr::NumberRange), static_cast<int>(min), static_cast<int>(max)); break;
    case Pitch: std::snprintf(text, sizeof text, "%s", UiText(UiStr::NotAPitch)); break;
    case Unsigned16:
        std::snprintf(text, sizeof text, UiText(UiStr::UnsignedRange), static_cast<unsigned>(min), static_cast<unsigned>(max));
        break;
    case Hundredths:
        // Bounds are kept in hundredths but shown as whole units: 25000 appears as 250, and any
        // remainder is dropped.
        std::snprintf(text, sizeof text, UiText(UiStr::UnsignedRange), static_cast<unsigned>(min / 100),
                      static_cast<unsigned>(max / 100));
        break;
    default: std::snprintf(text, sizeof text, "%s", UiText(UiStr::InvalidValue)); break;
    }
    char message[128];
    std::snprintf(message, sizeof message, "%s\n%s", text, UiText(UiStr::PleaseTryAgain));
    ShellErrorBox(dialog, message);
}

// Returns the From field when Thru lies before it, as with 1920 and 960; equal times pass. Null
// also means there is no such pair of time fields. Call it after CheckDialogFields has passed,
// because text that does not parse would count as 0 here.
DialogField* CheckFromThru(HWND dialog, DialogFieldSet* set)
{
    if (!set)
        return nullptr;
    DialogField* from = FindDialogField(IdFromTime, set->fields, set->count);
    DialogField* thru = FindDialogField(IdThruTime, set->fields, set->count);
    if (!from || !thru || !IsTimeFieldKind(from->kind) || !IsTimeFieldKind(thru->kind))
        return nullptr;
    // The controls' values: the table is only written once the pair is good.
    const long fromTime = GetDlgItemValue(dialog, IdFromTime, nullptr, from->kind, from->min, from->max);
    const long thruTime = GetDlgItemValue(dialog, IdThruTime, nullptr, thru->kind, thru->min, thru->max);
    return thruTime < fromTime ? from : nullptr;
}

void FocusDialogField(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    // Both messages are posted, so they run in this order after the current handler has returned.
    // WM_NEXTDLGCTL moves the focus the dialog manager's way, keeping the default button right,
    // which plain SetFocus does not.
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    PostMessageA(control, EM_SETSEL, 0, -1);
}
