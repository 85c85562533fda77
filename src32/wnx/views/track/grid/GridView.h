// CGridView: the base of a view that draws one song-wide value as a graph
// over song time (the tempo view is its subclass). It owns the view window's
// panes (graph, ruler with the marker strip, value scale, scroll bars) and
// their layout, the mapping between pixels and (tick, value), scrolling, the
// two zooms, the grid, marker and Now lines, the position read-out, the
// keyboard, the ruler's selection and marker gestures, and hands the graph
// pane's mouse input to the current tool. The subclass supplies the largest
// value, the window classes, the graph's data and the tools' effect.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/views/track/grid/GridMapping.h"

class CTool;

// Child control ids of a grid view window.
enum GridPaneId
{
    GridZoomOutVertical = 0,
    GridZoomInVertical = 1,
    GridZoomOutTime = 2,
    GridZoomInTime = 3,
    GridToolSelect = 4,
    GridToolDraw = 5,
    GridToolLine = 6,
    GridToolErase = 7,
    GridGraphPane = 9,
    GridRulerPane = 10,
    GridScalePane = 11,
    GridVertScroll = 12,
    GridHorzScroll = 13,
    GridSizeGrip = 14
};

// Key flags of the mouse messages, and the two codes by which Escape and
// Delete end a captured gesture without applying it.
enum
{
    GridAbortEscape = 32,
    GridAbortDelete = 64
};

class CGridView : public CBaseWindow
{
public:
    CGridView();
    ~CGridView() override;

    virtual int GetMaxValue() = 0;
    // Called just before the view sets the song selection's time range.
    virtual void OnBeforeSelectionChange() {}

    int CreateVertScrollBar(int id);
    int CreateHorzScrollBar(int id);
    int CreateRulerPane(int id, const char* className);
    int CreateScalePane(int id, const char* className);
    int CreateGraphPane(int id, const char* className);

    int TickToX(long tick) const { return Geometry().TickToX(tick); }
    long XToTick(int x) const { return Geometry().XToTick(x); }
    int ValueToY(int value) const { return Geometry().ValueToY(value); }
    int YToValue(int y) const { return Geometry().YToValue(y); }
    GridGeometry Geometry() const;
    void SetGeometry(const GridGeometry& geometry);

    int OnHScroll(int code, int position);
    int OnVScroll(int code, int position);
    void UpdateHorzScrollBar(long tickLeft);
    void UpdateVertScrollBar();
    void OnZoomButton(int id, int notification);
    void SetRulerLayout(int xOrigin, int cyBelow);
    void LayoutPanes(int sizeType, int width, int height);

    void DrawGrid(HDC dc, const RECT& paint, int step, long tickRight);
    void DrawMarkerLines(HDC dc, const RECT& paint, long tickRight);
    void DrawNowLine(HWND window, HDC dc, long tick);
    void PaintScale(HWND window);
    void OnNowChanged(long now);
    void ShowPositionReadout(long tick, int value);
    void OnKeyDown(int key);
    void EndCaptureByKey(UINT code);
    void OnActivate(int activated);

    // The graph pane's mouse messages, handed to the current tool.
    void OnGraphMouseMove(HWND graph, int x, int y, UINT keys);
    void OnGraphLButtonDown(HWND graph, int x, int y, UINT keys);
    void OnGraphLButtonUp(HWND graph, int x, int y, UINT keys);
    void OnGraphCancelMode(HWND graph);

    // The ruler pane and its marker strip.
    void PaintRuler(HWND window);
    void InvertSelectionBand(HWND window, HDC dc, long from, long thru);
    void InvertRulerSelection(HWND window);
    void PaintRulerSelection(HWND window, HDC dc);
    int HitTestMarkerFlag(int x, int y, int* outIndex);
    void OnRulerLButtonDown(HWND window, int x, int y, UINT keys);
    void OnRulerMouseMove(HWND window, int x, int y, UINT keys);
    void OnRulerLButtonUp(HWND window, int x, int y, UINT keys);
    void OnRulerRButtonDown(HWND window, int x, int y);
    void OnRulerKey(HWND window, int key, int isDown);
    void CancelRulerDrag(HWND window);
    void DrawMarkerDragLine(int x);
    int AddMarkerAt(long tick);
    int MoveMarkerTo(long tick);
    int DeleteMarkerAt(int index);
    // The ruler pane's window procedure calls this for every message.
    LRESULT RulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The zoom buttons' cell size, set when the view type starts.
    static int s_cxButton;
    static int s_cyButton;

    CTool* m_pTool = nullptr;
    long m_tickLeft = 0;
    long m_tickNow = 0;
    int m_nZoomTime = 50;
    int m_nTopValue = 0;
    int m_nValuePerPixel = 100;
    int m_nPPQ = 480;
    int m_bRulerClickPending = 0;
    long m_tickRulerAnchor = 0;
    long m_tickRulerLast = 0;
    long m_tickSelFrom = 0;
    long m_tickSelThru = 0;
    int m_xRulerDown = 0;
    int m_yRulerDown = 0;
    HCURSOR m_hcurTabletop = nullptr;
    HCURSOR m_hcurMarkerDrag = nullptr;
    HCURSOR m_hcurMarkerCopy = nullptr;
    HCURSOR m_hcurMarkerMove = nullptr;
    int m_iDragMarker = -1;
    int m_xMarkerDown = -1;
    int m_xMarkerDrag = -1;
    int m_nMarkerDragState = 0;
    HWND m_hwndVertScroll = nullptr;
    HWND m_hwndHorzScroll = nullptr;
    HWND m_hwndGraph = nullptr;
    HWND m_hwndScale = nullptr;
    HWND m_hwndRuler = nullptr;
    int m_yMarkerTop = 0;
    int m_yMarkerBottom = 0;
    int m_xRulerOrigin = 0;
    int m_cyBelowGraph = 0;

private:
    HWND createPane(int id, const char* className, DWORD style);
    int graphWidth() const;
    int graphHeight() const;
    void setSelectionRange(long from, long thru, bool anySelection);
    void showMarkerCursor(bool copy);
};

// The last read-out shown (tick and value); the graph's mouse moves redraw
// it only when either changes.
extern long g_lastReadoutTick;
extern int g_lastReadoutValue;
