// The piano roll's mouse tools: CNoteTool works in the note pane and
// CValueTool in the controller pane; both add a modifier-key change and a
// timer tick to CTool's operations. Each tool button makes one pair.
#pragma once

#include <functional>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/wndbase/Tool.h"

class CNoteView;
class CStream;
class CTrack;
class CTrkEvtSelection;

class CNoteTool : public CTool
{
public:
    using CTool::CTool;
    void OnMouseUp(HWND, int, int, UINT) override {}
    void OnCancelMode(HWND) override {}
    // Ctrl went down (1) or up (0) while the tool is current.
    virtual void OnModifierKey(int) {}
    virtual void OnTimer(HWND, UINT_PTR) {}
};

class CValueTool : public CTool
{
public:
    using CTool::CTool;
    virtual void OnModifierKey(int down) { OnModifierChange(down); }
    virtual void OnTimer(HWND, UINT_PTR) {}
};

// The pointer with which notes are picked (a click, or a rubber band over
// empty space) and the selection dragged by grid steps and semitones (Ctrl
// at the release copies), one undo step a drag.
class CNoteToolSelect : public CNoteTool
{
public:
    CNoteToolSelect(HCURSOR arrow, HCURSOR moveCursor, HCURSOR copyCursor);
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;
    void OnModifierKey(int down) override;
    void OnTimer(HWND window, UINT_PTR id) override;

    enum State
    {
        Idle = 0,
        Pressed = 1,  // on a note; the drag has not started
        Dragging = 2, // the selected notes follow the pointer
        Banding = 3   // a rubber band over empty space
    };
    int m_state = Idle;

private:
    void drawBand(HWND window) const;
    void drawFrame(HWND window, CNoteView* view) const;
    void startDrag(HWND window, CNoteView* view, bool copy);
    int frameLeft(CNoteView* view) const;

    RECT m_rect = {};
    int m_grabX = 0;
    int m_grabY = 0;
    int m_anchorLeft = 0;
    int m_anchorTop = 0;
    int m_gridOffset = 0;
    HCURSOR m_moveCursor;
    HCURSOR m_copyCursor;
    int m_wasSelected = 0;
    int m_xDown = 0;
    int m_yDown = 0;
};

// The pencil: a press on empty space draws a new note with the view's
// defaults; on a note, its first third moves it in time, the middle third
// in pitch (heard as it goes) and the last third changes its length; Ctrl
// at the press copies instead of moving. Each release is one undo step; an
// aborted drag (Escape, a lost capture, the tool going away) leaves the
// song as it was and stops the note it sounds.
class CNoteToolDraw : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
    ~CNoteToolDraw() override;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

    int m_bTimeMove = 0;
    int m_bPitchMove = 0;
    int m_bResize = 0;

private:
    void sendAudition(bool on);
    void showPicture(HWND window);
    void hidePicture(HWND window);
    void movePicture(HWND window, int left, int top);
    void freePictures();
    // Puts the pressed note back as it was at the press (a resize writes
    // the stream live).
    void restorePressed();

    CEvent m_audition;
    CEvent m_working;
    CEvent m_pressed;
    CStream* m_pStream = nullptr;
    int m_nIndex = -1;
    int m_bReplace = 0;
    int m_bSounding = 0;
    long m_tickOffset = 0;
    int m_grabX = 0;
    int m_grabY = 0;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    HBITMAP m_saveUnder = nullptr;
    HBITMAP m_picture = nullptr;
    int m_bShown = 0;
    HWND m_hwndPane = nullptr;
    CTrack* m_pTrack = nullptr;
    int m_port = -1;
    int m_channel = -1;
    int m_keyOffset = 0;
    int m_velOffset = 0;
};

// Removes the note under the pointer at a press and each note the pointer
// crosses while the button is down, each as one undo step.
class CNoteToolErase : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
};

// A vertical line dragged across the notes: each note sounds while the
// line is inside it. Whatever ends the drag (the release, a lost capture,
// the tool or its view going away) stops every note it sounds.
class CNoteToolScrub : public CNoteTool
{
public:
    using CNoteTool::CNoteTool;
    ~CNoteToolScrub() override;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

    // The line's x; kNoLine when there is none.
    static const int kNoLine = -2147483647 - 1;
    int m_xLine = kNoLine;

private:
    void step(HWND window, CNoteView* view, int oldX, int newX);
    void send(const CEvent& note, bool on);
    void stopAll();

    // The notes sounding now, as sent, with the route they went out on.
    std::vector<CEvent> m_sounding;
    int m_port = -1;
    int m_channel = -1;
    int m_keyOffset = 0;
    int m_velOffset = 0;
};

// The controller pane's pointer: a click picks a value (Ctrl or Shift
// toggle it), a rubber band over empty space picks the values inside it
// (Ctrl toggles them, Shift adds them, no key replaces the selection).
// Values are never dragged.
class CValueToolSelect : public CValueTool
{
public:
    CValueToolSelect(HCURSOR arrow, HCURSOR moveCursor, HCURSOR copyCursor);
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

    enum State
    {
        Idle = 0,
        Banding = 1
    };
    int m_state = Idle;

private:
    void drawBand(HWND window) const;
    void end(HWND window);

    RECT m_band = {};
    HCURSOR m_moveCursor;
    HCURSOR m_copyCursor;
};

// Inverts a rubber band (a dotted black frame) on the pane; drawing it
// again erases it.
void DrawRubberBand(HWND window, const RECT& band);
// Whether the application's selection holds the event.
bool IsSelectedEvent(CTrkEvtSelection* selection, CStream* stream, int index);
// A rubber band's release: selects each event of the track between the
// ticks that the band takes, or with toggle deselects it if it was
// selected; says each changed one through changed(stream, index). Returns
// whether any changed.
bool SelectBandEvents(CTrack* track, CTrkEvtSelection* selection, long from, long thru, bool toggle,
                      const std::function<bool(const CEvent&)>& takes,
                      const std::function<void(CStream*, int)>& changed);

// The value under pixel row y of the controller pane, kept to the kind's
// range, for the read-out.
int ValueAtRow(const CNoteView* view, int y);

// The controller pane's pencil: a freehand stroke (with Shift at the
// press, a straight line) written at the release as one undo step.
class CValueToolDraw : public CValueTool
{
public:
    using CValueTool::CValueTool;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

    static const int kNone = -2147483647 - 1;

protected:
    void drawRubberLine(HWND window, int x, int y) const;

    int m_lowest = 0;
    int m_highest = 0;
    int m_yLimit = 0;
    int m_xPrev = kNone;
    int m_yPrev = kNone;
    int m_xStart = 0;
    int m_yStart = 0;
    // Per pixel column: 0 nothing drawn, else the drawn row + 1.
    std::vector<int> m_columns;
    int m_bLine = 0;
    int m_bActive = 0;
};

// Removes every value of the pane's kind in the time range swept.
class CValueToolErase : public CValueTool
{
public:
    using CValueTool::CValueTool;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
    void OnMouseUp(HWND window, int x, int y, UINT keys) override;
    void OnCancelMode(HWND window) override;

private:
    int m_lowest = 0;
    int m_highest = 0;
    int m_xPrev = CValueToolDraw::kNone;
    int m_bActive = 0;
};

// A straight line of values from the press to the release.
class CValueToolLine : public CValueToolDraw
{
public:
    using CValueToolDraw::CValueToolDraw;
    void OnMouseDown(HWND window, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND window, int x, int y, UINT keys) override;
};

// The two ways a value stroke is written, each one undo step: velocities
// change the notes in place ("Draw Velocities"); controller values of the
// swept range are replaced on a copy of the track that is swapped in
// ("Draw Controllers"). rowAt gives the drawn row of a column, or -1 for
// none; notes take the row at the column of their start.
void CommitVelocities(CNoteView* view, int lowest, int highest, const std::vector<int>& rows);
void CommitControllers(CNoteView* view, int lowest, int highest, const std::vector<int>& rows);
