// The selected audio of a song gathered track by track for rendering: each
// song track with a selected audio event gets an audio-engine track of its
// own, with the song track's mix settings, that places the selected clips
// (the song keeps owning them).
#pragma once

#include "audio/engine/transport/AudTransport.h" // CAudTrackDict
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CGatherAudEvents : public IForEachEvent
{
public:
    CGatherAudEvents() = default;
    // Deletes the tracks it made; the clips stay with the song.
    ~CGatherAudEvents();
    CGatherAudEvents(const CGatherAudEvents&) = delete;
    CGatherAudEvents& operator=(const CGatherAudEvents&) = delete;

    // Adds a Wave event's clip to its track's gathered track (made when
    // missing); VisitStop when memory is short.
    int Visit(CSelection* sel, CStream* stream, int index) override;

    // Track number -> gathered track.
    CAudTrackDict* GetTracks() { return &m_tracks; }

private:
    CAudTrackDict m_tracks;
};
