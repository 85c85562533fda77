// The audio view's select tool: clicks and rubber bands select clips, an
// Alt band selects a time range over whole rows (snapped outward, to zero
// crossings on a clip), and a press on a selected clip drags the selection
// to another time and row, moved or copied as one undoable edit.
#pragma once

#include "src32/wnx/views/audio/tools/AudioTool.h"

class CAudioToolSelect : public CAudioTool
{
public:
    enum State
    {
        Idle = 0,
        PressedOnClip = 1,
        DraggingClips = 2,
        Band = 3,
        RulerPressed = 4,
        RulerRange = 5
    };

    CAudioToolSelect();

    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    void OnKey(HWND window, int key, bool down, int repeat, int keyData) override;
    void OnRightButtonDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnTimer(HWND window, UINT id) override;
    void UpdateCursor() override;

    // Where the dragged block starts: the drag start on the grid, keeping
    // the selection's offset from it; with clip-edge snapping the end that
    // lies nearer an edge decides.
    long BlockStart() const;
    int GetState() const { return m_state; }

private:
    void PressInHeaders(int y);
    void PressInWave(HWND pane, int x, int y, UINT keys);
    // A press in the ruler below its marker strip: a time range dragged
    // there selects every event of the active view's tracks in it; a click
    // sets Now; Shift or Ctrl moves the selection's nearer end.
    void PressInRuler(HWND ruler, int x, int y, UINT keys);
    void ReleaseRuler(int x);
    // Inverts the ruler's scale between two samples.
    void InvertRulerBand(long a, long b) const;
    void ReleaseBand(UINT keys);
    void ReleaseOnClip(HWND pane, int x, UINT keys);
    void ReleaseDrag(UINT keys);
    void DrawBand(HWND pane) const;
    void DrawFrame(HWND pane) const;
    // The Alt band's rectangle: whole rows, sides snapped outward.
    RECT SnappedBand(long anchor, long current, long currentRowUnit) const;
    void SetDragCursor(bool copy);
    void ConfineToBlock(HWND pane);

    RECT m_block = {0, 0, 0, 0};
    POINT m_pressPoint = {0, 0};
    POINT m_last = {0, 0};
    long m_anchorSample = 0;
    long m_anchorRowUnit = 0;
    long m_currentSample = 0;
    long m_currentRowUnit = 0;
    bool m_pressedInSelection = false;
    long m_gridOffset = 0;
    long m_dragStart = 0;
    long m_dragLength = 0;
    int m_state = Idle;
    bool m_alt = false;
};
