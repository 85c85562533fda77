// The base of the audio view's mouse tools (select, scissors, volume line,
// scrub): the view and the tool button that made the tool, and the events
// of the view's panes that the view does not consume itself.
#pragma once

#include "src32/wnx/shell/wndbase/Tool.h"

class CAudioView;

class CAudioTool : public CTool
{
public:
    CAudioTool(HCURSOR cursor, int id) : CTool(cursor), m_id(id) {}

    void OnCancelMode(HWND window) override;

    // Stores the view; false keeps the view's current tool.
    virtual bool Attach(CAudioView* view);
    // Delete cancels whatever the held capture is doing.
    virtual void OnKey(HWND window, int key, bool down, int repeat, int keyData);
    virtual void OnRightButtonDown(HWND window, int doubleClick, int x, int y, UINT keys);
    virtual void OnTimer(HWND window, UINT id);
    // The view is about to rebuild its rows; Attach follows.
    virtual void OnRowsChanging();
    // The window lost the mouse capture to another without a cancel (a
    // message box, another program); a gesture that owns more than the
    // capture gives it back here.
    virtual void OnCaptureLost(HWND window);
    virtual void UpdateCursor();

    int GetId() const { return m_id; }
    CAudioView* GetView() const { return m_view; }

protected:
    // Draws a rectangle's outline by inverting the pane's pixels (no fill);
    // drawing it again erases it.
    static void InvertOutline(HWND pane, const RECT& r, int penStyle, int penWidth);
    // The rubber band between two samples and two row units, left and top
    // kept at -1 or more.
    void InvertBand(HWND pane, long sampleA, long sampleB, long rowUnitA, long rowUnitB) const;

    // Whether a key is held now; tests stand in for the keyboard here.
    virtual bool IsKeyDown(int key) const;

    CAudioView* m_view = nullptr;
    int m_id;
};
