// CSmfFileReader: the patch, volume and pan that set a track up. Once every
// chunk is read, a track with a channel takes as its properties the values
// that its chunk sets on that channel before the music starts (at time 0 or
// before the file's first note, ahead of the chunk's first note and stored
// system-exclusive data), and it takes the value in force when the music
// starts, whichever chunk gave it last. Values on other channels, and those
// of tracks without a channel, stay events at their times, so nothing is
// lost where a track cannot carry them. A patch that becomes the property
// leaves the stream (the writer sends the property in its place); volume and
// pan events stay beside their properties.
#include "seqeng/files/smf/SmfFileReader.h"

#include <climits>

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

    // Every value is found before any patch change leaves its stream, so
    // that each track sees the others as the file gave them.
    struct Taken
    {
        CTrack* track;
        bool given[SetupKinds];
        InForce value[SetupKinds];
        std::vector<int> patches; // indexes of the track's set-up patch changes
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
            entry.given[kind] = true;
            if (kind == SetupPatch)
                entry.patches.push_back(i);
        }
        for (int kind = 0; kind < SetupKinds; ++kind)
        {
            if (!entry.given[kind])
                continue;
            // Each channel's values are looked for once, however many
            // tracks share the channel.
            if (!known[chan][kind])
            {
                inForceOn[chan][kind] = inForce(chan, kind);
                known[chan][kind] = true;
            }
            entry.value[kind] = inForceOn[chan][kind];
        }
        if (entry.given[SetupPatch] || entry.given[SetupVolume] || entry.given[SetupPan])
            taken.push_back(entry);
    }

    for (const Taken& entry : taken)
    {
        CTrack* track = entry.track;
        if (entry.given[SetupPatch] && track->GetPatch() == -1)
        {
            const CEvent& patch = entry.value[SetupPatch].event;
            track->SetBankSelectMethod(patch.GetBankSelectMethod());
            track->SetBank(patch.GetBank());
            track->SetPatch(patch.GetPatch());
            CStream* stream = track->GetStreams()->GetAt(0);
            for (size_t p = entry.patches.size(); p-- > 0;)
                stream->RemoveAt(entry.patches[p]);
            if (stream->GetLength() == 0 && m_nFormat != 2)
                track->SetIsMute(1);
        }
        if (entry.given[SetupVolume] && track->GetVolume() == -1)
            track->SetVolume(entry.value[SetupVolume].event.GetCtrlVal());
        if (entry.given[SetupPan] && track->GetPan() == -1)
            track->SetPan(entry.value[SetupPan].event.GetCtrlVal());
    }
}
