// PlanSetupMeasure: a song that resets its devices through a bank gets whole
// measures in front of its music, so the reset and each track's bank, patch,
// volume and pan take effect before the first note.
#include "seqeng/files/smf/SmfWriterScratch.h"

#include <algorithm>
#include <climits>

#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
// The beats the set-up part gets at least.
const int SetupBeats = 4;

// Calls visit(track, event, time) for the events of every track in
// ascending track number, stream by stream, each stream in order, time
// counting the track's offset; a visit that returns false ends its stream.
template <class Visit>
void ForEachTrackEvent(const CIntToTrackPtrDict* tracks, Visit visit)
{
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        const CTrack* track = tracks->GetAt(t);
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                long time;
                const CEvent& event = stream->GetRefAt(i, &time);
                if (!visit(track, event, time + track->GetTimePlus()))
                    break;
            }
        }
    }
}
}

SmfSetupPlan PlanSetupMeasure(CSeq* song)
{
    SmfSetupPlan plan = {false, 0, 0, LONG_MAX, {}};
    std::fill(plan.firstMusicTrack, plan.firstMusicTrack + 16, INT_MAX);
    if (!GetSmfOptions().generalMidiSmfs)
        return plan;
    CIntToSysxBankPtrDict* banks = song->GetSysxBanks();
    bool anyReset = false;
    bool wanted = false;
    for (int i = 0; i < banks->GetCount(); ++i)
    {
        CSysxBank* bank = banks->GetAt(i);
        if (!IdentifyResetMessage(bank, 0))
            continue;
        anyReset = true;
        if (bank->GetIsAutoSend())
            wanted = true;
    }
    if (!anyReset)
        return plan;

    long earliest = LONG_MAX;
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    ForEachTrackEvent(tracks, [&](const CTrack*, const CEvent& event, long time) {
        if (StartsMusic(event.GetType()))
        {
            if (time >= earliest)
                return true;
            earliest = time;
            return false;
        }
        CSysxBank* bank = nullptr;
        if (event.GetType() == CEvent::SysxBank && time == 0 && banks->Lookup(event.GetSysxBank(), &bank) &&
            IdentifyResetMessage(bank, 0))
            wanted = true;
        return true;
    });
    if (!wanted)
        return plan;
    plan.wanted = true;
    plan.firstMusic = earliest;
    if (earliest == LONG_MAX)
        return plan;
    // Which tracks play first at that time, channel by channel: what a
    // later track plays there sounds after them.
    ForEachTrackEvent(tracks, [&](const CTrack* track, const CEvent& event, long time) {
        if (time > earliest)
            return false;
        const int chan = SmfEventChannel(event, track->GetChan());
        if (time == earliest && StartsMusic(event.GetType()) && chan >= 0)
            plan.firstMusicTrack[chan] = std::min(plan.firstMusicTrack[chan], track->GetTrackNumber());
        return true;
    });
    const CMeterMap* meter = song->GetMeterMap();
    const CMeterKey first = meter->GetAt(0);
    const long beat = first.GetTicksPerBeat();
    const long measure = first.GetTicksPerMeasure();
    const long start = meter->Mbt2Tick(meter->Tick2Meas(earliest), 1, 0);
    while (measure > 0 && start + plan.tickOffset < SetupBeats * beat)
    {
        plan.tickOffset += measure;
        ++plan.measures;
    }
    return plan;
}
