// "EnvCtl": a breakpoint envelope edited with the mouse. Its data is a
// CPointArray: points of rising x, which can be dragged, inserted on the
// line and merged away by dropping one onto a neighbour.
#pragma once

#include <windows.h>
#include "util/containers/GrowBuf.h"

class CPointArray;

// Asked before a dragged point moves; false keeps it where it is.
class IEnvelopeMoveChecker
{
public:
    virtual bool AcceptMove(const CPointArray& points, int index, POINT proposed) = 0;

protected:
    ~IEnvelopeMoveChecker() {}
};

class CPointArray : public CGrowBuf
{
public:
    CPointArray(long yMin, long yMax, bool noInsertion, bool mirror);
    ~CPointArray() override;

    int GetCount() const { return GetLength(); }
    POINT GetAt(int index) const { return *static_cast<const POINT*>(GetElement(index)); }
    void SetAt(int index, POINT point) { *static_cast<POINT*>(GetElement(index)) = point; }
    bool Add(POINT point);
    bool InsertAt(int index, POINT point);
    bool RemoveAt(int index);

    void SetMoveChecker(IEnvelopeMoveChecker* checker) { m_pChecker = checker; }

    // Replaces the placeholder control by an "EnvCtl" window of the same
    // rectangle and id; null when the points do not rise in x.
    HWND CreateEnvCtl(HWND dialog, int placeholderId);
    // Takes the x range again from the first and last point and repaints.
    void Refresh();

    // Value <-> pixel mapping of the plotting rectangle.
    POINT ToPixel(POINT value) const;
    POINT ToValue(POINT pixel) const;
    RECT GetPlotRect() const { return m_plot; }
    HWND GetWindow() const { return m_hWnd; }

    // The window's handlers (the class procedure routes here).
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void paint(HWND window);
    void hover(POINT mouse);
    void buttonDown(POINT mouse);
    void drag(POINT mouse);
    void buttonUp();
    void endDrag();
    void setPlotRect();
    bool closeTo(POINT a, POINT b) const;

    long m_xMin = 0, m_xMax = 1, m_yMin, m_yMax;
    bool m_noInsertion, m_mirror;
    IEnvelopeMoveChecker* m_pChecker = nullptr;
    HCURSOR m_pencil = nullptr;
    int m_segment = -1;
    int m_dragged = -1;
    POINT m_segmentPixels[2] = {};
    HWND m_hWnd = nullptr;
    RECT m_plot = {0, 0, 0, 0};
};
