/*
 * Lets the user choose the MIDI inputs to open and the outputs to use, with the order of the
 * outputs. FillLists shows the current state in two list boxes, MoveSelectedToTop reorders only
 * the lines of the output box, and Apply carries the boxes over to the devices and ports on OK.
 * Until then no device changes, so Cancel has nothing to undo.
 */
#include "playlist/app/dialogs/Dialogs.h"

#include <cstring>

#include "playlist/app/program/SrkIds.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

// The list must allow multiple selection. Lines above destination are the selected ones already
// placed. Moving line i up to destination leaves the lines after i where they were, so the loop
// can go on: with b and D selected, A b C D becomes b A C D and then b D A C.
void MoveSelectedToTop(HWND list)
{
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    int destination = 0;
    for (int i = 0; i < count; ++i)
    {
        if (::SendMessageA(list, LB_GETSEL, i, 0) <= 0)
            continue;
        // When the two are equal, the line is already in its place and is only counted.
        if (i > destination)
        {
            char name[256] = "";
            if (::SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof name))
                ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
            ::SendMessageA(list, LB_DELETESTRING, i, 0);
            ::SendMessageA(list, LB_INSERTSTRING, destination, reinterpret_cast<LPARAM>(name));
            ::SendMessageA(list, LB_SETSEL, TRUE, destination);
        }
        ++destination;
    }
}

namespace {

void FillLists(HWND dialog)
{
    HWND inputs = ::GetDlgItem(dialog, IDC_INPUT_PORTS);
    HWND outputs = ::GetDlgItem(dialog, IDC_OUTPUT_PORTS);
    // Inputs are listed in device order, and Apply finds each device by its line number, so this
    // list box must not sort.
    CMidiInDevPtrList* ins = SeqGetTheMidiInDevices();
    for (int i = 0; ins && i < ins->GetCount(); ++i)
    {
        CMidiInDev* device = ins->GetAt(i);
        const LRESULT line = ::SendMessageA(inputs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device->GetName()));
        ::SendMessageA(inputs, LB_SETSEL, device->IsOpen(), line);
    }
    // The ports in use come first, in port order and selected, so that OK without changes adds the
    // same names in the same order.
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
        if (!device)
            continue;
        const LRESULT line = ::SendMessageA(outputs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device->GetName()));
        ::SendMessageA(outputs, LB_SETSEL, TRUE, line);
    }
    CMidiOutDevPtrList* outs = SeqGetTheMidiOutDevices();
    for (int i = 0; outs && i < outs->GetCount(); ++i)
    {
        const char* name = outs->GetAt(i)->GetName();
        // The search from -1 covers the whole list, so an output already listed as a port is not
        // listed again. It goes by name, which means that devices of the same name share one line.
        // The lines added here stay unselected.
        if (::SendMessageA(outputs, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) == LB_ERR)
            ::SendMessageA(outputs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

void Apply(HWND dialog)
{
    HWND inputs = ::GetDlgItem(dialog, IDC_INPUT_PORTS);
    HWND outputs = ::GetDlgItem(dialog, IDC_OUTPUT_PORTS);
    CMidiInDevPtrList* ins = SeqGetTheMidiInDevices();
    for (int i = 0; ins && i < ins->GetCount(); ++i)
    {
        CMidiInDev* device = ins->GetAt(i);
        const bool selected = ::SendMessageA(inputs, LB_GETSEL, i, 0) > 0;
        // Only devices whose state differs from the selection are touched; an input that is open
        // and still selected stays open without a break.
        if (selected && !device->IsOpen())
            device->Open();
        else if (!selected && device->IsOpen())
            device->Close();
    }
    // The ports are built anew rather than compared: all are removed, then the selected names are
    // added from top to bottom. The line order is thus the order of adding, which is what moving
    // lines to the top changes.
    CTheOutPorts::RemoveAllMidiOutPorts();
    const int count = static_cast<int>(::SendMessageA(outputs, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        if (::SendMessageA(outputs, LB_GETSEL, i, 0) <= 0)
            continue;
        char name[256] = "";
        if (::SendMessageA(outputs, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof name))
            ::SendMessageA(outputs, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
        CTheOutPorts::AddMidiOutPort(name);
    }
    // Saved last, once the new ports are in place.
    CTheOutPorts::SaveConfig();
}

} // namespace

INT_PTR CALLBACK MidiPortsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            FillLists(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam))
            {
            case IDC_MOVE_TO_TOP:
                if (HIWORD(wParam) == BN_CLICKED)
                    MoveSelectedToTop(::GetDlgItem(dialog, IDC_OUTPUT_PORTS));
                return TRUE;
            case IDOK:
                // Must come before EndDialog, since it reads the selection from the list boxes.
                Apply(dialog);
                ::EndDialog(dialog, 1);
                return TRUE;
            case IDCANCEL:
                ::EndDialog(dialog, 0);
                return TRUE;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return FALSE;
}

// The procedure has already applied the choice when the dialog ends, so the result is not looked
// at.
void RunMidiPortsDialog(HWND main)
{
    RunModal(main, "MIDI_PORTS", MidiPortsProc);
}
