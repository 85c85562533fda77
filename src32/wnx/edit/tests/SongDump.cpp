/*
 * Turns a song, a track or a single clip into lines of text that tests can compare as strings.
 * DumpSong works downwards from the song line through tracks and clips to events, then adds the
 * tempo, meter and marker maps; DumpTrack and DumpStream enter the same chain further down. The
 * clip writer gets its link label ready-made from the caller. For a song, one LinkGroups object is
 * handed through all the tracks, so clips linked across tracks carry the same number.
 */
#include "src32/wnx/edit/tests/SongDump.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace {

// The arguments are passed on as long, so each conversion in the format needs the l form, such as
// %ld or %02lx. Unused arguments are ignored. Output stops at 127 characters, so names and texts
// of free length go through Quoted instead.
std::string Format(const char* format, long a = 0, long b = 0, long c = 0, long d = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// A null text and an empty one both come out as "", so the dump does not tell them apart.
std::string Quoted(const char* text)
{
    return std::string("\"") + (text ? text : "") + "\"";
}

std::string DumpEvent(const CEvent& event)
{
    std::string line = Format("    %ld kind %02lx", event.GetTime(), static_cast<long>(event.GetMidiStatusByte()));
    switch (event.GetType())
    {
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::MCICmd:
    case CEvent::Expression:
        line += " text " + Quoted(event.GetText());
        break;
    case CEvent::SysxData:
    {
        line += " sysx";
        const uint8_t* data = event.GetSysxData();
        // Null data ends the loop at once and leaves just the word sysx on the line.
        for (int i = 0; data && i < event.GetSysxDataLength(); ++i)
            line += Format(" %02lx", data[i]);
        break;
    }
    case CEvent::Wave:
        line += " audio clip";
        if (const CAudEvent* clip = event.GetAudEvent())
            line += Format(" samples %ld hot %ld", clip->GetDuration(), clip->GetHotSpot());
        break;
    case CEvent::Chord:
        line += " chord";
        break;
    case CEvent::Note:
        line += Format(" key %ld vel %ld dur %ld", event.GetKey(), event.GetVel(), event.GetDur());
        break;
    default:
    {
        // The four data bytes as they are stored.
        CEvent copy(event);
        // Reading starts after the first 32 bits of the event, so this branch depends on the
        // memory layout of CEvent; moving its members changes the dump.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&copy) + sizeof(uint32_t);
        line += Format(" data %02lx %02lx %02lx %02lx", bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    }
    return line + "\n";
}

// Link groups numbered in the order the dump meets them: clips of a group
// share one store of events, whose address only the numbering (not the
// dump) depends on.
class LinkGroups
{
public:
    std::string Label(const CStream* stream)
    {
        // An unlinked clip takes no number, so adding one does not renumber the groups after it.
        if (!stream->IsLinked())
            return "";
        const uint32_t store = stream->GetEventsUID();
        // A known store gives its position, a new one is appended: stores A, B, A in this order
        // are labelled 1, 2, 1.
        for (size_t i = 0; i < m_stores.size(); ++i)
            if (m_stores[i] == store)
                return Format(" link %ld", static_cast<long>(i + 1));
        m_stores.push_back(store);
        return Format(" link %ld", static_cast<long>(m_stores.size()));
    }

private:
    std::vector<uint32_t> m_stores;
};

std::string DumpClip(const CStream* stream, const std::string& link)
{
    std::string text = "  clip " + Quoted(stream->GetName()) +
                       Format(" start %ld color %08lx events %ld", stream->GetStartTime(),
                              static_cast<long>(stream->GetColor()), stream->GetLength()) +
                       link + "\n";
    for (int i = 0; i < stream->GetLength(); ++i)
        text += DumpEvent(stream->GetAt(i));
    return text;
}

std::string DumpTrackWith(const CTrack* track, LinkGroups& links)
{
    std::string text = Format("track %ld ", track->GetTrackNumber()) + Quoted(track->GetName()) +
                       Format(" port %ld chan %ld bank %ld patch %ld", track->GetPort(), track->GetChan(),
                              track->GetBank(), track->GetPatch()) +
                       Format(" vol %ld pan %ld mute %ld archive %ld", track->GetVolume(), track->GetPan(),
                              track->GetIsMute(), track->GetIsArchived()) +
                       Format(" time+ %ld key+ %ld vel+ %ld\n", track->GetTimePlus(), track->GetKeyPlus(),
                              track->GetVelPlus());
    const CStreamPtrArray* streams = track->GetStreams();
    for (int i = 0; i < streams->GetCount(); ++i)
        text += DumpClip(streams->GetAt(i), links.Label(streams->GetAt(i)));
    return text;
}

} // namespace

std::string DumpStream(const CStream* stream)
{
    // A clip on its own has no other clips to be numbered against, so the label carries no number.
    return DumpClip(stream, stream->IsLinked() ? " linked" : "");
}

std::string DumpTrack(const CTrack* track)
{
    // Numbering starts afresh here, so a clip may have another link number in a track dump than in
    // the dump of its song.
    LinkGroups links;
    return DumpTrackWith(track, links);
}

std::string DumpSong(const CSeq* song)
{
    std::string text = Format("song ppq %ld clock %ld\n", song->GetPPQ(), static_cast<long>(song->GetClockSource()));
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    // Declared outside the loop, so the numbering runs on from track to track.
    LinkGroups links;
    for (int i = 0; i < tracks->GetCount(); ++i)
        text += DumpTrackWith(tracks->GetAt(i), links);

    const CTempoMap* tempos = song->GetTempoMap();
    // A song without this map simply gets no lines for it; the two maps below are treated alike.
    for (int i = 0; tempos && i < tempos->GetLength(); ++i)
    {
        const CTempo tempo = tempos->GetAt(i);
        text += Format("tempo %ld bpm %ld\n", tempo.GetTime(), tempo.GetBPM());
    }
    const CMeterMap* meters = song->GetMeterMap();
    for (int i = 0; meters && i < meters->GetLength(); ++i)
    {
        const CMeterKey key = meters->GetAt(i);
        // The lower figure is stored as a power of two: a stored 2 is written as 1 << 2 = 4.
        text += Format("meter measure %ld %ld/%ld key %ld\n", key.GetMeasure(), key.GetTop(),
                       1L << static_cast<int>(key.GetBottom()), key.GetKeySig());
    }
    const CMarkerMap* markers = song->GetMarkerMap();
    for (int i = 0; markers && i < markers->GetLength(); ++i)
    {
        const CMarker& marker = markers->GetAt(i);
        text += Format("marker %ld locked %ld ", markers->GetTickTime(marker), marker.GetIsLocked()) +
                Quoted(marker.GetName()) + "\n";
    }
    return text;
}
