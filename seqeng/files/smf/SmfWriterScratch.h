// CSmfScratchSong: what one MIDI file being written is made from: the saved
// song's texts, its meter/key, tempo and marker maps moved by the set-up
// plan, and a scratch stream into which each track's events are copied with
// the track's properties applied (channel, transposition, velocity and time
// offsets, bank and patch split into the messages that select them). The
// saved song itself is only read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfSongTexts.h"
#include "seqeng/model/events/Event.h"

class CSeq;
class CTrack;

// PlanSetupMeasure's answer: whether a set-up measure is wanted, and by how
// many ticks and measures the music moves for it.
struct SmfSetupPlan
{
    bool wanted;
    long tickOffset;
    int measures;
    long firstMusic; // the song's earliest note-like event, LONG_MAX for none
    // Per channel, the number of the first track that plays a note-like
    // event of the channel at firstMusic, INT_MAX for none.
    int firstMusicTrack[16];
};

// Room before the music for a reset bank and each track's set-up.
SmfSetupPlan PlanSetupMeasure(CSeq* song);

// The events that the music starts with: whatever else lies before the
// first of them is set-up.
inline bool StartsMusic(CEvent::Type type)
{
    return type == CEvent::Note || type == CEvent::KeyAft || type == CEvent::ChanAft || type == CEvent::Wheel;
}

// The channel a channel event plays on in a file: its track's, where the
// track has one; -1 for an event without a channel.
inline int SmfEventChannel(const CEvent& event, int trackChan)
{
    if (!event.HasMidiChan())
        return -1;
    return trackChan >= 0 && trackChan <= 15 ? trackChan : event.GetMidiChan();
}

class CSmfScratchSong
{
public:
    struct MeterItem
    {
        long time;
        int top;
        int bottom;
        int key;
    };
    struct TempoItem
    {
        long time;
        int bpm;
    };
    // A marker, or a text of the song-data chunk, with its meta type.
    struct MarkerItem
    {
        long time;
        int type;
        std::string name;
    };

    // The maps of song, moved by the plan. May throw std::bad_alloc.
    CSmfScratchSong(CSeq* song, const SmfSetupPlan& plan);

    CSeq* GetSavedSong() const { return m_pSong; }
    const SmfSetupPlan& GetPlan() const { return m_plan; }
    const std::vector<MeterItem>& GetMeters() const { return m_meters; }
    const std::vector<TempoItem>& GetTempos() const { return m_tempos; }
    const std::vector<MarkerItem>& GetMarkers() const { return m_markers; }

    // The scratch stream in time order (events of equal time in the order
    // they were added).
    int GetEventCount() const { return static_cast<int>(m_order.size()); }
    const CEvent& GetEvent(int i) const { return m_events[m_order[i]]; }
    // The scratch track's port and name, taken from the last merged track.
    int GetPort() const { return m_nPort; }
    const std::string& GetName() const { return m_name; }

    // Texts written among the markers, each after the markers of its time.
    void AddSongTexts(const std::vector<SmfSongText>& texts);

    void EmptyStream();
    // MergeTrackForSmf: copies the track's events; false when a bank and
    // patch cannot be split. May throw std::bad_alloc.
    bool MergeTrack(const CTrack* track);
    // Puts the stream in time order; call after the last merge.
    void Sort();

private:
    // Where the bank, patch, volume and pan events kept before the music
    // go, so that they follow the track properties of their channel.
    void planSetupRoom();
    bool isSetByProperty(const CEvent& event, int chan) const;
    // The channel after whose set-up ticks an event kept before the music
    // goes, or -1 where it keeps its time.
    int setupRankChannel(const CTrack* track, const CEvent& event) const;
    bool addTrackSetupEvents(const CTrack* track, int chan);
    bool addPatch(const CEvent& patch, long setUpTime);
    void add(const CEvent& event, long time);

    CSeq* m_pSong;
    SmfSetupPlan m_plan;
    std::vector<MeterItem> m_meters;
    std::vector<TempoItem> m_tempos;
    std::vector<MarkerItem> m_markers;
    // Per channel, the set-up values some track writes as its properties.
    bool m_abSetsPatch[16];
    bool m_abSetsVolume[16];
    bool m_abSetsPan[16];
    // Per track, in the order its events are merged, the times of those
    // that planSetupRoom moves.
    std::map<const CTrack*, std::vector<long>> m_setupMoves;
    std::vector<CEvent> m_events;
    std::vector<uint32_t> m_order;
    int m_nPort;
    std::string m_name;
};
