// "Type Filter": the kinds of MIDI event the current song records and the
// system-exclusive recorder, as a field dialog and as the script built-in
// "SettingsRecordFilter".
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <climits>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

enum
{
    Notes,
    KeyAftertouch,
    Controllers,
    Patches,
    ChannelAftertouch,
    Wheel,
    Sysx,
    Buffers,
    FieldCount,
    // A short script call gives the six kinds of event only.
    TypeFields = Sysx
};

const int SysxDefaultBuffers = 2;

DialogField g_fields[FieldCount] = {
    {IDC_FILTER_NOTE, Check, 0, 0, 1},       {IDC_FILTER_KEY_AFT, Check, 0, 0, 1},
    {IDC_FILTER_CONTROLLER, Check, 0, 0, 1}, {IDC_FILTER_PATCH, Check, 0, 0, 1},
    {IDC_FILTER_CHAN_AFT, Check, 0, 0, 1},   {IDC_FILTER_WHEEL, Check, 0, 0, 1},
    {IDC_FILTER_SYSX, Check, 0, 0, 1},       {IDC_FILTER_BUFFERS, Integer, SysxDefaultBuffers, 2, INT_MAX},
};

void fillFromSong(const CSeq* song)
{
    const int mask = song->GetInputProps()->m_nEventMask;
    g_fields[Notes].value = (mask & (CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn)) ? 1 : 0;
    g_fields[KeyAftertouch].value = (mask & CSeqInputProps::AllowKeyAft) ? 1 : 0;
    g_fields[Controllers].value = (mask & CSeqInputProps::AllowControl) ? 1 : 0;
    g_fields[Patches].value = (mask & CSeqInputProps::AllowPatch) ? 1 : 0;
    g_fields[ChannelAftertouch].value = (mask & CSeqInputProps::AllowChanAft) ? 1 : 0;
    g_fields[Wheel].value = (mask & CSeqInputProps::AllowWheel) ? 1 : 0;
    g_fields[Sysx].value = CSysxRecorder::GetIsEnabled() ? 1 : 0;
    g_fields[Buffers].value = CSysxRecorder::GetBuffersDesired();
}

// The event mask of the checked kinds.
int eventMask()
{
    int mask = CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn | CSeqInputProps::AllowKeyAft |
               CSeqInputProps::AllowControl | CSeqInputProps::AllowChanAft;
    if (!g_fields[Notes].value)
        mask &= ~(CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn);
    if (!g_fields[KeyAftertouch].value)
        mask &= ~CSeqInputProps::AllowKeyAft;
    if (!g_fields[Controllers].value)
        mask &= ~CSeqInputProps::AllowControl;
    if (!g_fields[ChannelAftertouch].value)
        mask &= ~CSeqInputProps::AllowChanAft;
    if (g_fields[Patches].value)
        mask |= CSeqInputProps::AllowPatch;
    if (g_fields[Wheel].value)
        mask |= CSeqInputProps::AllowWheel;
    return mask;
}

void apply(CSeq* song)
{
    const int mask = eventMask();
    if (mask != song->GetInputProps()->m_nEventMask)
    {
        CSeqInputProps props = *song->GetInputProps();
        props.m_nEventMask = mask;
        song->SetInputProps(props);
        CountSongChange();
    }
    CSysxRecorder::SetIsEnabled(g_fields[Sysx].value ? TRUE : FALSE);
    CSysxRecorder::SetBuffersDesired(static_cast<int>(g_fields[Buffers].value));
}

} // namespace

ScriptValue SettingsRecordFilter(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    fillFromSong(song);
    if (count <= 1)
    {
        if (DoFieldDialog(SettingsDialogOwner(), "RecordFilter", g_fields, FieldCount, nullptr) != 1)
            return QslEmptyValue();
    }
    else if (count == TypeFields + 1)
    {
        FillFieldsFromArgs(args, g_fields, TypeFields);
        g_fields[Sysx].value = 0;
        g_fields[Buffers].value = SysxDefaultBuffers;
    }
    else
    {
        FillFieldsFromArgs(args, g_fields, FieldCount);
    }
    apply(song);
    return QslEmptyValue();
}
