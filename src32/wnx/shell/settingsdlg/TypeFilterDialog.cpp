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

// Row numbers of g_typeFilterFields. The six kinds of event come first, so TypeFields, equal to
// Sysx, is 6 and serves as their count; a new kind belongs before Sysx.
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
    TypeFilterFieldCount,
    // A short script call gives the six kinds of event only.
    TypeFields = Sysx
};

const int SysxDefaultBuffers = 2;

DialogField g_typeFilterFields[TypeFilterFieldCount] = {
    {IDC_FILTER_NOTE, Check, 0, 0, 1},       {IDC_FILTER_KEY_AFT, Check, 0, 0, 1},
    {IDC_FILTER_CONTROLLER, Check, 0, 0, 1}, {IDC_FILTER_PATCH, Check, 0, 0, 1},
    {IDC_FILTER_CHAN_AFT, Check, 0, 0, 1},   {IDC_FILTER_WHEEL, Check, 0, 0, 1},
    {IDC_FILTER_SYSX, Check, 0, 0, 1},       {IDC_FILTER_BUFFERS, Integer, SysxDefaultBuffers, 2, INT_MAX},
};

// Notes cover two bits, and either one checks the box. A song that allows note-on alone therefore
// shows notes as checked, and applying the dialog then sets both bits. The last two rows come from
// the system-exclusive recorder, not from the song.
void typeFilterFillFromSong(const CSeq* song)
{
    const int mask = song->GetInputProps()->m_nEventMask;
    g_typeFilterFields[Notes].value = (mask & (CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn)) ? 1 : 0;
    g_typeFilterFields[KeyAftertouch].value = (mask & CSeqInputProps::AllowKeyAft) ? 1 : 0;
    g_typeFilterFields[Controllers].value = (mask & CSeqInputProps::AllowControl) ? 1 : 0;
    g_typeFilterFields[Patches].value = (mask & CSeqInputProps::AllowPatch) ? 1 : 0;
    g_typeFilterFields[ChannelAftertouch].value = (mask & CSeqInputProps::AllowChanAft) ? 1 : 0;
    g_typeFilterFields[Wheel].value = (mask & CSeqInputProps::AllowWheel) ? 1 : 0;
    g_typeFilterFields[Sysx].value = CSysxRecorder::GetIsEnabled() ? 1 : 0;
    g_typeFilterFields[Buffers].value = CSysxRecorder::GetBuffersDesired();
}

// The event mask of the checked kinds.
int eventMask()
{
    // Patches and wheel start out clear and are added when checked; the other kinds start set and
    // are removed when unchecked. The result holds the checked kinds and nothing else: with no box
    // checked it is 0, and a bit of the song's mask that has no row here is not carried over.
    int mask = CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn | CSeqInputProps::AllowKeyAft |
               CSeqInputProps::AllowControl | CSeqInputProps::AllowChanAft;
    if (!g_typeFilterFields[Notes].value)
        mask &= ~(CSeqInputProps::AllowNoteOff | CSeqInputProps::AllowNoteOn);
    if (!g_typeFilterFields[KeyAftertouch].value)
        mask &= ~CSeqInputProps::AllowKeyAft;
    if (!g_typeFilterFields[Controllers].value)
        mask &= ~CSeqInputProps::AllowControl;
    if (!g_typeFilterFields[ChannelAftertouch].value)
        mask &= ~CSeqInputProps::AllowChanAft;
    if (g_typeFilterFields[Patches].value)
        mask |= CSeqInputProps::AllowPatch;
    if (g_typeFilterFields[Wheel].value)
        mask |= CSeqInputProps::AllowWheel;
    return mask;
}

// The song is written and its change counted when the mask differs, so confirming an unchanged
// filter does not mark the song. The recorder's settings are static and not part of the song; they
// are set every time and do not count as a change.
void typeFilterApply(CSeq* song)
{
    const int mask = eventMask();
    if (mask != song->GetInputProps()->m_nEventMask)
    {
        // Copying the properties first keeps the other input settings of the song.
        CSeqInputProps props = *song->GetInputProps();
        props.m_nEventMask = mask;
        song->SetInputProps(props);
        CountSongChange();
    }
    CSysxRecorder::SetIsEnabled(g_typeFilterFields[Sysx].value ? TRUE : FALSE);
    CSysxRecorder::SetBuffersDesired(static_cast<int>(g_typeFilterFields[Buffers].value));
}

} // namespace

// Loads the table from the song and the recorder, changes it by dialog or arguments, and applies
// it. A dialog that does not return 1 leaves both untouched. This dialog passes no handler of its
// own, as no field here enables another.
ScriptValue SettingsRecordFilter(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    typeFilterFillFromSong(song);
    if (count <= 1)
    {
        if (DoFieldDialog(SettingsDialogOwner(), "RecordFilter", g_typeFilterFields, TypeFilterFieldCount, nullptr) != 1)
            return QslEmptyValue();
    }
    else if (count == TypeFields + 1)
    {
        // A count of 7 is the built-in and six values. The two rows after them were loaded from
        // the recorder and are replaced here, so a short call also switches the recorder off and
        // asks for two buffers.
        FillFieldsFromArgs(args, g_typeFilterFields, TypeFields);
        g_typeFilterFields[Sysx].value = 0;
        g_typeFilterFields[Buffers].value = SysxDefaultBuffers;
    }
    else
    {
        // Other counts go against all eight rows, so a full call has a count of 9.
        FillFieldsFromArgs(args, g_typeFilterFields, TypeFilterFieldCount);
    }
    typeFilterApply(song);
    return QslEmptyValue();
}
