// CSmfFileReader: the patch, volume and pan that set a track up. Once every
// chunk is read, a track with a channel takes as its properties the values
// that its chunk sets on that channel before the music starts (at time 0 or
// before the file's first note, ahead of the chunk's first note and stored
// system-exclusive data): the last of each kind, which the track list then
// shows. Those set-up events leave the stream, since the writer sends the
// properties in their place. Values on other channels, and those of tracks
// without a channel, stay events at their times, so nothing is lost where a
// track cannot carry them.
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

int KindOf(const CEvent& event)
{
    if (event.GetType() == CEvent::Patch)
        return SetupPatch;
    if (event.GetType() == CEvent::Control && event.GetCtrlNum() == 7)
        return SetupVolume;
    if (event.GetType() == CEvent::Control && event.GetCtrlNum() == 10)
        return SetupPan;
    return SetupKinds;
}

bool EndsSetup(CEvent::Type type)
{
    return type == CEvent::Note || type == CEvent::SysxData || type == CEvent::SysxBank;
}

struct InForce
{
    bool found;
    CEvent event;
};
}

void CSmfFileReader::takeSetupValues()
{
    const long musicStart = m_ullFirstNote == UINT64_MAX ? LONG_MAX : songTime(m_ullFirstNote);
    const bool laterSetup = m_options.generalMidiSmfs != 0;
    auto beforeMusic = [&](long time) { return time == 0 || (laterSetup && time < musicStart); };
    CIntToTrackPtrDict* tracks = m_pSeq->GetTracks();

    // The value of a kind in force on a channel when the music starts: the
    // last before it in time, the later track at one time.
    auto inForce = [&](int chan, int kind) {
        InForce value = {false, CEvent()};
        long valueTime = -1;
        for (int t = 0; t < tracks->GetCount(); ++t)
        {
            const CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
            for (int s = 0; s < streams->GetCount(); ++s)
            {
                const CStream* stream = streams->GetAt(s);
                for (int i = 0; i < stream->GetLength(); ++i)
                {
                    long time;
                    const CEvent& event = stream->GetRefAt(i, &time);
                    if (!beforeMusic(time))
                        break;
                    if (KindOf(event) != kind || event.GetMidiChan() != chan || time < valueTime)
                        continue;
                    // A program change without bank selects keeps the bank
                    // the device already holds.
                    const bool keepsBank = kind == SetupPatch && value.found && event.GetBank() == -1;
                    const CEvent before = value.event;
                    value = {true, event};
                    valueTime = time;
                    if (keepsBank)
                    {
                        value.event.SetBank(before.GetBank());
                        value.event.SetBankSelectMethod(before.GetBankSelectMethod());
                    }
                }
            }
        }
        return value;
    };

    // Every value is found before any event leaves its stream, so that each
    // track sees the others as the file gave them.
    struct Taken
    {
        CTrack* track;
        bool given[SetupKinds];
        InForce own[SetupKinds];          // the last value the track's chunk sets
        std::vector<int> events[SetupKinds]; // indexes of its set-up events
    };
    std::vector<Taken> taken;
    InForce inForceOn[16][SetupKinds];
    bool known[16][SetupKinds] = {};
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CTrack* track = tracks->GetAt(t);
        const int chan = track->GetChan();
        if (chan < 0 || chan > 15 || track->GetStreams()->GetCount() == 0)
            continue;
        const CStream* stream = track->GetStreams()->GetAt(0);
        Taken entry = {track, {false, false, false}, {}, {}};
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            const CEvent& event = stream->GetRefAt(i, &time);
            if (EndsSetup(event.GetType()) || !beforeMusic(time))
                break;
            const int kind = KindOf(event);
            if (kind == SetupKinds || event.GetMidiChan() != chan)
                continue;
            // A program change without bank selects keeps the bank the
            // device already holds.
            const bool keepsBank = kind == SetupPatch && entry.given[kind] && event.GetBank() == -1;
            const CEvent before = entry.own[kind].event;
            entry.own[kind] = {true, event};
            if (keepsBank)
            {
                entry.own[kind].event.SetBank(before.GetBank());
                entry.own[kind].event.SetBankSelectMethod(before.GetBankSelectMethod());
            }
            entry.given[kind] = true;
            entry.events[kind].push_back(i);
        }
        for (int kind = 0; kind < SetupKinds; ++kind)
        {
            if (!entry.given[kind] || known[chan][kind])
                continue;
            // Each channel's values are looked for once, however many
            // tracks share the channel.
            inForceOn[chan][kind] = inForce(chan, kind);
            known[chan][kind] = true;
        }
        if (entry.given[SetupPatch] || entry.given[SetupVolume] || entry.given[SetupPan])
            taken.push_back(entry);
    }

    // Each track shows the value its own chunk sets, and its set-up events
    // leave the stream: the writer sends the properties in their place, so
    // a file saved and read again neither gains nor loses an event. The
    // song sends its tracks' properties in track order; where the value the
    // last of them leaves on a channel is not the one in force in the file
    // (tracks of one channel that set it at different times), each track
    // keeps its last set-up event of that kind, which then plays at its time
    // after every property, as in the file.
    auto same = [](int kind, const CEvent& a, const CEvent& b) {
        if (kind == SetupPatch)
            return a.GetPatch() == b.GetPatch() && a.GetBank() == b.GetBank()
                   && (a.GetBank() == -1 || a.GetBankSelectMethod() == b.GetBankSelectMethod());
        return a.GetCtrlVal() == b.GetCtrlVal();
    };
    const Taken* lastOn[16][SetupKinds] = {};
    for (const Taken& entry : taken)
        for (int kind = 0; kind < SetupKinds; ++kind)
            if (entry.given[kind])
                lastOn[entry.track->GetChan()][kind] = &entry;
    for (const Taken& entry : taken)
    {
        CTrack* track = entry.track;
        const int chan = track->GetChan();
        std::vector<int> leaving;
        for (int kind = 0; kind < SetupKinds; ++kind)
        {
            if (!entry.given[kind])
                continue;
            const bool unset = kind == SetupPatch    ? track->GetPatch() == -1
                               : kind == SetupVolume ? track->GetVolume() == -1
                                                     : track->GetPan() == -1;
            if (!unset)
                continue;
            const CEvent& own = entry.own[kind].event;
            if (kind == SetupPatch)
            {
                track->SetBankSelectMethod(own.GetBankSelectMethod());
                track->SetBank(own.GetBank());
                track->SetPatch(own.GetPatch());
            }
            else if (kind == SetupVolume)
                track->SetVolume(own.GetCtrlVal());
            else
                track->SetPan(own.GetCtrlVal());
            const bool keepLast = !same(kind, lastOn[chan][kind]->own[kind].event, inForceOn[chan][kind].event);
            const std::vector<int>& events = entry.events[kind];
            leaving.insert(leaving.end(), events.begin(), keepLast ? events.end() - 1 : events.end());
        }
        std::sort(leaving.begin(), leaving.end());
        CStream* stream = track->GetStreams()->GetAt(0);
        for (size_t i = leaving.size(); i-- > 0;)
            stream->RemoveAt(leaving[i]);
    }
}
