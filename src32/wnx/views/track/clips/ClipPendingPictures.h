// The rows of the clips pane whose waveform pictures the audio engine is
// still computing: per track the engine's handles of the unfinished
// pictures (null for a placeholder drawn while the transport ran). Timer 1
// of the pane runs while any row waits; each tick the rows whose pictures
// are all ready are handed back for a redraw and forgotten.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <map>
#include <set>
#include <vector>

class ClipPendingPictures
{
public:
    enum
    {
        kTimerId = 1,
        kPeriod = 200
    };

    void SetPane(HWND pane) { m_pane = pane; }
    // Remembers handle for track's row; starts the timer when it is off.
    void Add(int track, void* handle);
    // The rows whose handles are all null or ready: removed from the set
    // and put into ready. The timer stops when no row is left.
    void Poll(bool (*isReady)(void* handle), std::vector<int>* ready);
    void Free();
    bool Running() const { return m_running; }
    bool Waits(int track) const { return m_rows.count(track) != 0; }

private:
    HWND m_pane = nullptr;
    std::map<int, std::set<void*>> m_rows;
    bool m_running = false;
};
