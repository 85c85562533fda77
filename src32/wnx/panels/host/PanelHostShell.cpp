/*
 * Connects the panels to the shell and the engine: InstallShellPanelHost fills a PanelHost with
 * functions that forward to them, installs it through SetPanelHost and sets the script hook
 * PanelEvalScript. The functions that need the song read CurrentSeq when called, so they follow
 * whichever song is open then and cope with none.
 */
#include "src32/wnx/panels/host/PanelHostShell.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"
#include "src32/wnx/panels/actions/PanelScript.h"
#include "src32/wnx/panels/bindings/CommandBinding.h"
#include "src32/wnx/panels/host/PanelHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// A script action's run: with the widget's alias the script sees it as a
// named integer and may change it. Script errors are reported by the run
// itself; nothing else may leave for the widget's window procedure.
int EvalScriptThroughShell(const char* text, char* result, int resultSize, const char* variable, int* value)
{
    try
    {
        // Without both a name and a value the script runs with no named integer.
        if (!variable || !value)
            return qsl::EvalQslText(text, result, resultSize, nullptr, nullptr);
        // The run takes a long, so the value goes through a copy; it is written back whatever the
        // run returns, but not when it throws.
        long named = *value;
        const int ran = qsl::EvalQslText(text, result, resultSize, variable, &named);
        *value = static_cast<int>(named);
        return ran;
    }
    catch (...)
    {
        return 0;
    }
}

CTrack* ShellLookupTrack(int number)
{
    // Without an open song the answer is null and LookupTrack is not called.
    return CurrentSeq ? LookupTrack(number, CurrentSeq) : nullptr;
}

void UseAudioClock()
{
    // A song on another clock source keeps it and is not counted as changed.
    if (!CurrentSeq || CurrentSeq->GetClockSource() != CSeq::ClockInternal)
        return;
    CurrentSeq->SetClockSource(CSeq::ClockAudio);
    // Each switch is counted, but the title is refreshed here only when the counter leaves 0.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

} // namespace

void InstallShellPanelHost()
{
    PanelHost host;
    host.GetSong = [] { return CurrentSeq; };
    host.GetNow = [] { return CurrentSeq ? CurrentSeq->GetNow() : 0L; };
    host.RenderEvent = [](CTrack* track, const CEvent& event) { CTheOutPorts::RenderEvent(track, event, 0, 0); };
    host.RenderMidiEvent = [](int port, const CEvent& event) { CTheOutPorts::RenderMidiEvent(port, -1, event, 0, 0); };
    host.LookupTrack = ShellLookupTrack;
    host.EnsureTrack = [](int number) {
        // The call wants this flag, but it is not passed on to the panels.
        bool created = false;
        return EnsureTrack(number, false, &created) ? 1 : 0;
    };
    host.GetSoloTrack = GetSoloTrack;
    host.SoloTrack = SoloTrack;
    host.UnsoloTracks = UnsoloTracks;
    host.UpdateAllViews = [](unsigned hint, long value) { ::UpdateAllViews(nullptr, hint, static_cast<LPARAM>(value)); };
    host.IsPlaying = [] { return CTransport::IsPlaying() ? 1 : 0; };
    host.IsRecording = [] { return CTransport::IsRecording() ? 1 : 0; };
    host.GetAudioInputCount = [] { return CAudioRecordMapper::GetInputCount(); };
    host.GetInputTrack = [](int input) { return CAudioRecordMapper::GetDestinationTrackForInput(input); };
    host.SetInputTrack = [](int input, int track) { CAudioRecordMapper::SetDestinationTrackForInput(input, track); };
    host.UseAudioClock = UseAudioClock;
    host.Beep = [] { MessageBeep(static_cast<UINT>(-1)); };
    host.RunCommand = [](unsigned command) { RunCommandBinding(nullptr, command); };
    SetPanelHost(host);
    // The script runner is a hook apart from PanelHost, so a later SetPanelHost leaves it in
    // place.
    PanelEvalScript = EvalScriptThroughShell;
}
