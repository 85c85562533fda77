/*
 * Runs the dialog for a controller ramp and supplies the names offered in its number box.
 * DoControllerFillDialog first picks an instrument from the selection, since the dialog procedure
 * needs its name lists from the first message on. The procedure refills the box and the value
 * limits whenever the kind changes, and on OK turns the box's text back into a number. What it
 * does not stop goes on to the common field handler.
 */
#include "src32/wnx/edit/controllers/ControllerFillDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/controllers/ControllerIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Positions in the field table handed in by the caller, which must match the order of that table
// in the insert command.
enum
{
    ControllerFillFieldNumber = 2,
    ControllerFillFieldBegin = 4,
    ControllerFillFieldEnd = 5,
    ControllerFillFieldKind = 6
};

// Set only while the dialog runs, because the dialog procedure has no other way to reach it.
// Without an instrument no names are listed and only numbers work.
CInstrument* g_instrument = nullptr;

CNameList* namesOf(int kind)
{
    if (!g_instrument)
        return nullptr;
    switch (kind)
    {
    case FillController: return g_instrument->GetControllerNameList();
    case FillRpn: return g_instrument->GetRpnNameList();
    case FillNrpn: return g_instrument->GetNrpnNameList();
    default: return nullptr;
    }
}

int checkedKind(HWND dialog)
{
    // The four button ids must be consecutive and in the order of the kinds, since the distance
    // from the first id is the kind itself.
    for (int id = IDC_FILL_WHEEL; id <= IDC_FILL_NRPN; ++id)
        if (::IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            return id - IDC_FILL_WHEEL;
    return FillWheel;
}

// Refills the number box and sets the value limits for a kind.
void showKind(HWND dialog, DialogFieldSet* set, int kind)
{
    HWND box = ::GetDlgItem(dialog, IDC_FILL_NUMBER);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    int min = 0, max = 0;
    ControllerFillLimits(kind, &min, &max);
    set->fields[ControllerFillFieldBegin].min = set->fields[ControllerFillFieldEnd].min = min;
    set->fields[ControllerFillFieldBegin].max = set->fields[ControllerFillFieldEnd].max = max;
    if (kind == FillWheel)
    {
        ::SetWindowTextA(box, "");
        ::EnableWindow(box, FALSE);
        // The wheel has no number, so the box stays empty and disabled; its limits were already
        // set above.
        return;
    }
    ::EnableWindow(box, TRUE);
    const int number = static_cast<int>(set->fields[ControllerFillFieldNumber].value);
    bool selected = false;
    if (CNameList* names = namesOf(kind))
    {
        int position = -1, index = 0;
        const char* name = nullptr;
        while (names->GetNextDefined(&position, &index, &name))
        {
            // The answer is the item's place in the box, which in a sorted box need not be the
            // end, so the calls below use it instead of counting.
            const LRESULT item = ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
            ::SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(item), index);
            if (index == number)
            {
                ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
                selected = true;
            }
        }
    }
    // A number without a name in the list is shown as digits, which readNumber can read back.
    if (!selected)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        ::SetWindowTextA(box, text);
    }
}

// The number the box names: a name of the list, or a decimal number within
// the list; false when there is none.
bool readNumber(HWND dialog, int kind, int* number)
{
    char text[128] = "";
    ::GetDlgItemTextA(dialog, IDC_FILL_NUMBER, text, sizeof text);
    CNameList* names = namesOf(kind);
    int index = -1;
    // Names are tried first, so a name made of digits wins over the number it spells.
    if (names && names->Find(text, &index))
    {
        *number = index;
        return true;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    int min = 0, max = 0;
    ControllerFillLimits(kind, &min, &max);
    // A list sets its own upper bound: with room for 128 names the highest number is 127. Without
    // a list the kind's limit applies.
    const long highest = names ? names->GetMaxNames() - 1 : max;
    // Refuses empty text, text with anything after the digits such as "12a", and numbers out of
    // range.
    if (end == text || *end != '\0' || value < 0 || value > highest)
        return false;
    *number = static_cast<int>(value);
    return true;
}

INT_PTR CALLBACK fillProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogFieldSet* set = GetFieldSet(dialog);
    // Without a field set there is nothing for the cases below to read or change.
    if (!set)
        return CommonDlgHandler(dialog, message, wParam, lParam);
    switch (message)
    {
    case WM_INITDIALOG: showKind(dialog, set, static_cast<int>(set->fields[ControllerFillFieldKind].value)); break;
    case WM_COMMAND:
    {
        const int id = LOWORD(wParam);
        if (id >= IDC_FILL_WHEEL && id <= IDC_FILL_NRPN && HIWORD(wParam) == BN_CLICKED)
            showKind(dialog, set, id - IDC_FILL_WHEEL);
        else if (id == IDOK)
        {
            const int kind = checkedKind(dialog);
            if (kind != FillWheel)
            {
                int number = 0;
                if (!readNumber(dialog, kind, &number))
                {
                    ::MessageBeep(MB_OK);
                    ::SetFocus(::GetDlgItem(dialog, IDC_FILL_NUMBER));
                    // Returning here keeps OK from the common handler, so the dialog stays open
                    // with the focus on the bad entry.
                    return TRUE;
                }
                // Stored before the common handler sees OK. For the wheel the field keeps its
                // earlier number.
                set->fields[ControllerFillFieldNumber].value = number;
            }
        }
        break;
    }
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

CInstrument* ControllerFillInstrument(CTrkEvtSelection* selection)
{
    CInstrument* instrument = SeqGetTheDefaultInstrument();
    CSeq* song = selection ? selection->GetSeq() : CurrentSeq;
    CTrack* source = nullptr;
    if (song && selection && selection->HasTracks())
    {
        // With several tracks selected, the one with the lowest number decides the names.
        for (int number = 0; number < 256 && !source; ++number)
            if (CTrack* track = LookupTrack(song, number))
                if (selection->CheckTrackSelected(number, 0))
                    source = track;
    }
    else
        source = LookupTrack(song, GetCurrentTrackNumber());
    // The default instrument stays in place when there is no track or when its port and channel
    // have no instrument mapped.
    if (source)
        if (CInstrument* mapped = CTheInstrMap::Get(source->GetPort(), source->GetChan()))
            instrument = mapped;
    return instrument;
}

bool DoControllerFillDialog(DialogField* fields, int count, CTrkEvtSelection* selection)
{
    g_instrument = ControllerFillInstrument(selection);
    const bool ok = DoFieldDialog(MessageOwner(), "CONTROL_FILL", fields, count, fillProc) == 1;
    // Cleared so that no pointer to the instrument is kept between dialogs.
    g_instrument = nullptr;
    return ok;
}
