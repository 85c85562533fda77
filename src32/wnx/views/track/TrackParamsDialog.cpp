/*
 * Runs a modal dialog that edits one track while it is open. DoTrackParamsDialog takes a copy of
 * the track's values, loads them into g_fields, points g_state at a local DialogState and starts
 * the dialog. The dialog procedure fills the controls, and trackParamsCommand then writes accepted
 * changes straight to the track, except for the input source, which waits for OK. Cancel writes
 * the copy back; OK collects the choices in g_fields, from where DoTrackParamsDialog sets the
 * track again, routes the input and records script commands. The helpers find the track and the
 * guard flags through g_state, so they work only between its setting and its clearing.
 */
#include "src32/wnx/views/track/TrackParamsDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackPortDialog.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ports/InstrumentAssignDialog.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/track/BankComboBox.h"
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackParamsIds.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Item data of the source list: an audio input, or the MIDI input.
const LPARAM kSourceAudio = 3;
const LPARAM kSourceMidi = 1;
// Types 0 to 13; with the extra type -1 in front, an audio track's patch list has 15 items.
const int kMaterialTypes = 14;

// The table's rows, in the order the fields are listed.
enum Row
{
    // These values index g_fields, so the table's rows and the values array in DoTrackParamsDialog
    // must keep this order; RowMethod follows RowSource there, while TrackValues has no source at
    // all.
    RowPort,
    RowChannel,
    RowBank,
    RowPatch,
    RowKey,
    RowVelocity,
    RowPan,
    RowVolume,
    RowSource,
    RowMethod,
    RowCount
};

// What the track had when the dialog opened; Cancel puts it all back.
struct TrackValues
{
    // The input source is left out because it is routed only after OK, so Cancel has nothing to
    // put back for it.
    int port, channel, bank, patch, key, velocity, pan, volume, method;
};

// The initializer is positional: its order must match the member order of TrackValues, or values
// land in the wrong member without a compile error, since all are ints.
TrackValues readTrack(const CTrack* track)
{
    return {track->GetPort(),    track->GetChan(),    track->GetBank(), track->GetPatch(),
            track->GetKeyPlus(), track->GetVelPlus(), track->GetPan(),  track->GetVolume(),
            track->GetBankSelectMethod()};
}

// Used by Cancel to undo the live edits. A value that the dialog starts changing live must be
// added here and in readTrack, or Cancel would leave it changed.
void writeTrack(CTrack* track, const TrackValues& values)
{
    track->SetPort(values.port);
    track->SetChan(values.channel);
    track->SetBank(values.bank);
    track->SetPatch(values.patch);
    track->SetKeyPlus(values.key);
    track->SetVelPlus(values.velocity);
    track->SetPan(values.pan);
    track->SetVolume(values.volume);
    track->SetBankSelectMethod(values.method);
}

// The one open dialog's state (the dialog is modal).
struct DialogState
{
    // The slot number from 0 to 255, shown in the title plus 1. Handlers look the track up by it
    // each time instead of keeping a pointer, since the track can go away while the dialog is
    // open.
    int track = 0;
    TrackParamsField focus = kTrackParamsPort;
    TrackValues original{};
    // Set while code itself rewrites the bank box, so that a change notice raised by that is not
    // handled as typing by bankEdited.
    bool inBankEdit = false;
    // Set once the controls are filled: their first texts are no edits.
    bool ready = false;
    // Made by semiBoldFont when a mark is first drawn; DoTrackParamsDialog deletes it after the
    // dialog has closed.
    HFONT semiBold = nullptr;
};
// Points to a local of DoTrackParamsDialog, and is null when no dialog is open. That function also
// uses it to refuse a second dialog.
DialogState* g_state = nullptr;

// The last two numbers of a row are its lowest and highest value: key and velocity are offsets
// from -127 to 127, pan and volume go from -1 to 127. Custom rows get their values from
// storeChoices instead of from an edit text.
DialogField g_fields[RowCount] = {
    {IDC_TRACKPARAMS_PORT, Custom, 0, 0, 0},         {IDC_TRACKPARAMS_CHANNEL, Custom, 0, 0, 0},
    {IDC_TRACKPARAMS_BANK, Custom, 0, 0, 0},         {IDC_TRACKPARAMS_PATCH, Custom, 0, 0, 0},
    {IDC_TRACKPARAMS_KEY, Semitones, 0, -127, 127},  {IDC_TRACKPARAMS_VELOCITY, Integer, 0, -127, 127},
    {IDC_TRACKPARAMS_PAN, Integer, 0, -1, 127},      {IDC_TRACKPARAMS_VOLUME, Integer, 0, -1, 127},
    {IDC_TRACKPARAMS_SOURCE, Custom, 0, 0, 0},       {IDC_TRACKPARAMS_METHOD, Custom, 0, 0, 0},
};

// Looks the track up afresh on each call; callers must expect null once the track is gone.
CTrack* dialogTrack()
{
    return g_state ? LookupTrack(CurrentSeq, g_state->track) : nullptr;
}

LRESULT item(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

// Gives CB_ERR, which is -1, when no item is selected; callers that subtract 1 from the index must
// allow for -2.
int selection(HWND dialog, int id)
{
    return static_cast<int>(item(dialog, id, CB_GETCURSEL));
}

// Reads the number stored with the selected item, or returns fallback when nothing is selected.
LPARAM trackParamsSelectedData(HWND dialog, int id, LPARAM fallback)
{
    const LRESULT index = item(dialog, id, CB_GETCURSEL);
    return index == CB_ERR ? fallback : item(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(index));
}

// The port is the item data and not the index, because the list starts with the negative audio
// ports: with two audio outputs, index 0 is port -2 and index 2 is port 0.
int selectedPort(HWND dialog)
{
    const CTrack* track = dialogTrack();
    return static_cast<int>(trackParamsSelectedData(dialog, IDC_TRACKPARAMS_PORT, track ? track->GetPort() : 0));
}

// Item 0 is "---" for no channel, so the index is one above the channel: index 10, shown as 10, is
// channel 9, and index 0 gives -1.
int selectedChannel(HWND dialog)
{
    const int index = selection(dialog, IDC_TRACKPARAMS_CHANNEL);
    return index == CB_ERR ? -1 : index - 1;
}

// Goes by the box's text and not its selected item, because the user may have typed a bank that is
// not in the list.
int readBankBox(HWND dialog)
{
    char text[128] = "";
    ::GetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, text, sizeof text);
    return ReadBankText(text);
}

// The instrument assigned to a MIDI port and channel (channel -1 as the
// first), or null.
CInstrument* assignedInstrument(int port, int channel)
{
    // Negative ports are audio outputs and have no entry in the instrument map, so they are
    // answered without a lookup.
    return port >= 0 ? CTheInstrMap::Get(port, channel < 0 ? 0 : channel) : nullptr;
}

// The patch list for a port, channel and bank; wanted is the item to
// select, -1 keeping the current index.
void fillPatchList(HWND dialog, int port, int channel, int bank, int wanted)
{
    HWND list = ::GetDlgItem(dialog, IDC_TRACKPARAMS_PATCH);
    // This has to be read before CB_RESETCONTENT, which also clears the selection.
    if (wanted == -1)
        wanted = selection(dialog, IDC_TRACKPARAMS_PATCH);
    ::EnableWindow(list, TRUE);
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRACKPARAMS_INSTRUMENTS), TRUE);
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRACKPARAMS_BANK), TRUE);
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (port < 0)
    {
        // Audio tracks name the kind of material of their clips instead.
        for (int type = -1; type < kMaterialTypes; ++type)
        {
            char name[64] = "";
            CAudEvent::GetMaterialTypeName(type, name, sizeof name);
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        // Folds an index from the longer MIDI list into the material items while leaving item 0
        // alone. Patch 19 has index 20, which becomes (20 - 1) % 14 + 1 = 6; index 14 stays 14 and
        // 15 becomes 1.
        if (wanted > 0)
            wanted = (wanted - 1) % kMaterialTypes + 1;
    }
    else
    {
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("---"));
        CInstrument* instrument = assignedInstrument(port, channel);
        // The names depend on the instrument and the bank. Without a list for them the default
        // names are used, and without those the plain patch numbers.
        const CNameList* names = instrument ? instrument->GetPatchNameList(bank) : nullptr;
        if (!names)
            names = CInstrument::GetDefaultPatchNames();
        // With "---" at index 0, patch n sits at index n + 1; trackParamsInitDialog, storeChoices
        // and trackParamsCommand all count on that shift.
        for (int patch = 0; patch < 128; ++patch)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%d", patch);
            // A list may lack a name for a single patch, so its number is kept ready as the
            // replacement.
            const char* name = names ? names->Get(patch) : number;
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : number));
        }
    }
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    // Keeps the index inside the new list. No earlier selection arrives as -1 and becomes item 0;
    // an index past the end becomes the last item.
    wanted = std::max(0, std::min(wanted, count - 1));
    ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
}

// The bank box for a port, channel and bank, with its edit text.
void fillBankBox(HWND dialog, int port, int channel, int bank)
{
    HWND box = ::GetDlgItem(dialog, IDC_TRACKPARAMS_BANK);
    // The earlier flag is put back at the end instead of being cleared, so a caller that already
    // guards the box stays guarded.
    const bool nested = g_state->inBankEdit;
    g_state->inBankEdit = true;
    FillBankComboBox(box, port, channel, bank);
    // The text comes from the selected item if there is one. Otherwise a bank outside the list
    // shows as its number, and bank -1 as "---".
    const LRESULT chosen = ::SendMessageA(box, CB_GETCURSEL, 0, 0);
    char text[160] = "---";
    if (chosen != CB_ERR)
        ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
    else if (bank != -1)
        std::snprintf(text, sizeof text, "%d", bank);
    ::SetWindowTextA(box, text);
    g_state->inBankEdit = nested;
}

// Searches by item data, so the order of the items does not matter. When no item carries the
// method, the selection stays as it was.
void selectMethod(HWND dialog, int method)
{
    const int count = static_cast<int>(item(dialog, IDC_TRACKPARAMS_METHOD, CB_GETCOUNT));
    for (int i = 0; i < count; ++i)
        if (item(dialog, IDC_TRACKPARAMS_METHOD, CB_GETITEMDATA, static_cast<WPARAM>(i)) == method)
            item(dialog, IDC_TRACKPARAMS_METHOD, CB_SETCURSEL, static_cast<WPARAM>(i));
}

// The owner-drawn lists work out instrument names and marks while painting, so a repaint is enough
// to show a changed assignment; their items need no refill.
void redraw(HWND dialog, int id)
{
    ::InvalidateRect(::GetDlgItem(dialog, id), nullptr, TRUE);
}

void trackParamsInitDialog(HWND dialog)
{
    CTrack* track = dialogTrack();
    if (!track)
        return;
    char title[300];
    // The resource string is used as the format and receives the track number counted from 1.
    std::snprintf(title, sizeof title, LoadStringPtr(g_hInstance, IDS_TRACKPARAMS_TITLE), g_state->track + 1);
    std::string text = title;
    if (track->GetName())
        text += track->GetName();
    ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_TITLE, text.c_str());

    const int port = track->GetPort();
    const int channel = track->GetChan();
    // The patch and bank lists are filled from the track's own values, because the port and
    // channel boxes they otherwise depend on have no selection yet. The + 1 skips the "---" item.
    fillPatchList(dialog, port, channel, track->GetBank(), track->GetPatch() + 1);

    // Ports: the audio outputs, the MIDI outputs, and a port beyond the
    // configured ones (a song made for more ports) as one more item.
    const int audioPorts = CTheOutPorts::GetAudioPortCount();
    const int midiPorts = CTheOutPorts::GetMidiPortCount();
    // Stores the port number as item data, which selectedPort and drawItem read, and selects the
    // item if it is the track's port. The index returned by CB_ADDSTRING is used, so no fixed
    // position is assumed.
    auto addPort = [&](int number) {
        const LRESULT index = item(dialog, IDC_TRACKPARAMS_PORT, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(CTheOutPorts::GetName(number)));
        item(dialog, IDC_TRACKPARAMS_PORT, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(number));
        if (number == port)
            item(dialog, IDC_TRACKPARAMS_PORT, CB_SETCURSEL, static_cast<WPARAM>(index));
    };
    // Audio outputs count up from the negative side: two audio and three MIDI outputs give -2, -1,
    // 0, 1, 2.
    for (int number = -audioPorts; number < midiPorts; ++number)
        addPort(number);
    if (port >= midiPorts || port < -audioPorts)
        addPort(port);

    const struct
    {
        UINT name;
        int method;
    } methods[] = {{IDS_BANKSEL_NORMAL, CInstrument::BankSelNormal},
                   {IDS_BANKSEL_CTRL0, CInstrument::BankSelCtrl0},
                   {IDS_BANKSEL_CTRL32, CInstrument::BankSelCtrl32},
                   {IDS_BANKSEL_PATCH100, CInstrument::BankSelPatch100}};
    for (const auto& method : methods)
    {
        const LRESULT index = item(dialog, IDC_TRACKPARAMS_METHOD, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(LoadStringPtr(g_hInstance, method.name)));
        item(dialog, IDC_TRACKPARAMS_METHOD, CB_SETITEMDATA, static_cast<WPARAM>(index), method.method);
    }
    selectMethod(dialog, track->GetBankSelectMethod());

    fillBankBox(dialog, port, channel, track->GetBank());

    item(dialog, IDC_TRACKPARAMS_CHANNEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("---"));
    for (int number = 1; number <= 16; ++number)
    {
        char name[8];
        std::snprintf(name, sizeof name, "%d", number);
        item(dialog, IDC_TRACKPARAMS_CHANNEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // Channel -1 selects item 0, "---", and channel 9 selects item 10.
    item(dialog, IDC_TRACKPARAMS_CHANNEL, CB_SETCURSEL, static_cast<WPARAM>(std::max(0, channel + 1)));

    const int routed = GetInputRoutedToTrack(g_state->track);
    const int inputs = CAudChannels::GetInputCount();
    // Inputs are added in number order and the MIDI item after them, so an input's index is its
    // number. storeChoices relies on this.
    for (int input = 0; input < inputs; ++input)
    {
        const char* description = CAudChannels::GetInputDescription(input);
        const LRESULT index = item(dialog, IDC_TRACKPARAMS_SOURCE, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(description ? description : ""));
        item(dialog, IDC_TRACKPARAMS_SOURCE, CB_SETITEMDATA, static_cast<WPARAM>(index), kSourceAudio);
    }
    const LRESULT midi = item(dialog, IDC_TRACKPARAMS_SOURCE, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(LoadStringPtr(g_hInstance, IDS_TRACKPARAMS_MIDI_SOURCE)));
    item(dialog, IDC_TRACKPARAMS_SOURCE, CB_SETITEMDATA, static_cast<WPARAM>(midi), kSourceMidi);
    item(dialog, IDC_TRACKPARAMS_SOURCE, CB_SETCURSEL,
         static_cast<WPARAM>(routed >= 0 && routed < inputs ? routed : midi));
    // Routing cannot be changed while the transport plays or records; DoTrackParamsDialog tests
    // the same flags again before it routes.
    if (g_bPlaying || g_bRecording)
        ::EnableWindow(::GetDlgItem(dialog, IDC_TRACKPARAMS_SOURCE), FALSE);

    // Indexed by TrackParamsField, so the order must follow that enum. The name has no control
    // here, and the range test below sends it to the port box.
    static const int focusIds[] = {0,
                                   IDC_TRACKPARAMS_SOURCE,
                                   IDC_TRACKPARAMS_PORT,
                                   IDC_TRACKPARAMS_CHANNEL,
                                   IDC_TRACKPARAMS_BANK,
                                   IDC_TRACKPARAMS_PATCH,
                                   IDC_TRACKPARAMS_VOLUME,
                                   IDC_TRACKPARAMS_PAN};
    const int focus = g_state->focus > kTrackParamsName && g_state->focus <= kTrackParamsPan
                          ? focusIds[g_state->focus]
                          : IDC_TRACKPARAMS_PORT;
    ::SetFocus(::GetDlgItem(dialog, focus));
}

// A new port or channel: the track takes it, and the lists that depend on
// the instrument follow.
void portOrChannelChanged(HWND dialog, CTrack* track)
{
    redraw(dialog, IDC_TRACKPARAMS_METHOD);
    // The bank is taken from the box before fillBankBox rewrites its text for the new port and
    // channel.
    track->SetBank(readBankBox(dialog));
    SetMidiEchoTrack(track);
    const int port = track->GetPort();
    const int channel = track->GetChan();
    // Passing -1 keeps the selected patch index, fitted to the new list; only the list is touched,
    // no SetPatch is made here.
    fillPatchList(dialog, port, channel, track->GetBank(), -1);
    fillBankBox(dialog, port, channel, track->GetBank());
    selectMethod(dialog, track->GetBankSelectMethod());
}

void bankEdited(HWND dialog, CTrack* track)
{
    // Replacing the text below can raise another edit notice, which would otherwise come back into
    // this function.
    if (g_state->inBankEdit)
        return;
    g_state->inBankEdit = true;
    char text[128] = "";
    ::GetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, text, sizeof text);
    // Text that reads as no bank is replaced by "---" and selected whole, so the next key typed
    // replaces it. Text that already starts with "---" is left alone, which keeps the caret where
    // the user has it.
    if (ReadBankText(text) == -1 && std::strncmp(text, "---", 3) != 0)
    {
        ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, "---");
        item(dialog, IDC_TRACKPARAMS_BANK, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
    // Read again from the box, because the text may just have been replaced.
    track->SetBank(readBankBox(dialog));
    fillPatchList(dialog, selectedPort(dialog), selectedChannel(dialog), track->GetBank(), -1);
    g_state->inBankEdit = false;
}

void bankChosen(HWND dialog, CTrack* track)
{
    const LRESULT chosen = item(dialog, IDC_TRACKPARAMS_BANK, CB_GETCURSEL);
    if (chosen == CB_ERR)
        return;
    // When CBN_SELCHANGE arrives, the edit part still holds the old text, so the new one is
    // fetched from the list and written to the box by hand.
    char text[160] = "";
    item(dialog, IDC_TRACKPARAMS_BANK, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
    g_state->inBankEdit = true;
    ::SetDlgItemTextA(dialog, IDC_TRACKPARAMS_BANK, text);
    g_state->inBankEdit = false;
    track->SetBank(ReadBankText(text));
    fillPatchList(dialog, selectedPort(dialog), selectedChannel(dialog), track->GetBank(), -1);
}

void numberEdited(HWND dialog, CTrack* track, int id)
{
    // The result is dereferenced without a test, so each id that trackParamsCommand passes here
    // must have a row in g_fields.
    const DialogField& field = *FindDialogField(id, g_fields, RowCount);
    bool parsed = false;
    const long value = GetDlgItemValue(dialog, id, &parsed, field.kind, field.min, field.max);
    // Input that does not parse or lies outside the row's range is ignored while typing, and the
    // track keeps the last accepted value.
    if (!parsed || value < field.min || value > field.max)
        return;
    switch (id)
    {
    case IDC_TRACKPARAMS_KEY:
        track->SetKeyPlus(static_cast<int>(value));
        // Key and velocity changes also hand the track to the MIDI echo again; pan and volume
        // below do not.
        SetMidiEchoTrack(track);
        break;
    case IDC_TRACKPARAMS_VELOCITY:
        track->SetVelPlus(static_cast<int>(value));
        SetMidiEchoTrack(track);
        break;
    case IDC_TRACKPARAMS_PAN: track->SetPan(static_cast<int>(value)); break;
    case IDC_TRACKPARAMS_VOLUME: track->SetVolume(static_cast<int>(value)); break;
    default: break;
    }
}

void instrumentsClicked(HWND dialog)
{
    const int port = selectedPort(dialog);
    const int channel = selectedChannel(dialog);
    // The user can change assignments in that dialog, so the port names, patch names, bank list
    // and method marks are all brought up to date after it, for the port and channel read before
    // it.
    DoInstrumentAssignDialog(dialog, port, channel);
    redraw(dialog, IDC_TRACKPARAMS_PORT);
    // The bank is read before the box is refilled, so the user's bank carries over into the new
    // lists.
    const int bank = readBankBox(dialog);
    fillPatchList(dialog, port, channel, bank, -1);
    fillBankBox(dialog, port, channel, bank);
    redraw(dialog, IDC_TRACKPARAMS_METHOD);
    ::SetFocus(::GetDlgItem(dialog, IDC_TRACKPARAMS_PATCH));
}

// OK: the kind-21 fields take the lists' choices; the generic handling
// then reads the four edit fields and ends the dialog.
void storeChoices(HWND dialog)
{
    const int sourceCount = static_cast<int>(item(dialog, IDC_TRACKPARAMS_SOURCE, CB_GETCOUNT));
    const int source = selection(dialog, IDC_TRACKPARAMS_SOURCE);
    g_fields[RowPort].value = selectedPort(dialog);
    g_fields[RowChannel].value = selectedChannel(dialog);
    g_fields[RowBank].value = readBankBox(dialog);
    // Index 0, "---", gives -1 and index 20 gives patch 19. With no selection the result would be
    // -2, which is raised to -1.
    g_fields[RowPatch].value = std::max(-1, selection(dialog, IDC_TRACKPARAMS_PATCH) - 1);
    // The MIDI item is the last one and stands for no routed input: with four inputs there are
    // five items, index 4 gives -1 and index 2 gives input 2.
    g_fields[RowSource].value = source == CB_ERR || source == sourceCount - 1 ? -1 : source;
    const CTrack* track = dialogTrack();
    g_fields[RowMethod].value =
        trackParamsSelectedData(dialog, IDC_TRACKPARAMS_METHOD, track ? track->GetBankSelectMethod() : 0);
}

void trackParamsCommand(HWND dialog, int id, int code)
{
    CTrack* track = dialogTrack();
    // Until ready is set, notices come from filling the controls, and handling them would write
    // those texts to the track as if typed.
    if (!track || !g_state->ready)
        return;
    switch (id)
    {
    case IDC_TRACKPARAMS_PORT:
        if (code == CBN_SELCHANGE)
        {
            // The track takes the port first, because portOrChannelChanged reads it back from the
            // track.
            track->SetPort(selectedPort(dialog));
            portOrChannelChanged(dialog, track);
        }
        break;
    case IDC_TRACKPARAMS_CHANNEL:
        if (code == CBN_SELCHANGE)
        {
            track->SetChan(selectedChannel(dialog));
            portOrChannelChanged(dialog, track);
            // Instruments are assigned per port and channel, so another channel can change the
            // names drawn in the port list.
            redraw(dialog, IDC_TRACKPARAMS_PORT);
        }
        break;
    case IDC_TRACKPARAMS_METHOD:
        if (code == CBN_SELCHANGE)
            track->SetBankSelectMethod(
                static_cast<int>(trackParamsSelectedData(dialog, IDC_TRACKPARAMS_METHOD, track->GetBankSelectMethod())));
        break;
    case IDC_TRACKPARAMS_BANK:
        if (code == CBN_SELCHANGE)
            bankChosen(dialog, track);
        else if (code == CBN_EDITCHANGE)
            bankEdited(dialog, track);
        break;
    case IDC_TRACKPARAMS_PATCH:
        if (code == CBN_SELCHANGE)
            track->SetPatch(std::max(-1, selection(dialog, IDC_TRACKPARAMS_PATCH) - 1));
        break;
    case IDC_TRACKPARAMS_KEY:
    case IDC_TRACKPARAMS_VELOCITY:
    case IDC_TRACKPARAMS_PAN:
    case IDC_TRACKPARAMS_VOLUME:
        if (code == EN_CHANGE)
            numberEdited(dialog, track, id);
        break;
    case IDC_TRACKPARAMS_INSTRUMENTS:
        if (code == BN_CLICKED)
            instrumentsClicked(dialog);
        break;
    // Only collects the choices; trackParamsProc then passes the same message on to
    // CommonDlgHandler.
    case IDOK: storeChoices(dialog); break;
    case IDCANCEL:
        // Takes back all live edits at once, then hands the restored track to the MIDI echo.
        writeTrack(track, g_state->original);
        SetMidiEchoTrack(track);
        break;
    default: break;
    }
}

HFONT semiBoldFont(HWND dialog)
{
    if (!g_state->semiBold)
    {
        LOGFONTA font;
        HFONT standard = reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
        // If the dialog's font cannot be read, it is returned as it is and nothing is stored, so
        // the next draw tries again.
        if (!standard || !::GetObjectA(standard, sizeof font, &font))
            return standard;
        font.lfWeight = FW_SEMIBOLD;
        g_state->semiBold = ::CreateFontIndirectA(&font);
    }
    return g_state->semiBold;
}

// What an item of the three owner-drawn lists shows: its picture, its
// text and, for the bank-select method the assigned instrument uses, a
// mark after it.
void drawItem(HWND dialog, const DRAWITEMSTRUCT* draw)
{
    // DrawFocusRect inverts its pixels, so drawing the same rectangle a second time removes it. A
    // pure focus change therefore needs no repaint of the item.
    if (draw->itemAction == ODA_FOCUS)
    {
        ::DrawFocusRect(draw->hDC, &draw->rcItem);
        return;
    }
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    ::SetBkColor(draw->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(draw->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::ExtTextOutA(draw->hDC, 0, 0, ETO_OPAQUE, &draw->rcItem, nullptr, 0, nullptr);
    // An item number of -1 means the list has no item to show, and only the background is painted.
    if (draw->itemID != static_cast<UINT>(-1))
    {
        const int x = draw->rcItem.left;
        const int y = draw->rcItem.top;
        const LPARAM data = static_cast<LPARAM>(draw->itemData);
        const int channel = selectedChannel(dialog);
        std::string text;
        int picture = -1; // none; else 1 audio, 0 MIDI
        bool marked = false;
        if (draw->CtlID == IDC_TRACKPARAMS_SOURCE)
        {
            picture = data == kSourceAudio ? 1 : 0;
            char buffer[256] = "";
            ::SendMessageA(draw->hwndItem, CB_GETLBTEXT, draw->itemID, reinterpret_cast<LPARAM>(buffer));
            text = buffer;
        }
        else if (draw->CtlID == IDC_TRACKPARAMS_PORT)
        {
            const int port = static_cast<int>(data);
            picture = port < 0 ? 1 : 0;
            if (port < 0)
                text = CTheOutPorts::GetName(port);
            else
            {
                // The instrument assigned there, else (the engine's default
                // stands for none) the device's name.
                const CInstrument* instrument = assignedInstrument(port, channel);
                const bool named = instrument && instrument != SeqGetTheDefaultInstrument() &&
                                   instrument->GetName() && *instrument->GetName();
                char buffer[300];
                // Port numbers are shown from 1, so port 0 reads "1-" followed by the name.
                std::snprintf(buffer, sizeof buffer, "%d-%s", port + 1,
                              named ? instrument->GetName() : CTheOutPorts::GetName(port));
                text = buffer;
            }
        }
        else
        {
            char buffer[256] = "";
            ::SendMessageA(draw->hwndItem, CB_GETLBTEXT, draw->itemID, reinterpret_cast<LPARAM>(buffer));
            text = buffer;
            const CInstrument* instrument = assignedInstrument(selectedPort(dialog), channel);
            // The mark shows which method the instrument at the selected port and channel uses,
            // whatever method the track itself has selected.
            marked = instrument && static_cast<LPARAM>(instrument->GetBankSelectMethod()) == data;
        }
        const int pictureWidth = picture >= 0 ? DrawPortListPicture(draw->hDC, picture == 1, x + 2, y + 1) : 0;
        // The device context is only lent for this message, so its old font is kept and selected
        // again at the end.
        HGDIOBJ oldFont =
            ::SelectObject(draw->hDC, reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)));
        const int textX = x + pictureWidth + (picture >= 0 ? 4 : 2);
        ::TextOutA(draw->hDC, textX, y, text.c_str(), static_cast<int>(text.size()));
        if (marked)
        {
            // The text is measured before the semi-bold font is selected, so that the mark starts
            // exactly where the text ends.
            SIZE extent;
            ::GetTextExtentPoint32A(draw->hDC, text.c_str(), static_cast<int>(text.size()), &extent);
            ::SelectObject(draw->hDC, semiBoldFont(dialog));
            ::TextOutA(draw->hDC, textX + extent.cx, y, "*", 1);
        }
        ::SelectObject(draw->hDC, oldFont);
    }
    if (draw->itemState & ODS_FOCUS)
        ::DrawFocusRect(draw->hDC, &draw->rcItem);
}

// These three controls must match the branches of drawItem, where the last branch takes any id
// that is not source or port as the method list.
bool isOwnerDrawn(UINT id)
{
    return id == IDC_TRACKPARAMS_SOURCE || id == IDC_TRACKPARAMS_PORT || id == IDC_TRACKPARAMS_METHOD;
}

INT_PTR CALLBACK trackParamsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No C++ exception may leave a window procedure, because the callers above it are Windows's
    // own code.
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            trackParamsInitDialog(dialog);
            // Comes after the lists are filled and before ready is set, so that notices raised by
            // either step are ignored.
            CommonDlgHandler(dialog, message, wParam, lParam);
            g_state->ready = true;
            return FALSE; // the focus is set
        case WM_MEASUREITEM:
            if (isOwnerDrawn(static_cast<UINT>(wParam)))
            {
                MeasurePortListItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_DRAWITEM:
            if (isOwnerDrawn(static_cast<UINT>(wParam)))
            {
                drawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        // Breaks instead of returning, so CommonDlgHandler below sees each command too; for OK the
        // choices have to be stored before that.
        case WM_COMMAND: trackParamsCommand(dialog, LOWORD(wParam), HIWORD(wParam)); break;
        default: break;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

// The track of that number, made (unmuted, followed by the MIDI echo) when
// the slot is empty; null after the message when it cannot be made.
CTrack* ensureTrack(int number)
{
    if (CTrack* track = LookupTrack(CurrentSeq, number))
        return track;
    CTrack* track = CurrentSeq ? CTrack::Create(CurrentSeq, number) : nullptr;
    if (!track)
    {
        ErrorBoxId(IDS_CANNOT_ADD_TRACK);
        return nullptr;
    }
    track->SetIsMute(0);
    SetMidiEchoTrack(track);
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    return track;
}

// Writes one script line per value with the track counted from 0: port 2 on track 4 gives
// "(TrackPort 2 4)". The source and the bank-select method are not recorded.
void echoScript(const TrackValues& values, int number)
{
    RecordQslText("(TrackPort %d %d)", values.port, number);
    RecordQslText("(TrackChannel %d %d)", values.channel, number);
    RecordQslText("(TrackBank %d %d)", values.bank, number);
    RecordQslText("(TrackPatch %d %d)", values.patch, number);
    RecordQslText("(TrackKey+ %d %d)", values.key, number);
    RecordQslText("(TrackVel+ %d %d)", values.velocity, number);
    RecordQslText("(TrackPan %d %d)", values.pan, number);
    RecordQslText("(TrackVolume %d %d)", values.volume, number);
}

} // namespace

int DoTrackParamsDialog(HWND owner, int track, TrackParamsField focus)
{
    // Slots run from 0 to 255. A call while the dialog is already open is refused, since g_state
    // and g_fields hold the state of one dialog only.
    if (track < 0 || track > 255 || g_state)
        return IDCANCEL;
    CTrack* subject = ensureTrack(track);
    if (!subject)
        return IDCANCEL;
    DialogState state;
    state.track = track;
    state.focus = focus;
    // The copy must be taken before the dialog starts, because the first edit already changes the
    // track.
    state.original = readTrack(subject);
    const TrackValues& original = state.original;
    const int routed = GetInputRoutedToTrack(track);
    // Listed in the order of the Row enum, with the routed input between volume and method.
    const INT_PTR values[RowCount] = {original.port, original.channel,  original.bank,
                                      original.patch, original.key,    original.velocity,
                                      original.pan,   original.volume, routed,
                                      original.method};
    for (int row = 0; row < RowCount; ++row)
        g_fields[row].value = values[row];

    // Must be set before DoFieldDialog, whose messages reach code that reads it, and cleared
    // before state goes out of scope.
    g_state = &state;
    const unsigned long oldHelp = SetHelpContext(HELP_TRACKPARAMS);
    const INT_PTR result = DoFieldDialog(owner, "TrackParams", g_fields, RowCount, trackParamsProc);
    SetHelpContext(oldHelp);
    g_state = nullptr;
    // Deleted only now, when the dialog no longer draws with it.
    if (state.semiBold)
        ::DeleteObject(state.semiBold);
    if (result != 1)
        return IDCANCEL;

    // The track may have gone while the dialog was open (a script, the
    // instrument dialog's port change): then there is nothing to set.
    subject = LookupTrack(CurrentSeq, track);
    if (!subject)
        return IDCANCEL;
    const TrackValues chosen = {static_cast<int>(g_fields[RowPort].value),    static_cast<int>(g_fields[RowChannel].value),
                                static_cast<int>(g_fields[RowBank].value),    static_cast<int>(g_fields[RowPatch].value),
                                static_cast<int>(g_fields[RowKey].value),     static_cast<int>(g_fields[RowVelocity].value),
                                static_cast<int>(g_fields[RowPan].value),     static_cast<int>(g_fields[RowVolume].value),
                                static_cast<int>(g_fields[RowMethod].value)};
    // Many of these values are already on the track from live editing; setting all of them again
    // makes it match what OK collected in g_fields.
    subject->SetPort(chosen.port);
    subject->SetChan(chosen.channel);
    subject->SetBank(chosen.bank);
    subject->SetPatch(chosen.patch);
    subject->SetKeyPlus(chosen.key);
    subject->SetVelPlus(chosen.velocity);
    subject->SetPan(chosen.pan);
    subject->SetVolume(chosen.volume);
    // Source -1 stands for the MIDI item. While the transport runs the routing stays as it is, in
    // line with the disabled source list.
    if (!g_bPlaying && !g_bRecording)
        RouteInputToTrack(track, static_cast<int>(g_fields[RowSource].value));
    subject->SetBankSelectMethod(chosen.method);
    echoScript(chosen, track);
    return IDOK;
}
