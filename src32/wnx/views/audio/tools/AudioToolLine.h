// The audio view's volume line: a straight line drawn inside one row of the
// wave pane whose distance from the row's centre line is a gain (the row's
// edge is unity, the centre silence, beyond the edge louder). On release
// the row's track gets a gain running linearly from the line's start gain
// to its end gain between its two ends, as one undoable command. While the
// line is dragged the wave pane previews the row scaled by it. A press in
// the track headers draws a flat line over the track's whole audio.
#pragma once

#include "src32/wnx/views/audio/tools/AudioTool.h"

class CAudioToolLine : public CAudioTool
{
public:
    explicit CAudioToolLine(HCURSOR cursor) : CAudioTool(cursor, 7) {}
    ~CAudioToolLine() override;

    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    void OnKey(HWND window, int key, bool down, int repeat, int keyData) override;

    // The row pressed, -1 when no line is being drawn.
    int GetRow() const { return m_row; }
    // The gain of a wave-pane y against the pressed row's centre line,
    // 16384 being unity.
    long GainAt(int y) const;

private:
    // Snaps x to the grid (wave pane, grid snap on) and, with Shift, y to
    // quarter steps of unity away from the centre line.
    POINT Adjust(POINT p, UINT keys) const;
    // Inverts the line and its mirror about the centre line on the wave pane.
    void DrawLine() const;
    // The part of the wave pane that the line and its preview may touch.
    RECT RepaintRect(long newestEnd) const;
    void SetPreview();
    void ClearPreview();
    // Releases the capture and the pointer, without the command.
    void Abandon(bool repaint);
    HWND Wave() const;

    POINT m_start = {0, 0};
    POINT m_end = {0, 0};
    long m_startSample = 0;
    long m_endSample = 0;
    int m_row = -1;
    int m_centreY = 0;
    bool m_drawn = false;
    bool m_headerMode = false;
    HWND m_captured = nullptr;
    POINT m_press = {0, 0};
};
