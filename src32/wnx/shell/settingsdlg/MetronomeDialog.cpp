// "Metronome": the current song's click, as a field dialog and as the
// script built-in "SettingsMetronome".
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

enum
{
    Playback,
    Recording,
    Accent,
    CountIn,
    Port,
    Channel,
    OtherKey,
    OtherVelocity,
    Duration,
    PcSpeaker,
    MidiNote,
    FirstKey,
    FirstVelocity,
    MetronomeFieldCount,
    // A short script call gives the fields up to the PC speaker.
    ShortCallFields = MidiNote
};

// Kept from call to call: a script call with an unexpected count applies
// the values of the last dialog or call. A pitch field's min is its key
// signature.
DialogField g_metronomeFields[MetronomeFieldCount] = {
    {IDC_METRO_PLAYBACK, Check, 0, 0, 1},
    {IDC_METRO_RECORDING, Check, 1, 0, 1},
    {IDC_METRO_ACCENT, Check, 1, 0, 1},
    {IDC_METRO_COUNT_IN, Integer, 0, 0, 16},
    {IDC_METRO_PORT, Integer, 1, 1, 1},
    {IDC_METRO_CHANNEL, Integer, 10, 1, 16},
    {IDC_METRO_OTHER_KEY, Pitch, 42, 0, 127},
    {IDC_METRO_OTHER_VELOCITY, Integer, 64, 0, 127},
    {IDC_METRO_DURATION, Duration16, 0, 0, 65535},
    {IDC_METRO_PC_SPEAKER, Check, 0, 0, 1},
    {IDC_METRO_MIDI_NOTE, Check, 1, 0, 1},
    {IDC_METRO_FIRST_KEY, Pitch, 42, 0, 127},
    {IDC_METRO_FIRST_VELOCITY, Integer, 64, 0, 127},
};

int value(int field)
{
    return static_cast<int>(g_metronomeFields[field].value);
}

// The ticks of one MIDI clock; never 0, so a song of fewer than 24 ticks a
// quarter still divides.
int ticksPerClock(const CSeq* song)
{
    return std::max(1, song->GetPPQDiv24());
}

void setRanges()
{
    g_metronomeFields[Port].max = std::max(1, CTheOutPorts::GetMidiPortCount());
}

void metronomeFillFromSong(CSeq* song)
{
    const CMetronome* m = song->GetMetronome();
    g_metronomeFields[Playback].value = m->GetIsOnDuringPlay() ? 1 : 0;
    g_metronomeFields[Recording].value = m->GetIsOnDuringRec() ? 1 : 0;
    g_metronomeFields[Accent].value = m->GetAccentFirstBeat() ? 1 : 0;
    g_metronomeFields[CountIn].value = m->GetCountInMeasures();
    g_metronomeFields[Port].value = m->GetPort() + 1;
    g_metronomeFields[Channel].value = m->GetChan() + 1;
    g_metronomeFields[OtherKey].value = m->GetMidiLoKey();
    g_metronomeFields[OtherVelocity].value = m->GetMidiLoVel();
    g_metronomeFields[Duration].value = (m->GetMidiDurF8() * ticksPerClock(song)) & 0xFFFF;
    g_metronomeFields[PcSpeaker].value = m->GetUsePCSpeaker() ? 1 : 0;
    g_metronomeFields[MidiNote].value = m->GetUseMIDI() ? 1 : 0;
    g_metronomeFields[FirstKey].value = m->GetMidiHiKey();
    g_metronomeFields[FirstVelocity].value = m->GetMidiHiVel();
}

void metronomeApply(CSeq* song)
{
    CMetronome* m = song->GetMetronome();
    m->SetIsOnDuringPlay(value(Playback));
    m->SetIsOnDuringRec(value(Recording));
    m->SetAccentFirstBeat(value(Accent));
    m->SetCountInMeasures(value(CountIn));
    m->SetPort(value(Port) - 1);
    m->SetChan(value(Channel) - 1);
    // A pitch field keeps the spelling above the note's byte.
    m->SetMidiLoKey(value(OtherKey) & 0xFF);
    m->SetMidiLoVel(value(OtherVelocity));
    m->SetMidiDurF8((value(Duration) & 0xFFFF) / ticksPerClock(song));
    m->SetUsePCSpeaker(value(PcSpeaker));
    m->SetUseMIDI(value(MidiNote));
    m->SetMidiHiKey(value(FirstKey) & 0xFF);
    m->SetMidiHiVel(value(FirstVelocity));
    CountSongChange();
    UpdatePatchCache();
}

} // namespace

ScriptValue SettingsMetronome(int count, const IScriptArgs& args)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return QslEmptyValue();
    setRanges();
    if (count <= 1)
    {
        metronomeFillFromSong(song);
        if (DoFieldDialog(SettingsDialogOwner(), "Metro", g_metronomeFields, MetronomeFieldCount, nullptr) != 1)
            return QslEmptyValue();
    }
    else if (count == ShortCallFields + 1)
    {
        FillFieldsFromArgs(args, g_metronomeFields, ShortCallFields);
        g_metronomeFields[MidiNote].value = value(Playback) || value(Recording) ? 1 : 0;
        g_metronomeFields[FirstKey].value = value(OtherKey);
        g_metronomeFields[FirstVelocity].value = value(OtherVelocity);
    }
    else if (count == MetronomeFieldCount + 1)
    {
        FillFieldsFromArgs(args, g_metronomeFields, MetronomeFieldCount);
    }
    metronomeApply(song);
    return QslEmptyValue();
}
