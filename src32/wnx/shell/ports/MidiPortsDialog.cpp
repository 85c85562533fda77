/*
 * Lets the user pick MIDI devices and makes the selected lines the engine's ports. A line's text
 * is the device name and the only link between the list and the device. ApplyPorts reads the lists
 * from top to bottom, so the order that MoveSelectedToTop gives the outputs is the order in which
 * they are added as ports. MidiPortsCommand shows the dialog again until ports of both kinds exist
 * or the user gives up, with a warning between rounds; AskForMissingPorts begins with the warnings
 * instead.
 */
#include "src32/wnx/shell/ports/MidiPortsDialog.h"

#include <string>
#include <vector>

#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/PortDialogIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const int kMidiPortsHelpButton = 32536;

// The frame's last active pop-up, or the desktop before there is a frame.
HWND PortDialogOwner()
{
    return FrameWindow ? ::GetLastActivePopup(FrameWindow) : ::GetDesktopWindow();
}

// The help topic of the ports for as long as the object lives.
class PortsHelpContext
{
public:
    // Objects may nest: a warning shown from MidiPortsCommand saves and restores the topic that
    // the outer object set, so they must end in reverse order, as locals do.
    PortsHelpContext() : m_previous(SetHelpContext(HELP_MIDI_PORTS)) {}
    ~PortsHelpContext() { SetHelpContext(m_previous); }
    // A copy would restore the earlier topic a second time, perhaps after another one has been
    // set.
    PortsHelpContext(const PortsHelpContext&) = delete;
    PortsHelpContext& operator=(const PortsHelpContext&) = delete;

private:
    unsigned long m_previous;
};

std::string LineText(HWND list, int index)
{
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return std::string();
    // LB_GETTEXT writes a terminating zero after the text, so the buffer needs one byte more than
    // the length.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

void AddLine(HWND list, const char* text, bool selected)
{
    const LRESULT index = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The index comes from LB_ADDSTRING itself; it is negative when the line could not be added,
    // and then there is nothing to select.
    if (index >= 0 && selected)
        ::SendMessageA(list, LB_SETSEL, TRUE, index);
}

void FillInputs(HWND list)
{
    CMidiInDevPtrList* devices = SeqGetTheMidiInDevices();
    for (int i = 0; devices && i < devices->GetCount(); ++i)
    {
        const CMidiInDev* device = devices->GetAt(i);
        // An input counts as selected when its device is open, so the list starts with the inputs
        // in use.
        AddLine(list, device->GetName(), device->IsOpen() != 0);
    }
}

// The configured ports in port order, selected; then the other devices.
void FillOutputs(HWND list)
{
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
        if (const char* name = CTheOutPorts::GetName(port))
            AddLine(list, name, true);
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    for (int i = 0; devices && i < devices->GetCount(); ++i)
    {
        const char* name = devices->GetAt(i)->GetName();
        // Keeps a configured port from appearing a second time as a plain device. Devices with
        // equal names also share one line, and the search ignores case.
        if (::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) ==
            LB_ERR)
            AddLine(list, name, false);
    }
}

std::vector<bool> Selection(HWND list)
{
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<bool> selected(static_cast<size_t>(count > 0 ? count : 0));
    // LB_GETSEL gives a negative value on an error, so only a result above zero counts as
    // selected.
    for (int i = 0; i < count; ++i)
        selected[static_cast<size_t>(i)] = ::SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    return selected;
}

std::vector<std::string> MidiPortsSelectedLines(HWND list)
{
    std::vector<std::string> lines;
    const std::vector<bool> selected = Selection(list);
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            lines.push_back(LineText(list, static_cast<int>(i)));
    return lines;
}

void MoveSelectedToTop(HWND list)
{
    const std::vector<bool> selected = Selection(list);
    std::vector<std::string> texts;
    // The texts are copied out first because LB_RESETCONTENT below discards them along with the
    // selection.
    for (size_t i = 0; i < selected.size(); ++i)
        texts.push_back(LineText(list, static_cast<int>(i)));
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Each index refers to the old order, for the text and the selection alike. With B and D
    // selected, the lines A, B, C, D become B, D, A, C, and B and D stay selected.
    for (int index : SelectedFirstOrder(selected))
        AddLine(list, texts[static_cast<size_t>(index)].c_str(), selected[static_cast<size_t>(index)]);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

// The engine takes the selected lines as its ports, in list order; a device
// that it refuses is left out.
void ApplyPorts(HWND dialog)
{
    CWaitCursor wait;
    // The old ports go first, so the new ones are numbered from the start of the list. Saving
    // follows even when nothing is selected, so clearing all the lines is remembered too.
    CTheInPorts::RemoveAllMidiInPorts();
    for (const std::string& name : MidiPortsSelectedLines(::GetDlgItem(dialog, IDC_PORTS_INPUTS)))
        CTheInPorts::AddMidiInPort(name.c_str());
    CTheInPorts::SaveConfig();
    CTheOutPorts::RemoveAllMidiOutPorts();
    for (const std::string& name : MidiPortsSelectedLines(::GetDlgItem(dialog, IDC_PORTS_OUTPUTS)))
        CTheOutPorts::AddMidiOutPort(name.c_str());
    CTheOutPorts::SaveConfig();
}

INT_PTR PortsMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        FillInputs(::GetDlgItem(dialog, IDC_PORTS_INPUTS));
        FillOutputs(::GetDlgItem(dialog, IDC_PORTS_OUTPUTS));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_PORTS_MOVE_TO_TOP:
            MoveSelectedToTop(::GetDlgItem(dialog, IDC_PORTS_OUTPUTS));
            return TRUE;
        case IDOK:
            ApplyPorts(dialog);
            ::EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kMidiPortsHelpButton:
            ShowHelpTopic(HELP_MIDI_PORTS);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR WarningMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    {
        ::EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

int Warning(const char* dialogName, int deviceCount)
{
    // Without a device there is nothing to choose, so no box appears and the 0 tells the caller
    // not to open the ports dialog.
    if (deviceCount <= 0)
        return 0;
    PortsHelpContext help;
    ::MessageBeep(MB_ICONEXCLAMATION);
    // Only OK gives 1; Cancel and a dialog that could not be created both give 0.
    return ::DialogBoxParamA(g_hInstance, dialogName, PortDialogOwner(), GuardedDialogProc<WarningMessage>, 0) ==
                   IDOK
               ? 1
               : 0;
}

int InputDeviceCount()
{
    CMidiInDevPtrList* devices = SeqGetTheMidiInDevices();
    // A device list that does not exist counts as no devices, which keeps the warning silent.
    return devices ? devices->GetCount() : 0;
}

int OutputDeviceCount()
{
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    return devices ? devices->GetCount() : 0;
}

} // namespace

std::vector<int> SelectedFirstOrder(const std::vector<bool>& selected)
{
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < selected.size(); ++i)
            if (selected[i] == (pass == 0))
                order.push_back(static_cast<int>(i));
    return order;
}

int NoMidiInPortsWarning()
{
    return Warning("NO_MIDI_IN_PORTS", InputDeviceCount());
}

int NoMidiOutPortsWarning()
{
    return Warning("NO_MIDI_OUT_PORTS", OutputDeviceCount());
}

int MidiPortsCommand()
{
    PortsHelpContext help;
    // Each round ends in a return or in a warning answered with OK, which opens the dialog again.
    for (;;)
    {
        if (::DialogBoxParamA(g_hInstance, "MIDI_PORTS", PortDialogOwner(), GuardedDialogProc<PortsMessage>, 0) !=
            IDOK)
            return 0;
        // ApplyPorts has already changed the engine's ports, so this is done after each OK, even
        // if a kind of port is still missing.
        ReloadSongSoundFonts();
        UpdateAllViews(nullptr, HINT_INSTRUMENTS, 0);
        // Outputs are checked first, so when both kinds are missing only the output warning
        // appears in this round.
        if (CTheOutPorts::GetMidiPortCount() > 0)
        {
            if (CTheInPorts::GetMidiPortCount() > 0)
                return CTheInPorts::GetMidiPortCount();
            if (!NoMidiInPortsWarning())
                return 0;
        }
        else if (!NoMidiOutPortsWarning())
            return 0;
    }
}

void AskForMissingPorts()
{
    if (CTheOutPorts::GetMidiPortCount() == 0 && NoMidiOutPortsWarning())
        MidiPortsCommand();
    // The count is read afresh because the dialog opened for the outputs may have set up the
    // inputs too. Refusing the first warning does not skip this one.
    if (CTheInPorts::GetMidiPortCount() == 0 && NoMidiInPortsWarning())
        MidiPortsCommand();
}
