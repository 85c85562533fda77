// Wave files dropped on the audio view's wave pane: laid end to end from
// the drop point on the row's track, the right channel of a stereo file on
// the next row's track (or the next track number), each clip one undo step.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/audio/AudProgressSinks.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"
#include "src32/wnx/shell/waveimport/WaveFileInfo.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/frame/AudioViewRecord.h"

namespace
{


// A clip made from a dropped file and the sample it goes to.
struct DroppedClip
{
    CAudEvent* clip;
    long start;
};

// The clips of one side (left or mono channel, right channel); the clips
// not handed to the song are destroyed with it.
struct DropSide
{
    // Holds the imported originals, while the song receives clones, so every return path frees
    // them here. A copy of this struct would destroy the same clips twice; pass it by pointer.
    int track = -1;
    int port = 0;
    std::vector<DroppedClip> clips;
    ~DropSide()
    {
        for (DroppedClip& c : clips)
            CAudEvent::Destroy(c.clip);
    }
};

// The file name without folder and extension, lower case with a capital
// first letter.
std::string ClipName(const std::string& path)
{
    // Without a separator the whole path is the name. Only the last dot cuts:
    // "C:\Takes\My.Loop.WAV" becomes "My.Loop" and in the end "My.loop".
    std::string name = path.substr(path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // The unsigned char parameter matters, as tolower is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A track that doesn't exist yet counts as port 0, so DropFiles later gives it the audio port as
// well.
int PortOf(int number)
{
    CTrack* track = LookupTrack(number, CurrentSeq);
    return track ? track->GetPort() : 0;
}

// A file whose facts can't be read counts as not stereo; the import then decides what becomes of
// it.
bool IsStereoFile(const std::string& path)
{
    WaveFileFacts facts;
    return ReadWaveFileFacts(path.c_str(), &facts) && facts.format.nChannels > 1;
}

} // namespace

// Stopping, restarting and releasing the handle sit here because DropFiles returns from many
// places. Playback resumes even when the drop was refused.
void CAudioView::OnDropFiles(HDROP drop)
{
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    const bool restart = count > 0 && g_bPlaying;
    if (restart)
        StopPlayback();
    DropFiles(drop, count);
    if (restart)
        PlaySong();
    ::DragFinish(drop);
}

void CAudioView::DropFiles(HDROP drop, UINT count)
{
    POINT at = {};
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    if (!count || !CurrentSeq || !::DragQueryPoint(drop, &at) || !::PtInRect(&client, at))
        return;
    // Stale rows must be rebuilt before the point is turned into a row, or the clips could go to
    // another track than the one shown.
    if (m_rowsStale)
    {
        RebuildRows(-1);
        m_rowsStale = false;
    }
    const long s = m_time.PixelToUnit(at.x);
    // Row units divided by the row height give the index: 70000 / 32768 is row 2.
    const long row = m_rows.PixelToUnit(at.y) / kRowUnits;
    if (row < 0 || row >= static_cast<long>(m_rowList.size()))
        return;
    std::vector<std::string> paths;
    for (UINT i = 0; i < count; ++i)
    {
        char path[MAX_PATH + 1] = "";
        ::DragQueryFileA(drop, i, path, sizeof path);
        paths.push_back(path);
    }
    DropSide left, right;
    left.track = m_rowList[row].number;
    // The next shown row's track need not have the next number. Below the last row the number
    // after the left track is used, which reaches AudioMaxTracks when the left track is 255.
    right.track = row + 1 < static_cast<long>(m_rowList.size()) ? m_rowList[row + 1].number : left.track + 1;
    // A stereo file's right channel needs a track after the last one: the
    // drop is refused before anything is read.
    if (right.track >= AudioMaxTracks)
        for (const std::string& path : paths)
            if (IsWaveFileName(path.c_str()) && IsStereoFile(path))
            {
                ErrorBoxId(IDS_AV_NO_TRACK_FOR_RIGHT);
                return;
            }
    // Ports are read before any track is created or changed; the last step relies on these earlier
    // values.
    left.port = PortOf(left.track);
    right.port = PortOf(right.track);

    CNestedAudAdvise* nested = GetNestedAudAdvise();
    // From here to the end of the loop, failures leave by break and not by return, so that End and
    // InstallSingleAudAdvise still run.
    nested->Begin(static_cast<long>(paths.size()));
    AudSetProgressAdvise(nested);
    bool failed = false;
    long position = s;
    for (const std::string& path : paths)
    {
        if (!IsWaveFileName(path.c_str()))
        {
            ErrorBoxId(IDS_AV_NOT_A_WAVE);
            failed = true;
            break;
        }
        // Two clips are made for each file because the import fills one per channel; the second is
        // discarded below if it has no length.
        CAudEvent* first = CAudEvent::Create();
        CAudEvent* second = CAudEvent::Create();
        if (!first || !second)
        {
            CAudEvent::Destroy(first);
            CAudEvent::Destroy(second);
            ErrorBoxId(IDS_OUT_OF_MEMORY);
            failed = true;
            break;
        }
        if (!first->ImportRiffWave(path.c_str(), second, 0, 0))
        {
            CAudEvent::Destroy(first);
            CAudEvent::Destroy(second);
            ErrorBoxId(IDS_WAVE_IMPORT_FAILED);
            failed = true;
            break;
        }
        const std::string name = ClipName(path);
        // Read before the clips are handed over, since an empty one is destroyed in the loop
        // below.
        const long duration = first->GetDuration();
        for (auto side : {std::make_pair(&left, first), std::make_pair(&right, second)})
        {
            if (side.second->GetDuration() > 0)
            {
                side.second->SetDescription(name.c_str());
                // From here the side owns the clip. Left and right share one position, which keeps
                // the channels aligned.
                side.first->clips.push_back({side.second, position});
            }
            else
                CAudEvent::Destroy(side.second);
        }
        // The first clip's length moves the next file on: dropped at 44100, files of 88200 and
        // 22050 samples start at 44100 and 132300.
        position += duration;
    }
    nested->End();
    InstallSingleAudAdvise();
    // A failure while files are read leaves the song as it was.
    if (failed)
        return;

    const CTempoMap* tempos = CurrentSeq->GetTempoMap();
    // The drop point alone picks the stream on each track; later clips go to that same stream.
    const long tick = tempos->Sample2Tick(s, m_sampleRate);
    for (DropSide* side : {&left, &right})
    {
        if (side->clips.empty())
            continue;
        bool created = false;
        // Nothing is rolled back from here on: a return keeps the clips already inserted, each
        // with its own undo step.
        if (!EnsureTrack(side->track, true, &created))
            return;
        CTrack* track = LookupTrack(side->track, CurrentSeq);
        CStream* stream = track ? track->FindStreamNearTime(tick) : nullptr;
        if (!stream)
        {
            ErrorBoxId(IDS_OUT_OF_MEMORY);
            return;
        }
        for (DroppedClip& c : side->clips)
        {
            CAudEvent* clone = c.clip->CreateClone();
            if (!clone)
            {
                ErrorBoxId(IDS_OUT_OF_MEMORY);
                return;
            }
            CEvent event(clone);
            // The start must be set first, because the insert index is looked up from the event's
            // time.
            event.SetStartSample(CurrentSeq, c.start);
            if (!CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(event.GetTime()), event, nullptr))
            {
                ErrorBoxId(IDS_OUT_OF_MEMORY);
                return;
            }
        }
    }
    // One file with a right channel is enough to pan the two tracks apart, even if the others are
    // mono. A purely mono drop leaves the pan alone.
    const bool stereo = !right.clips.empty();
    const int audioPort = CTheOutPorts::ConvertAudioChannelToPortNumber(0);
    for (DropSide* side : {&left, &right})
    {
        // A side that got no clips, or whose track had a negative port before the drop, keeps its
        // port and pan.
        if (side->clips.empty() || side->port < 0)
            continue;
        if (CTrack* track = LookupTrack(side->track, CurrentSeq))
        {
            track->SetPort(audioPort);
            if (stereo)
                track->SetPan(side == &left ? 0 : 127);
            UpdateAllViews(nullptr, HINT_TRACK_PROPS, side->track);
        }
    }
    // Only the internal clock is replaced; another source stays. The title is refreshed just when
    // the change counter leaves zero.
    if (CurrentSeq->GetClockSource() == CSeq::ClockInternal)
    {
        CurrentSeq->SetClockSource(CSeq::ClockAudio);
        if (ChangeCounter++ == 0)
            UpdateFrameTitle();
    }
}
