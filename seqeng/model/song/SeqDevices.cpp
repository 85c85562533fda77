// CSeq: what the song sends to the MIDI outputs outside playback: its
// auto-send system-exclusive banks and the patches a caching device must
// load before the song plays.
#include "seqeng/model/song/Seq.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#include <mmsystem.h>

#include <cstring>

namespace
{
const int DrumChannel = 9;
const WORD DrumBit = 1 << DrumChannel;

// The patches (by patch number) and drum keys (by key) that the song plays
// on one device, as bit sets of channels, and the drum patch to cache.
struct CacheTables
{
    WORD patches[128];
    WORD keys[128];
    UINT drumPatch;
};

void MarkTrack(const CTrack& track, CacheTables& tables)
{
    const int chan = track.GetChan();
    const WORD channels = chan == -1 ? 0xFFFF : static_cast<WORD>(1 << (chan & 15));
    if (track.GetPatch() >= 0 && chan != DrumChannel)
        tables.patches[track.GetPatch() & 127] |= channels;
    const CStreamPtrArray* streams = track.GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        const CStream* stream = streams->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long time;
            const CEvent& event = stream->GetRefAt(i, &time);
            if (event.GetType() == CEvent::Patch)
            {
                // A patch event without a patch (-1) selects nothing.
                if (event.GetPatch() >= 0)
                    tables.patches[event.GetPatch()] |= channels;
            }
            else if (event.GetType() == CEvent::Note
                     && (chan == DrumChannel || (chan == -1 && event.GetMidiChan() == DrumChannel)))
            {
                tables.keys[event.GetKey() & 127] |= DrumBit;
                tables.drumPatch = static_cast<UINT>(track.GetPatch() + 1);
            }
        }
    }
}
} // namespace

void CSeq::SendAllSysxAutoBanks()
{
    // The dictionary is kept in ascending bank number.
    for (int i = 0; i < m_sysxBanks.GetCount(); ++i)
    {
        CSysxBank* bank = m_sysxBanks.GetAt(i);
        if (bank && bank->GetIsAutoSend())
            bank->Send(nullptr);
    }
}

int CSeq::RequiresPatchCaching() const
{
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
        if (device && device->NeedsPatchCaching())
            return 1;
    }
    return 0;
}

int CSeq::CachePatches()
{
    int result = 1;
    for (int port = 0; port < CTheOutPorts::GetMidiPortCount(); ++port)
    {
        CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
        if (!device || !device->NeedsPatchCaching())
            continue;
        CacheTables tables;
        std::memset(&tables, 0, sizeof tables);
        device->CachePatches(0, tables.patches, MIDI_UNCACHE);
        device->CacheDrumPatches(0, tables.keys, MIDI_UNCACHE);
        std::memset(&tables, 0, sizeof tables);

        if (m_metronome.GetUseMIDI() && m_metronome.GetPort() == port && m_metronome.GetChan() == DrumChannel)
        {
            tables.keys[m_metronome.GetMidiHiKey() & 127] |= DrumBit;
            tables.keys[m_metronome.GetMidiLoKey() & 127] |= DrumBit;
        }
        // A track plays on this device also when its port wraps onto it.
        for (int i = 0; i < m_tracks.GetCount(); ++i)
        {
            const CTrack* track = m_tracks.GetAt(i);
            if (track && track->GetPort() >= 0 && CTheOutPorts::GetMidiOutDev(track->GetPort()) == device)
                MarkTrack(*track, tables);
        }
        if (!device->CachePatches(0, tables.patches, MIDI_CACHE_BESTFIT))
            result = 0;
        if (!device->CacheDrumPatches(tables.drumPatch, tables.keys, MIDI_CACHE_BESTFIT))
            result = 0;
    }
    return result;
}
