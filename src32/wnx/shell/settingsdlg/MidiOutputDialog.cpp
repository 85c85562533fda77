// "MIDI Output": the current song's sync output and play options, as a
// field dialog and as the script built-in "SettingsMidiOut".
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <climits>
#include <utility>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Row numbers of g_midiOutputFields. SyncPort must stay the last row: a script call with six
// values fills the rows before it and leaves the port out.
enum
{
    SendClock,
    StartNeverContinue,
    SendSongPosition,
    LocateDelay,
    ZeroControllers,
    Searchback,
    SyncPort,
    MidiOutputFieldCount
};

// The sync port is held one higher than in the song, hence its minimum of 1. Its maximum is
// INT_MAX, so the table does not tie it to the number of ports present.
DialogField g_midiOutputFields[MidiOutputFieldCount] = {
    {IDC_MIDIOUT_CLOCK, Check, 0, 0, 1},
    {IDC_MIDIOUT_START_ONLY, Check, 0, 0, 1},
    {IDC_MIDIOUT_SPP, Check, 0, 0, 1},
    {IDC_MIDIOUT_LOCATE_DELAY, Unsigned16, 0, 0, 36},
    {IDC_MIDIOUT_ZERO_CTRLS, Check, 0, 0, 1},
    {IDC_MIDIOUT_SEARCHBACK, Check, 0, 0, 1},
    {IDC_MIDIOUT_SYNC_PORT, Integer, 1, 1, INT_MAX},
};

int midiOutputValue(int field)
{
    return static_cast<int>(g_midiOutputFields[field].value);
}

// The song counts ports from 0 and the field from 1, so port 0 shows as 1. Both the loading and
// the script path that restores the port use this, and midiOutputApply takes the 1 off again.
int syncPortField(const CSeqOutputProps& props)
{
    return props.m_nSyncPort + 1;
}

// Flags are reduced to 0 or 1 because the check rows have that range, while the song's members may
// hold other nonzero values.
void midiOutputFillFromSong(const CSeq* song)
{
    const CSeqOutputProps& props = *song->GetOutputProps();
    g_midiOutputFields[SendClock].value = props.m_bSendMidiSync ? 1 : 0;
    g_midiOutputFields[StartNeverContinue].value = props.m_bStartNeverContinue ? 1 : 0;
    g_midiOutputFields[SendSongPosition].value = props.m_bSendSongPosition ? 1 : 0;
    g_midiOutputFields[LocateDelay].value = props.m_nLocateDelay;
    g_midiOutputFields[ZeroControllers].value = props.m_bZeroCtrlsOnStop ? 1 : 0;
    g_midiOutputFields[Searchback].value = props.m_bSearchback ? 1 : 0;
    g_midiOutputFields[SyncPort].value = syncPortField(props);
}

bool midiOutputChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The sync options only matter while clock is sent, and the locate delay
// only while the song position is.
void enableSync(HWND dialog)
{
    const bool clock = midiOutputChecked(dialog, IDC_MIDIOUT_CLOCK);
    EnableWindow(GetDlgItem(dialog, IDC_MIDIOUT_START_ONLY), clock);
    EnableWindow(GetDlgItem(dialog, IDC_MIDIOUT_SPP), clock);
    EnableWindow(GetDlgItem(dialog, IDC_MIDIOUT_LOCATE_DELAY), clock);
    EnableWindow(GetDlgItem(dialog, IDC_MIDIOUT_SYNC_PORT), clock);
}

INT_PTR midiOutputHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        enableSync(dialog);
    else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
    {
        if (LOWORD(wParam) == IDC_MIDIOUT_CLOCK)
            enableSync(dialog);
        else if (LOWORD(wParam) == IDC_MIDIOUT_SPP)
            EnableWindow(GetDlgItem(dialog, IDC_MIDIOUT_LOCATE_DELAY), midiOutputChecked(dialog, IDC_MIDIOUT_SPP));
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

// The first items of a call, the built-in included.
CScriptArgVector leadingArgs(const IScriptArgs& args, int items)
{
    std::vector<ScriptValue> values;
    // The second bound keeps a call with fewer items than asked for from being read past its end.
    for (int i = 0; i < items && i < args.GetCount(); ++i)
        values.push_back(args.GetAt(i));
    return CScriptArgVector(std::move(values));
}

// Starts from a copy of the song's properties, so members without a row in the table survive,
// apart from the one cleared below. The change is counted even when the new values equal the old
// ones.
void midiOutputApply(CSeq* song)
{
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bSendMidiSync = midiOutputValue(SendClock);
    props.m_bStartNeverContinue = midiOutputValue(StartNeverContinue);
    props.m_bSendSongPosition = midiOutputValue(SendSongPosition);
    props.m_nLocateDelay = midiOutputValue(LocateDelay);
    props.m_bZeroCtrlsOnStop = midiOutputValue(ZeroControllers);
    props.m_bSearchback = midiOutputValue(Searchback);
    props.m_nSyncPort = midiOutputValue(SyncPort) - 1;
    // Cleared on every apply, whatever the song held before; the table has no row for it.
    props.m_bMmcOn = 0;
    song->SetOutputProps(props);
    CountSongChange();
}

} // namespace

// Without arguments the dialog edits the values loaded from the song. With arguments, counts of 7,
// 8 and 9 are taken, that is six, seven or eight values after the built-in. The song is written at
// the end, so a cancelled dialog or a script error leaves it as it was.
ScriptValue SettingsMidiOut(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    midiOutputFillFromSong(song);
    if (count <= 1)
    {
        if (DoFieldDialog(SettingsDialogOwner(), "MIDIOUTLITE", g_midiOutputFields, MidiOutputFieldCount, GuardedDialogProc<midiOutputHandle>) != 1)
            return QslEmptyValue();
    }
    else if (count >= MidiOutputFieldCount && count <= MidiOutputFieldCount + 2)
    {
        // Six values leave the port out, an eighth value has no effect:
        // either way the port stays the song's.
        const int values = count - 1;
        // With a count of 9 there are eight values for seven rows. The list is cut to eight items,
        // the built-in and seven values, so that it matches the table.
        if (values == MidiOutputFieldCount + 1)
            FillFieldsFromArgs(leadingArgs(args, MidiOutputFieldCount + 1), g_midiOutputFields, MidiOutputFieldCount);
        else
            FillFieldsFromArgs(args, g_midiOutputFields, values);
        // With six values the port row was not filled, and with eight the seventh value has just
        // overwritten it; both get the song's port again. With exactly seven values the script's
        // port stands.
        if (values != MidiOutputFieldCount)
            g_midiOutputFields[SyncPort].value = syncPortField(*song->GetOutputProps());
    }
    else
    {
        // Reached with counts 2 to 6 and from 10 up. The error leaves the function before
        // midiOutputApply.
        ThrowQslArgCountError();
    }
    midiOutputApply(song);
    return QslEmptyValue();
}
