/*
 * Places a wave file in CurrentSeq as one clip, or as two on neighbouring tracks. InsertWaveFile
 * makes sure of the target track, imports the file into two temporary events, inserts those that
 * hold audio through an edit action, then sets up tracks it has just made and may switch the
 * song's clock to audio. DropFileOnTrack leads to the same path after a test of the file's
 * extension.
 */
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"

namespace {

// A missing track gives 0, which passes the later port >= 0 tests, so a track made afterwards gets
// the audio port.
int portOf(int number)
{
    CTrack* track = LookupTrack(number, CurrentSeq);
    return track ? track->GetPort() : 0;
}

// The stream a clip goes into: the first one of a track just made, else a
// new one, so that the clip lies in a stream of its own.
CStream* streamFor(int number, bool created)
{
    CTrack* track = LookupTrack(number, CurrentSeq);
    if (!track)
        return nullptr;
    if (created && track->GetStreams()->GetCount() > 0)
        return track->GetStreams()->GetAt(0);
    return CStream::Create(track, 1, CStream::RecordInTrack);
}

bool insertInto(int number, bool created, const CEvent& event, long time)
{
    CStream* stream = streamFor(number, created);
    if (!stream)
        return false;
    return CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(time), event, nullptr);
}

// A clip without duration counts as none; this tells a right clip that the import left empty from
// the second half of a stereo pair.
bool hasAudio(const CEvent& event)
{
    const CAudEvent* clip = event.GetAudEvent();
    return clip && clip->GetDuration() > 0;
}

} // namespace

bool InsertWaveFile(const char* path, int track, long time)
{
    if (!CurrentSeq)
        return false;
    // Both ports are read before EnsureTrack can make the tracks, since the tests further down are
    // about the state before the insert.
    const int port = portOf(track);
    const int nextPort = portOf(track + 1);
    const int audioPort = CTheOutPorts::ConvertAudioChannelToPortNumber(0);
    bool created = false;
    if (!EnsureTrack(track, true, &created))
        return false;

    // The events own their clips until the stream takes copies of them.
    CEvent left(CEvent::Wave);
    CEvent right(CEvent::Wave);
    left.SetTime(time);
    right.SetTime(time);
    // No error box here: ImportWaveIntoEvent shows its own when the import fails, and a cancelled
    // dialog needs none.
    if (!ImportWaveIntoEvent(&left, &right, path) || !hasAudio(left))
        return false;
    if (!insertInto(track, created, left, time))
    {
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }
    const bool stereo = hasAudio(right);
    bool created2 = false;
    if (stereo && (!EnsureTrack(track + 1, true, &created2) || !insertInto(track + 1, created2, right, time)))
    {
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }

    // Set-up happens only if this call made the first track, and takes in the second only if that
    // is new too; tracks that were there keep their port, pan and volume.
    if (created)
    {
        CTrack* first = LookupTrack(track, CurrentSeq);
        if (port >= 0)
            first->SetPort(audioPort);
        CTrack* second = stereo && created2 ? LookupTrack(track + 1, CurrentSeq) : nullptr;
        if (second)
        {
            if (nextPort >= 0)
                second->SetPort(audioPort);
            // On the MIDI scale 0 is hard left, 127 hard right and 64 the centre, which a single
            // clip gets.
            first->SetPan(0);
            second->SetPan(127);
            second->SetVolume(127);
        }
        else
            first->SetPan(64);
        first->SetVolume(127);
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, track);
        if (second)
            UpdateAllViews(nullptr, HINT_TRACK_PROPS, track + 1);
    }
    if (!g_bPlaying && !g_bRecording && CurrentSeq->GetClockSource() == CSeq::ClockInternal)
    {
        CurrentSeq->SetClockSource(CSeq::ClockAudio);
        ++ChangeCounter;
    }
    return true;
}

bool IsWaveFileName(const char* name)
{
    if (!name)
        return false;
    const size_t length = std::strlen(name);
    // The length test keeps name + length - 4 inside the string.
    return length >= 4 && lstrcmpiA(name + length - 4, ".WAV") == 0;
}

bool DropFileOnTrack(const char* path, int track, long time)
{
    // A null path stops at the name test, so a drop cannot reach the null case of InsertWaveFile,
    // which opens the file dialog.
    return IsWaveFileName(path) && InsertWaveFile(path, track, time);
}
