// The audio view's scissors: a band dragged over some rows splits every
// clip of those rows at both of its ends (at one point for a click) as one
// undoable command, and leaves the pieces inside the band selected.
#pragma once

#include "src32/wnx/views/audio/tools/AudioTool.h"

class CAudioToolScissors : public CAudioTool
{
public:
    explicit CAudioToolScissors(HCURSOR cursor) : CAudioTool(cursor, 6) {}

    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    void OnRightButtonDown(HWND window, int doubleClick, int x, int y, UINT keys) override;

private:
    void DrawBand(HWND pane) const;
    // Selects every clip of rows first..stop-1, or only those inside
    // [from, thru] when inside is set.
    void SelectClips(long first, long stop, bool inside, long from, long thru) const;

    long m_anchorSample = 0;
    long m_anchorRowUnit = 0;
    long m_currentSample = 0;
    long m_currentRowUnit = 0;
    bool m_banding = false;
};
