// The mouse tools of the grid view's graph pane: Select chooses a time
// range; FreeDraw, LineDraw and Erase gather a gesture with feedback drawn
// by inverting or painting over the pane, then hand it to the subclass's
// Apply, which turns it into one undoable edit.
#pragma once

#include <vector>

#include "src32/wnx/shell/wndbase/Tool.h"

class CGridView;

// "None" for the gesture's last point.
const int kGridNone = static_cast<int>(0x80000000u);

// The view a pane belongs to: the pane's own entry, else its parent's.
CGridView* GridViewFromWindow(HWND window);

class CGridToolSelect : public CTool
{
public:
    explicit CGridToolSelect(HCURSOR cursor) : CTool(cursor) {}
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

    int m_bClickPending = 0;
    long m_tickAnchor = 0;
    long m_tickCurrent = 0;
    long m_tickFrom = 0;
    long m_tickThru = 0;
    int m_xDown = 0;
    int m_yDown = 0;
};

// Inverts the band between the old and the new range in the graph pane.
void InvertSelectionChange(CGridView* view, HWND graph, long oldFrom, long oldThru, long newFrom, long newThru);

class CGridToolFreeDraw : public CTool
{
public:
    explicit CGridToolFreeDraw(HCURSOR cursor) : CTool(cursor) {}
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    virtual int Apply(HWND window, long tickFrom, long tickThru) = 0;

    int m_xMin = 0;
    int m_xMax = 0;
    int m_yLimit = 0;
    int m_xLast = kGridNone;
    int m_yLast = kGridNone;
    // One entry a pixel column while the button is down: 0 no point, else
    // the point's row + 1.
    std::vector<int> m_pColumns;
    int m_nColumns = 0;
};

class CGridToolLineDraw : public CTool
{
public:
    explicit CGridToolLineDraw(HCURSOR cursor) : CTool(cursor) {}
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    virtual int Apply(HWND window, long tickFrom, long tickThru, int xEnd, int yEnd) = 0;

    int m_xMin = 0;
    int m_xMax = 0;
    int m_yLimit = 0;
    int m_xLast = kGridNone;
    int m_yLast = kGridNone;
    int m_xStart = 0;
    int m_yStart = 0;

private:
    void drawRubberLine(HWND window, int x, int y);
};

class CGridToolErase : public CTool
{
public:
    explicit CGridToolErase(HCURSOR cursor) : CTool(cursor) {}
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    virtual int Apply(HWND window, long tickFrom, long tickThru) = 0;

    int m_xMin = 0;
    int m_xMax = 0;
    int m_xLast = kGridNone;
};
