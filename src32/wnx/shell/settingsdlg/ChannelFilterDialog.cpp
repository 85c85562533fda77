// "Channel Filter": the MIDI channels the current song records and echoes,
// as a field dialog and as the script built-in "SettingsMidiIn".
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

const int ChannelCount = 16;

DialogField g_channelFilterFields[ChannelCount];

// Spreads the song's mask over the check fields, channel 1 from bit 0 up to channel 16 from bit
// 15.
void fillFromSong(const CSeq* song)
{
    const int mask = song->GetInputProps()->m_nChannelMask;
    for (int c = 0; c < ChannelCount; ++c)
        g_channelFilterFields[c] = {IDC_MIDIIN_CHANNEL_1 + c, Check, (mask >> c) & 1, 0, 1};
}

void apply(CSeq* song)
{
    CSeqInputProps props = *song->GetInputProps();
    // Built up from zero: ticks on channels 1 and 10 alone give 0x201, and bits above 15 are
    // cleared.
    int mask = 0;
    for (int c = 0; c < ChannelCount; ++c)
        if (g_channelFilterFields[c].value)
            mask |= 1 << c;
    props.m_nChannelMask = mask;
    song->SetInputProps(props);
    CountSongChange();
}

} // namespace

ScriptValue SettingsMidiIn(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    // The fields are static, so they are filled from the song on both paths; otherwise values from
    // an earlier call could carry over.
    fillFromSong(song);
    // A count of 0 or 1 opens the dialog; a higher one applies the script's arguments without
    // showing it.
    if (count <= 1)
    {
        if (DoFieldDialog(SettingsDialogOwner(), "MidiIn", g_channelFilterFields, ChannelCount, nullptr) != 1)
            return QslEmptyValue();
    }
    else
    {
        FillFieldsFromArgs(args, g_channelFilterFields, ChannelCount);
    }
    apply(song);
    return QslEmptyValue();
}
