#include "src32/wnx/effects/command/PlugInStereoRun.h"

#include <strmif.h>

#include <algorithm>
#include <utility>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/edit/audio/MissingClipAudio.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/selection/Selection.h"

namespace {

// Pans of the new tracks: the first output channel right, the second left.
const int kPanLeft = 0;
const int kPanRight = 127;
// Temporary numbers stay above 255 for this many source tracks.
const int kMaxSourceTracks = 128;

CTrack* TrackAt(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}

bool IsAudioClip(const CEvent& event)
{
    return event.GetType() == CEvent::Wave && event.GetAudEvent();
}

} // namespace

bool CanInsertStereoPairs(const std::vector<int>& occupied, const std::vector<int>& sources)
{
    if (static_cast<int>(sources.size()) > kMaxSourceTracks)
        return false;
    // Every track moves up by two for each source below it; a source's new
    // pair follows its own new number.
    auto newNumber = [&](int number) {
        int moved = number;
        for (int source : sources)
            if (source < number)
                moved += 2;
        return moved;
    };
    for (int number : occupied)
        if (newNumber(number) > 255)
            return false;
    for (int source : sources)
        if (newNumber(source) + 2 > 255)
            return false;
    return true;
}

CPlugInStereoRun::CPlugInStereoRun(CCommand& command, IUnknown* filter, const PlugInStereoSettings& settings)
    : m_command(command), m_filter(filter), m_settings(settings)
{
}

CPlugInStereoRun::~CPlugInStereoRun()
{
    freeTracks();
}

void CPlugInStereoRun::freeTracks()
{
    // The sources hold the song's clips; the outputs hold processed clips
    // that no event took.
    for (int i = 0; i < m_sources.GetCount(); ++i)
        if (CAudTrack* track = m_sources.GetAt(i))
        {
            track->RemoveAll();
            delete track;
        }
    for (int i = 0; i < m_outputs.GetCount(); ++i)
        if (CAudTrack* track = m_outputs.GetAt(i))
        {
            track->DestroyAndRemoveAll();
            delete track;
        }
    m_sources.RemoveAll();
    m_outputs.RemoveAll();
}

bool CPlugInStereoRun::Run(CSelection* mirror, std::vector<int>* newTrackNumbers)
{
    newTrackNumbers->clear();
    m_newTracks.clear();
    m_phase = 0;
    if (RefuseMissingClipAudio(mirror, m_settings.fromSample, m_settings.thruSample))
        return false;
    if (!mirror->ForEachTrack(this))
        return false;
    if (!mirror->ForEachStream(this, 0) || !mirror->ForEachEvent(this, 0))
        return false;

    // Only tracks with gathered audio are processed: in stereo-tracks mode
    // each gets its pair of outputs, keyed by temporary number, in the
    // order of the track walk (highest track first), so that ascending keys
    // follow ascending source numbers as the engine pairs them.
    std::vector<std::pair<int, CAudTrack*>> used;
    for (int i = m_sources.GetCount() - 1; i >= 0; --i)
    {
        int number = 0;
        CAudTrack* track = nullptr;
        m_sources.GetAt(i, &number, &track);
        if (track && track->GetLength() > 0)
            used.emplace_back(number, track);
        else
        {
            delete track;
            m_sources.Remove(number);
        }
    }
    if (used.empty())
        return true;
    if (!fits(used))
    {
        m_refused = true;
        return false;
    }
    if (m_settings.mode == PlugInMixStereoTracks)
    {
        CTrack* source = nullptr;
        for (auto& [number, track] : used)
        {
            source = TrackAt(mirror->GetSeq(), number);
            const std::string name = source && source->GetName() ? source->GetName() : "";
            for (int pair = 1; pair <= 2; ++pair)
            {
                const int position = static_cast<int>(m_newTracks.size());
                CAudTrack* output = new CAudTrack;
                if (!output || !m_outputs.Add(TemporaryTrackNumber(position), output))
                {
                    delete output;
                    return false;
                }
                m_newTracks.push_back({number + pair, number, name});
            }
        }
    }
    else
    {
        for (int pair = 0; pair < 2; ++pair)
        {
            CAudTrack* output = new CAudTrack;
            if (!output || !m_outputs.Add(m_settings.returnTrack + pair, output))
            {
                delete output;
                return false;
            }
        }
    }

    {
        CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(m_filter)));
        if (run.Apply(&m_sources, &m_outputs, m_settings.fromSample, m_settings.thruSample,
                      m_settings.mode == PlugInMixSubmix ? AMFilterMixToStereo : AMFilterTrackToStereo) != 1)
            return false;
    }
    if (!writeOutputs(mirror->GetSeq()))
        return false;
    for (const NewTrack& made : m_newTracks)
        newTrackNumbers->push_back(made.finalNumber);

    if (!m_settings.keepOriginal)
    {
        m_phase = 1;
        if (!mirror->ForEachEvent(this, 0) || !mirror->ForEachStream(this, 0))
            return false;
    }
    return true;
}

// Whether the new tracks fit in the track numbers; asked before any track
// is made.
bool CPlugInStereoRun::fits(const std::vector<std::pair<int, CAudTrack*>>& used) const
{
    if (m_settings.mode == PlugInMixSubmix)
        return m_settings.returnTrack >= 0 && m_settings.returnTrack + 1 <= 255;
    std::vector<int> occupied, sources;
    CSeq* live = m_command.GetSnapshot() ? m_command.GetSnapshot()->GetLiveSeq() : nullptr;
    if (live)
        for (int i = 0; i < live->GetTracks()->GetCount(); ++i)
            occupied.push_back(live->GetTracks()->GetAt(i)->GetTrackNumber());
    for (const auto& entry : used)
        sources.push_back(entry.first);
    return CanInsertStereoPairs(occupied, sources);
}

bool CPlugInStereoRun::writeOutputs(CSeq* song)
{
    for (int i = 0; i < m_outputs.GetCount(); ++i)
    {
        int key = 0;
        CAudTrack* output = nullptr;
        m_outputs.GetAt(i, &key, &output);
        if (!writeOutput(song, key, output, i))
            return false;
    }
    return true;
}

// Output entry (key, in ascending key order) into its track of song.
bool CPlugInStereoRun::writeOutput(CSeq* song, int key, CAudTrack* output, int entry)
{
    CSeq* times = m_command.GetSnapshot() ? m_command.GetSnapshot()->GetLiveSeq() : song;
    const bool stereoTracks = m_settings.mode == PlugInMixStereoTracks;
    // Each new track belongs to the source that made its temporary number.
    const NewTrack* made = nullptr;
    if (stereoTracks)
    {
        const int position = 512 - key;
        if (position < 0 || position >= static_cast<int>(m_newTracks.size()))
            return false;
        made = &m_newTracks[static_cast<size_t>(position)];
    }

    // The processed clips leave the output track as they become events.
    std::vector<std::pair<long, CAudEvent*>> clips;
    for (int j = 0; j < output->GetLength(); ++j)
    {
        long time = 0;
        CAudEvent* clip = nullptr;
        if (output->GetAt(j, &time, &clip) && clip)
            clips.emplace_back(time, clip);
    }
    output->RemoveAll();
    auto destroyFrom = [&](size_t first) {
        for (size_t j = first; j < clips.size(); ++j)
            CAudEvent::Destroy(clips[j].second);
    };

    CTrack* track = TrackAt(song, key);
    const bool created = track == nullptr;
    if (created)
    {
        track = CTrack::Create(song, key);
        if (!track)
        {
            destroyFrom(0);
            return false;
        }
        m_command.AddCreatedTrack(track);
        std::string name;
        if (made && !made->sourceName.empty())
            name = made->sourceName + " + ";
        track->SetName((name + m_settings.commandName).c_str());
        track->SetPort(CTheOutPorts::ConvertAudioChannelToPortNumber(0));
        track->SetVolume(127);
        const bool even = entry % 2 == 0;
        track->SetPan(stereoTracks ? (even ? kPanRight : kPanLeft) : (even ? kPanLeft : kPanRight));
    }

    // In stereo-tracks mode the j-th processed clip comes from the j-th
    // source clip that reaches into the range (the engine skips the rest).
    std::vector<CAudEvent*> sourceClips;
    if (stereoTracks)
    {
        CAudTrack* source = nullptr;
        if (!m_sources.Lookup(made->sourceTrack, &source) || !source)
        {
            destroyFrom(0);
            return false;
        }
        for (int j = 0; j < source->GetLength(); ++j)
        {
            long time = 0;
            CAudEvent* clip = nullptr;
            if (!source->GetAt(j, &time, &clip) || !clip)
                continue;
            const long a = std::max(time, m_settings.fromSample);
            const long b = std::min(time + clip->GetDuration(), m_settings.thruSample);
            if (a < b)
                sourceClips.push_back(clip);
        }
    }

    std::vector<CStream*> filled;
    CStream* lastSource = nullptr;
    CStream* target = nullptr;
    for (size_t j = 0; j < clips.size(); ++j)
    {
        if (stereoTracks)
        {
            CStream* from = nullptr;
            if (j >= sourceClips.size() || !m_clipStreams.Lookup(sourceClips[j], &from) || !from)
            {
                destroyFrom(j);
                return false;
            }
            if (from != lastSource)
            {
                // The source clip's other events come along; its audio does not.
                target = from->CreateCopy(track, CStream::CopyEventsCopy, CStream::CopyPropsAll);
                if (target)
                    for (int e = target->GetLength() - 1; e >= 0; --e)
                        if (IsAudioClip(target->GetRefAt(e, nullptr)))
                            target->RemoveAt(e);
                lastSource = from;
            }
        }
        else
            target = CStream::Create(track, 1, CStream::RecordInTrack);
        if (!target)
        {
            destroyFrom(j);
            return false;
        }
        if (std::find(filled.begin(), filled.end(), target) == filled.end())
        {
            filled.push_back(target);
            if (!created)
                m_command.AddCreatedStream(target);
        }
        CAudEvent* clip = clips[j].second;
        CEvent event(clip);
        event.SetStartSample(times, clips[j].first - clip->GetHotSpot());
        if (!target->Append(event))
        {
            destroyFrom(j + 1);
            return false;
        }
    }
    // A clip starts at its first event.
    for (CStream* stream : filled)
        stream->TemporalSort();
    return true;
}

int CPlugInStereoRun::Visit(CSelection*, CTrack* track)
{
    if (!track->IsAudioTrack())
        return VisitNext;
    const int number = track->GetTrackNumber();
    CAudTrack* source = new CAudTrack;
    if (!source)
        return VisitStop;
    if (track->GetVolume() != -1)
        source->SetVolume(track->GetVolume());
    source->SetPan(track->GetPan());
    source->SetVelPlus(track->GetVelPlus());
    source->SetOutputChannel(CTheOutPorts::GetAudioOutChan(track->GetPort()));
    if (!m_sources.Add(number, source))
    {
        delete source;
        return VisitStop;
    }
    return VisitNext;
}

int CPlugInStereoRun::Visit(CSelection*, CStream* stream)
{
    if (m_phase == 0)
    {
        // Linked copies keep their audio when the range is cut out of this one.
        if (!m_settings.keepOriginal)
            OwnStreamEvents(stream);
        return VisitNext;
    }
    if (stream->GetLength() > 0)
        return VisitNext;
    m_command.ForgetShadowStream(stream);
    CStream::Destroy(stream);
    return VisitRemoved;
}

int CPlugInStereoRun::Visit(CSelection*, CStream* stream, int index)
{
    if (!IsAudioClip(stream->GetRefAt(index, nullptr)))
        return stream->GetAudEventCount() == 0 ? VisitSkipStream : VisitNext;
    return m_phase == 0 ? gather(stream, index) : cut(stream, index);
}

int CPlugInStereoRun::gather(CStream* stream, int index)
{
    CAudTrack* source = nullptr;
    const int number = stream->GetParentTrack() ? stream->GetParentTrack()->GetTrackNumber() : -1;
    if (!m_sources.Lookup(number, &source) || !source)
        return VisitNext; // not an audio track of the selection
    long start = 0;
    CAudEvent* clip = stream->GetRefAtSamples(index, &start, nullptr).GetAudEvent();
    // The track places a clip by its time, the start plus the hot spot.
    if (!source->Add(start + clip->GetHotSpot(), clip))
        return VisitStop;
    if (m_settings.mode == PlugInMixStereoTracks && !m_clipStreams.Add(clip, stream))
        return VisitStop;
    return VisitNext;
}

// Takes the processed range out of the event: the parts before From and
// after Thru stay as events of their own.
int CPlugInStereoRun::cut(CStream* stream, int index)
{
    if (!m_sources.Lookup(stream->GetParentTrack() ? stream->GetParentTrack()->GetTrackNumber() : -1, nullptr))
        return VisitNext;
    // Parts that earlier splits left outside the range stay.
    long start = 0, end = 0;
    stream->GetRefAtSamples(index, &start, &end);
    if (end <= m_settings.fromSample || start >= m_settings.thruSample)
        return VisitNext;
    int part = index;
    const int atFrom = SplitAudioEventAt(stream, index, m_settings.fromSample);
    if (atFrom == AudioSplitRefused)
        return VisitStop;
    if (atFrom == AudioSplitDone)
        part = stream->GetLength() - 1;
    const int atThru = SplitAudioEventAt(stream, part, m_settings.thruSample);
    if (atThru == AudioSplitRefused)
        return VisitStop;
    stream->RemoveAt(part);
    return part == index ? VisitRemoved : VisitNext;
}
