// Realtime menu.
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "src32/wnx/shell/startup/KeyboardProgram.h"
#include "src32/wnx/shell/steprecord/StepRecordDialog.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

void Play(HWND, UINT) { PlayStop(); }
void Record(HWND, UINT) { RecordCommand(); }
void StepRecord(HWND, UINT) { StepRecordCommand(); }
void Rewind(HWND, UINT) { RewindCommand(); }
void RejectTake(HWND, UINT) { RejectLoopTake(); }
void PatchCache(HWND, UINT) { UpdatePatchCache(); }
void PanicCommand(HWND, UINT) { Panic(); }
void Keyboard(HWND, UINT) { StartKeyboardProgram(); }

// A take can only be rejected while the song loops.
int PlayingAndLooping(UINT)
{
    // The order matters: CurrentSeq is tested before its shuttle properties are read, so the
    // answer is 0 without a song.
    return g_bPlaying && CurrentSeq && CurrentSeq->GetShuttleProps()->IsLooping();
}

void RecordMode(HWND, UINT) { RecordModeCommand(); }
void AutoShuttle(HWND, UINT) { AutoShuttleCommand(); }

// Refuses just one kind of song: one on the internal clock that has audio. With another clock
// source the audio does not matter, and on the internal clock a song without audio passes. Without
// a song the answer is 0.
int AutoShuttleAllowed(UINT)
{
    return CurrentSeq && (CurrentSeq->GetClockSource() != CSeq::ClockInternal || !CurrentSeq->HasAudio());
}

// A tempo ratio scales the internal clock, and audio plays at its own rate.
int InternalClockWithoutAudio(UINT)
{
    // This is narrower than AutoShuttleAllowed: a song on an external clock may use Auto Shuttle,
    // but its tempo ratio is disabled.
    return CurrentSeq && CurrentSeq->GetClockSource() == CSeq::ClockInternal && !CurrentSeq->HasAudio();
}

// Turns the id into an index from 0: 161 gives 0, 162 gives 1 and 163 gives 2. The table row
// covers exactly these three ids, so the index stays in 0 to 2; a change to the row's first id
// must change the 161 here too.
void TempoRatio(HWND, UINT id) { SelectTempoRatio(static_cast<int>(id) - 161); }

int SongCachesPatches(UINT)
{
    // Without a song there is nothing to cache, so the command is disabled then as well.
    return CurrentSeq && CurrentSeq->RequiresPatchCaching();
}

// Play, Record and Rewind stay enabled during playback, since Play also serves as the stop command
// through PlayStop. Step Record and Record Mode need a stopped song, and four rows use the rules
// defined above in place of the shared ones.
const CommandEntry kRealtimeCommandTableRows[] = {
    {151, 151, "Play", Play, EnabledAlways},
    {152, 152, "Record", Record, EnabledAlways},
    {153, 153, "Rewind", Rewind, EnabledAlways},
    {154, 154, "Step Record", StepRecord, EnabledWhenStopped},
    {155, 155, "Record Mode", RecordMode, EnabledWhenStopped},
    {156, 156, "Reject Loop Take", RejectTake, PlayingAndLooping},
    {157, 157, "Auto Shuttle", AutoShuttle, AutoShuttleAllowed},
    {158, 158, "Update Patch Cache", PatchCache, SongCachesPatches},
    {159, 159, "Panic", PanicCommand, EnabledAlways},
    // Also while the frame is disabled (see IsCommandEnabled).
    {160, 160, "On-screen keyboard", Keyboard, EnabledAlways},
    {161, 163, "Tempo Ratio", TempoRatio, InternalClockWithoutAudio},
};

} // namespace

COMMAND_GROUP(RealtimeCommandGroup, kRealtimeCommandTableRows);
