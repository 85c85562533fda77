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

#include "seqeng/model/instruments/Instrument.h"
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

// The halves of the bank a patch event selects: controller 0's value and
// controller 32's, as the event sends them, -1 for a half it leaves alone.
void SelectedBankHalves(const CEvent& patch, int* msb, int* lsb)
{
    *msb = -1;
    *lsb = -1;
    CEvent sent[3];
    const unsigned count = CInstrument::SeparateBankAndPatch(patch, sent);
    for (unsigned i = 0; i < count; ++i)
    {
        if (sent[i].GetType() == CEvent::Control)
            *(sent[i].GetCtrlNum() == 0 ? msb : lsb) = sent[i].GetCtrlVal();
    }
}

// The patch as a device plays it after before: the half of the bank that
// the patch does not select stays as before left it, and a patch change
// without bank selects keeps the whole bank.
CEvent PatchAfter(const CEvent& before, const CEvent& patch)
{
    CEvent held(patch);
    if (patch.GetBank() == -1)
    {
        held.SetBank(before.GetBank());
        held.SetBankSelectMethod(before.GetBankSelectMethod());
        return held;
    }
    int msbBefore, lsbBefore, msb, lsb;
    SelectedBankHalves(before, &msbBefore, &lsbBefore);
    SelectedBankHalves(patch, &msb, &lsb);
    if (msb < 0)
        msb = msbBefore;
    if (lsb < 0)
        lsb = lsbBefore;
    if (msb >= 0 && lsb >= 0)
    {
        held.SetBank(msb * 128 + lsb);
        held.SetBankSelectMethod(CInstrument::BankSelNormal);
    }
    return held;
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

const CEvent& EventAt(CIntToTrackPtrDict* tracks, const SetupVisit& visit)
{
    return tracks->GetAt(visit.track)->GetStreams()->GetAt(visit.stream)->GetRefAt(visit.index, nullptr);
}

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
                // Nothing after the start of the music is set-up, and it
                // comes after every event that is, so the scan ends there.
                if (!beforeMusic(time))
                    break;
                if (EndsSetup(event.GetType()))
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
            // The tracks whose patches taken so far selected a bank by its
            // controllers: a device keeps those values, also past a patch
            // change that selects its bank by a patch number of 100 or
            // more, and one property cannot hold both.
            std::vector<bool> bankSelected(static_cast<size_t>(tracks->GetCount()), false);
            for (const SetupVisit& visit : visits[chan])
            {
                if (visit.kind == SetupKinds)
                    break; // a note of the channel has sounded
                if (visit.kind != kind)
                    continue;
                if (!visit.setup)
                    break;
                if (kind == SetupPatch)
                {
                    const CEvent& patch = EventAt(tracks, visit);
                    const bool byPatchNumber = patch.GetBank() != -1
                                               && patch.GetBankSelectMethod() == CInstrument::BankSelPatch100;
                    if (byPatchNumber && bankSelected[static_cast<size_t>(visit.track)])
                        break;
                    if (patch.GetBank() != -1 && !byPatchNumber)
                        bankSelected[static_cast<size_t>(visit.track)] = true;
                }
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
                const CEvent& event = EventAt(tracks, *visit);
                entry.value[kind] =
                    kind == SetupPatch && entry.given[kind] ? PatchAfter(entry.value[kind], event) : event;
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
