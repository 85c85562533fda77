// CSmfFileReader: the patch, volume and pan that set a track up. Once every
// chunk is read, a track with a channel takes as its properties the values
// that its chunk sets on that channel before the music starts (at time 0 or
// up to the file's first note, ahead of the chunk's first note and stored
// system-exclusive data): the last of each kind, which the track list then
// shows. Those set-up events leave the stream, since the writer sends the
// properties in their place. Values on other channels, and those of tracks
// without a channel, stay events at their times, so nothing is lost where a
// track cannot carry them.
//
// A song plays every track's properties before any event. So a set-up
// event only becomes a property where playing it first changes no note:
// the events of its kind on its channel, in the file's order (by time, then
// chunk), are taken from the first on for as long as each is such a set-up
// event and no note of the channel has sounded; and the last one taken must
// belong to the last of the tracks taken from, since the properties play in
// track order. The rest stay events and play after the properties, where
// the file plays them.
#include "seqeng/files/smf/SmfFileReader.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
enum SetupKind
{
    SetupPatch,
    SetupVolume,
    SetupPan,
    SetupKinds
};

// The kind of value an event sets; bank selects count with the patch.
int SetupKindOf(const CEvent& event)
{
    if (event.GetType() == CEvent::Patch)
        return SetupPatch;
    if (event.GetType() != CEvent::Control)
        return SetupKinds;
    switch (event.GetCtrlNum())
    {
    case 0:
    case 32:
        return SetupPatch;
    case 7:
        return SetupVolume;
    case 10:
        return SetupPan;
    default:
        return SetupKinds;
    }
}

bool EndsSetup(CEvent::Type type)
{
    return type == CEvent::Note || type == CEvent::SysxData || type == CEvent::SysxBank;
}

// One event of a channel that a set-up value depends on: a note, or an
// event setting a kind of value, in the file's order.
struct SetupVisit
{
    long time;
    int track;   // the track's place in ascending track number
    int stream;  // the stream's place in the track
    int index;   // the event's place in the stream
    int kind;    // SetupKinds for a note
    bool setup;  // a set-up event of the track's own channel
};

bool InFileOrder(const SetupVisit& a, const SetupVisit& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    if (a.track != b.track)
        return a.track < b.track;
    if (a.stream != b.stream)
        return a.stream < b.stream;
    return a.index < b.index;
}
}

void CSmfFileReader::takeSetupValues()
{
    const long musicStart = m_ullFirstNote == UINT64_MAX ? LONG_MAX : songTime(m_ullFirstNote);
    const bool laterSetup = m_options.generalMidiSmfs != 0;
    auto beforeMusic = [&](long time) { return time == 0 || (laterSetup && time <= musicStart); };
    CIntToTrackPtrDict* tracks = m_pSeq->GetTracks();

    std::vector<SetupVisit> visits[16];
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        const int trackChan = track->GetChan() >= 0 && track->GetChan() <= 15 ? track->GetChan() : -1;
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            bool setupPart = true;
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long time;
                const CEvent& event = stream->GetRefAt(i, &time);
                if (EndsSetup(event.GetType()) || !beforeMusic(time))
                    setupPart = false;
                const bool note = event.GetType() == CEvent::Note;
                const int kind = SetupKindOf(event);
                if ((!note && kind == SetupKinds) || !event.HasMidiChan())
                    continue;
                const int chan = trackChan >= 0 ? trackChan : event.GetMidiChan();
                const bool setup = setupPart && trackChan >= 0 && !note
                                   && (event.GetType() == CEvent::Patch || kind != SetupPatch);
                visits[chan].push_back({time, t, s, i, note ? static_cast<int>(SetupKinds) : kind, setup});
            }
        }
    }

    // What each track takes: per kind, the last value and the events that
    // leave its streams.
    struct Taken
    {
        bool given[SetupKinds];
        CEvent value[SetupKinds];
        std::vector<std::pair<int, int>> leaving; // (stream, index)
    };
    std::vector<Taken> taken(static_cast<size_t>(tracks->GetCount()));
    for (Taken& entry : taken)
        std::fill(entry.given, entry.given + SetupKinds, false);

    for (int chan = 0; chan < 16; ++chan)
    {
        std::sort(visits[chan].begin(), visits[chan].end(), InFileOrder);
        for (int kind = 0; kind < SetupKinds; ++kind)
        {
            std::vector<const SetupVisit*> run;
            for (const SetupVisit& visit : visits[chan])
            {
                if (visit.kind == SetupKinds)
                    break; // a note of the channel has sounded
                if (visit.kind != kind)
                    continue;
                if (!visit.setup)
                    break;
                run.push_back(&visit);
            }
            // The value left in force must be the last track's.
            while (!run.empty())
            {
                int lastTrack = 0;
                for (const SetupVisit* visit : run)
                    lastTrack = std::max(lastTrack, visit->track);
                if (run.back()->track == lastTrack)
                    break;
                run.pop_back();
            }
            for (const SetupVisit* visit : run)
            {
                Taken& entry = taken[static_cast<size_t>(visit->track)];
                const CEvent& event =
                    tracks->GetAt(visit->track)->GetStreams()->GetAt(visit->stream)->GetRefAt(visit->index, nullptr);
                // A program change without bank selects keeps the bank the
                // device already holds.
                const bool keepsBank = kind == SetupPatch && entry.given[kind] && event.GetBank() == -1;
                const CEvent before = entry.value[kind];
                entry.value[kind] = event;
                if (keepsBank)
                {
                    entry.value[kind].SetBank(before.GetBank());
                    entry.value[kind].SetBankSelectMethod(before.GetBankSelectMethod());
                }
                entry.given[kind] = true;
                entry.leaving.push_back({visit->stream, visit->index});
            }
        }
    }

    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        Taken& entry = taken[static_cast<size_t>(t)];
        CTrack* track = tracks->GetAt(t);
        if (entry.given[SetupPatch] && track->GetPatch() == -1)
        {
            const CEvent& patch = entry.value[SetupPatch];
            track->SetBankSelectMethod(patch.GetBankSelectMethod());
            track->SetBank(patch.GetBank());
            track->SetPatch(patch.GetPatch());
        }
        if (entry.given[SetupVolume] && track->GetVolume() == -1)
            track->SetVolume(entry.value[SetupVolume].GetCtrlVal());
        if (entry.given[SetupPan] && track->GetPan() == -1)
            track->SetPan(entry.value[SetupPan].GetCtrlVal());
        // Last index first, so that the others keep their places.
        std::sort(entry.leaving.begin(), entry.leaving.end());
        for (size_t i = entry.leaving.size(); i-- > 0;)
            track->GetStreams()->GetAt(entry.leaving[i].first)->RemoveAt(entry.leaving[i].second);
    }
}
