// "MIDI Echo": where the sequencer core echoes MIDI input, as a field
// dialog and as the script built-in "SettingsMidiThru".
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Row numbers of g_midiEchoFields. Loading, applying and midiEchoValue all address the table
// through them, so a new row needs its entry at the same place in both lists.
enum
{
    Mode,
    MidiEchoPort,
    MidiEchoChannel,
    Key,
    Velocity,
    LocalOnPort,
    MidiEchoFieldCount
};

// The table outlives a call, but SettingsMidiThru reloads its values from the song before each
// use. Port, channel and local-on port are held one higher than in the core; the two port maximums
// here are replaced at loading.
DialogField g_midiEchoFields[MidiEchoFieldCount] = {
    {IDC_ECHO_NONE, Radio, 0, IDC_ECHO_NONE, IDC_ECHO_AUTO},
    {IDC_ECHO_PORT, Integer, 1, 1, 1},
    {IDC_ECHO_CHANNEL, Integer, 1, 0, 16},
    {IDC_ECHO_KEY, Integer, 0, -127, 127},
    {IDC_ECHO_VELOCITY, Integer, 0, -127, 127},
    {IDC_ECHO_LOCAL_ON_PORT, Integer, 0, 0, 0},
};

const int MappingIds[] = {IDC_ECHO_PORT, IDC_ECHO_CHANNEL, IDC_ECHO_KEY, IDC_ECHO_VELOCITY};

int midiEchoValue(int field)
{
    return static_cast<int>(g_midiEchoFields[field].value);
}

void midiEchoFillFromSong(CSeq* song)
{
    const int ports = CTheOutPorts::GetMidiPortCount();
    // With no output port the maximum stays 1, since the minimum is 1 and the range would
    // otherwise be empty.
    g_midiEchoFields[MidiEchoPort].max = std::max(1, ports);
    g_midiEchoFields[LocalOnPort].max = std::max(0, ports);
    const CMidiEcho* echo = song->GetMidiEcho();
    g_midiEchoFields[Mode].value = echo->GetMode();
    // A core port of 0 shows as 1. A core port of -1 would give 0, below the field's minimum, and
    // is raised to 1.
    g_midiEchoFields[MidiEchoPort].value = std::max(1, echo->GetPort() + 1);
    // Channels -1 to 15 become 0 to 16, so 0 in the field stands for the core's -1.
    g_midiEchoFields[MidiEchoChannel].value = echo->GetChan() + 1;
    g_midiEchoFields[Key].value = echo->GetKeyPlus();
    g_midiEchoFields[Velocity].value = echo->GetVelPlus();
    g_midiEchoFields[LocalOnPort].value = CMidiEcho::GetLocalOnPort() + 1;
}

// Port, channel and the offsets are the user's only in the manual mode.
void enableMapping(HWND dialog)
{
    const bool manual = IsDlgButtonChecked(dialog, IDC_ECHO_MANUAL) == BST_CHECKED;
    for (int id : MappingIds)
        EnableWindow(GetDlgItem(dialog, id), manual);
}

INT_PTR midiEchoHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        enableMapping(dialog);
    const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
    // The common handling checks the clicked button first.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= IDC_ECHO_NONE &&
        LOWORD(wParam) <= IDC_ECHO_AUTO)
        enableMapping(dialog);
    return result;
}

// Undoes the shifts made at loading: port 1 goes back as 0, channel 0 as -1 and channel 16 as 15.
// The radio value is cast straight to CMidiEcho::Mode, so the buttons must keep the order of that
// enum.
void midiEchoApply(CSeq* song)
{
    CMidiEcho* echo = song->GetMidiEcho();
    echo->SetMode(static_cast<CMidiEcho::Mode>(midiEchoValue(Mode)));
    echo->SetPort(midiEchoValue(MidiEchoPort) - 1);
    echo->SetChan(midiEchoValue(MidiEchoChannel) - 1);
    echo->SetKeyPlus(midiEchoValue(Key));
    echo->SetVelPlus(midiEchoValue(Velocity));
    CMidiEcho::SetLocalOnPort(midiEchoValue(LocalOnPort) - 1);
    // CurrentTrackNumber is a pointer that may be null; the echo track is then set to null.
    SetMidiEchoTrack(CurrentTrackNumber ? LookupTrack(CurrentTrackNumber(), song) : nullptr);
    // The core echoes with what it was last given: hand it the new
    // settings now rather than at the next start of the song.
    echo->Update();
}

} // namespace

// Loads the table from the song, lets the dialog or the arguments change it, then applies it. A
// result other than 1 from the dialog returns before midiEchoApply, so the song keeps its
// settings.
ScriptValue SettingsMidiThru(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    midiEchoFillFromSong(song);
    if (count <= 1)
    {
        if (DoFieldDialog(SettingsDialogOwner(), "MIDI_ECHO", g_midiEchoFields, MidiEchoFieldCount, GuardedDialogProc<midiEchoHandle>) != 1)
            return QslEmptyValue();
    }
    else
    {
        FillFieldsFromArgs(args, g_midiEchoFields, MidiEchoFieldCount);
    }
    midiEchoApply(song);
    return QslEmptyValue();
}
