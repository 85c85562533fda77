// Dialogs described by tables of fields: for each control, the value it
// edits, the value kind (values/ValueKind.h) and its bounds. One dialog
// procedure fills the controls, gives numeric and time fields the same
// keys and a spin control, checks every field on OK and writes the values
// back into the table, where the caller reads them after the dialog.
#pragma once

#include <windows.h>
#include "src32/wnx/shell/values/ValueKind.h"

// One field. value holds the value itself, or a pointer for the text kinds
// (a character buffer) and the track-set kind (a CSet<int>), so it is as
// wide as a pointer. min and max by kind: bounds; Radio: the first and last
// control id; Track: min 1 list box / 0 combo box, max 1 offers a none item
// first; Pitch: min is the key signature; MbtTime: min the step of '+'
// and '-', max that of ']' and '['; text kinds: max is the buffer size.
struct DialogField
{
    int id;
    int kind;
    INT_PTR value;
    int min;
    int max;
};

typedef INT_PTR(CALLBACK* FieldDialogHandler)(HWND, UINT, WPARAM, LPARAM);

// Called once OK has stored the fields, before a modal field dialog
// closes: what the values change then shows while the dialog is still up
// (under Wine without a window manager a dialog takes two seconds to go).
typedef void (*FieldDialogAccepted)(const DialogField* fields, int count, void* context);

// What a running field dialog keeps as its window's user data.
struct DialogFieldSet
{
    DialogField* fields;
    int count;
    FieldDialogHandler procedure; // may be null
    int modal;                    // 1: DoFieldDialog and property pages
    FieldDialogAccepted accepted = nullptr;
    void* acceptedContext = nullptr;
};

// Control ids with one meaning in every field dialog.
enum
{
    IdFromTime = 32533,
    IdThruTime = 32534,
    IdSingleTime = 32535,
    IdHelp = 32536,
    IdDefaults = 32537,
    PitchTimerId = 1313
};

// Runs a dialog resource (or an in-memory template) modally over a table:
// 1 OK, 0 Cancel or failure ("Out of memory." is shown when the dialog
// could not be run).
INT_PTR DoFieldDialog(HWND owner, const char* templateName, DialogField* fields, int count,
                      FieldDialogHandler procedure);
INT_PTR DoFieldDialogIndirect(HWND owner, const DLGTEMPLATE* dialogTemplate, DialogField* fields, int count,
                              FieldDialogHandler procedure, FieldDialogAccepted accepted = nullptr,
                              void* acceptedContext = nullptr);

INT_PTR CALLBACK FieldDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling of field dialogs; a dialog's own procedure passes
// every message it does not handle here.
INT_PTR CommonDlgHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Makes set the one a modeless field dialog created next picks up.
void SetPendingFieldSet(DialogFieldSet* set);
DialogFieldSet* GetFieldSet(HWND dialog);

void FillDialogFields(HWND dialog, bool firstTime, DialogField* fields, int count);
// Null when every field is valid (then stored), else the first bad one.
DialogField* GetDialogFields(HWND dialog, DialogField* fields, int count);
// The first field that does not parse or is out of range; stores nothing.
DialogField* CheckDialogFields(HWND dialog, DialogField* fields, int count);
// Reads one field; with a null destination it only checks.
bool ReadDialogField(HWND dialog, DialogField* field, INT_PTR* destination);
DialogField* FindDialogField(int id, DialogField* fields, int count);
long GetDlgItemValue(HWND dialog, int id, bool* parsed, int kind, long min, long max);
void SetDlgItemValue(HWND dialog, int id, long value, int kind, int min);
void ShowValueRangeError(HWND dialog, int kind, long min, long max);
// The From entry when From and Thru are time fields and Thru is earlier.
DialogField* CheckFromThru(HWND dialog, DialogFieldSet* set);
void FocusDialogField(HWND dialog, int id);

// The edit subclass of numeric fields and the check-box subclass.
void SubclassFieldEdit(HWND edit);
void SubclassFieldCheck(HWND check);
// One step of a field by a stepping key ('+', '-', ']', '[').
void StepDialogField(HWND dialog, DialogField* field, int key);

// Whether a kind is a numeric or time field bound to an edit.
bool IsEditFieldKind(int kind);
bool IsTimeFieldKind(int kind);
