// The audio view's scrub tool: while the button is held over the wave pane
// the audio transport plays the audio under the pointer, of the track under
// it only (of every shown track while the pointer is above the pane). From
// the press until the release, a cancel or the tool's end, the tool owns the
// transport's track list and scrubbing mode, the mute and archive flags of
// the shown tracks and its own timer on the view; every way out restores
// them as they were when the tool took the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"

class CAudioToolScrub : public CAudioTool
{
public:
    // The transport pump's timer on the view window, apart from the
    // pending-picture poll's.
    enum
    {
        PumpTimer = 3,
        PumpPeriodMs = 50
    };

    explicit CAudioToolScrub(HCURSOR cursor) : CAudioTool(cursor, 8) {}
    ~CAudioToolScrub() override;

    bool Attach(CAudioView* view) override;
    void OnRowsChanging() override;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    void OnTimer(HWND window, UINT id) override;
    void OnCaptureLost(HWND window) override;

    bool IsScrubbing() const { return m_scrubbing; }

private:
    // Puts back the flags, the transport and the timer; nothing when idle.
    void Restore();
    void MuteAllRows(bool mute);

    CAudTrackDict m_tracks;
    // Per row: bit 0 muted, bit 1 archived, when the rows were taken.
    std::vector<uint16_t> m_flags;
    CAudTrackDict* m_savedTracks = nullptr;
    HWND m_captureWindow = nullptr;
    bool m_scrubbing = false;
    bool m_allTracks = false;
    int m_scrubTrack = -1;
};
