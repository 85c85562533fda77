// The staff view's mouse tools: the common base CStaffTool over CTool, and
// the select, draw, erase and scrub tools. The staff pane hands its mouse
// messages to the view's current tool; each change a tool makes to the song
// is one undo step.
#pragma once

#include <vector>

#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/wndbase/Tool.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"

class CStaffView;
class CTrack;

// Key flags of a mouse-up that ends a drag from the keyboard: Escape (and a
// tool change) cancels, Delete removes what is dragged.
enum : UINT
{
    StaffCancelDrag = 0xFFFE,
    StaffDeleteDrag = 0xFFFF,
};

enum
{
    StaffDragTimer = 1,
};

class CStaffTool : public CTool
{
public:
    using CTool::CTool;
    virtual bool IsDrawTool() const { return false; }
    virtual bool IsSelectTool() const { return false; }
    virtual bool IsScrubTool() const { return false; }
    // The note entry settings changed: a held drag follows them at once.
    virtual void RetrackMouse(HWND pane, CStaffView* view);
    virtual void OnRightClickWhileDragging(HWND, int, int) {}
    virtual void OnControlKey(CStaffView*, bool) {}
    virtual void OnToolTimer(HWND, UINT_PTR) {}
};

// The view of a staff pane (the pane's parent is the view window).
CStaffView* StaffViewOfPane(HWND pane);
// The values of the element under a press (its kind and hit) become the
// view's note entry settings; the snap grid follows them. The select tool
// calls it when a drag begins, the draw tool at a press on an element.
void AdoptGrabbedValues(CStaffView* view, int kind, const StaffHit& hit);

// One note sent at once on a track's route, which remembers what it sent so
// that its note-off reaches the same port, channel and key even after the
// settings or the track changed.
class StaffSoundingNotes
{
public:
    void Start(CTrack* track, const CEvent& note);
    void Stop(const CEvent& note);
    void StopAll();
    bool Empty() const { return m_notes.empty(); }
    ~StaffSoundingNotes() { StopAll(); }

private:
    struct Sent
    {
        CTrack* track;
        int port, channel, keyOffset, velOffset;
        CEvent note;
    };
    std::vector<Sent> m_notes;
};

// Picks by click and rubber band; drags the selection in time, across the
// shown tracks and in pitch (staff steps, or semitones after a right click);
// Ctrl at the release copies.
class CStaffToolSelect : public CStaffTool
{
public:
    explicit CStaffToolSelect(HCURSOR arrow) : CStaffTool(arrow) {}
    bool IsSelectTool() const override { return true; }
    void OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND pane, int x, int y, UINT keys) override;
    void OnMouseUp(HWND pane, int x, int y, UINT keys) override;
    void OnCancelMode(HWND pane) override;
    void OnRightClickWhileDragging(HWND, int, int) override { m_chromatic = !m_chromatic; }
    void OnControlKey(CStaffView* view, bool down) override;
    void OnToolTimer(HWND pane, UINT_PTR id) override;

    enum
    {
        Idle = 0,
        Pressed = 1,
        Dragging = 2,
        Banding = 3
    };
    int DragState() const { return m_state; }

private:
    struct Extent
    {
        long minTime, maxEnd;
        int minEntry, maxEntry;
        int minKey, maxKey;
        // The notes' levels: their keys, on a percussion staff their
        // display notes.
        int minLevel, maxLevel;
    };
    void beginDrag(HWND pane, CStaffView* view, UINT keys);
    void computeExtent(CStaffView* view);
    void drawRect(HWND pane, CStaffView* view, const RECT& page, bool band) const;
    RECT outlineRect(HWND pane, CStaffView* view) const;
    void dragTo(HWND pane, CStaffView* view, int x, int y, UINT keys);
    void selectBand(CStaffView* view, UINT keys);
    int levelAt(CStaffView* view, int staff, int pageY, const StaffHit& hit) const;
    // Past an edge the view moves a beat or a staff; true when it moved.
    bool scrollPastEdge(HWND pane, CStaffView* view, int& x, int& y);
    // The band's anchor corner on the page as it is laid out now.
    POINT bandAnchor(HWND pane, CStaffView* view) const;

    int m_state = Idle;
    bool m_chromatic = false;
    int m_pressKind = 0;
    StaffHit m_grabbed;
    bool m_wasSelected = false;
    int m_pressX = 0, m_pressY = 0;
    long m_startTime = 0, m_curTime = 0;
    int m_startEntry = 0, m_curEntry = 0;
    int m_startStaff = 0, m_curStaff = 0;
    int m_startLevel = 0, m_curLevel = 0;
    int m_startStep = 0, m_curStep = 0;
    int m_startKey = 0, m_curKey = 0; // the grabbed note's key, and the key it would land on
    long m_timeOffset = -1;
    bool m_dropOk = true;
    bool m_outlineShown = false;
    RECT m_outline = {};
    RECT m_band = {}; // page pixels: anchor (left, top), moving corner (right, bottom)
    // The anchor from the x of its measure and the y of its level, which
    // stay with the music when the view moves.
    int m_anchorDx = 0, m_anchorDy = 0;
    bool m_bandShown = false;
    Extent m_extent = {};
};

// The pencil: a click on a staff inserts a note with the view's note entry
// settings (three for a triplet), on a lane a lane element (a pedal press
// with its release two quarters later); dragging an element moves it, Ctrl
// at the press copies it. While the button is held a ghost shows where the
// element goes and the ghost note sounds; whatever ends the drag silences
// it.
class CStaffToolDraw : public CStaffTool
{
public:
    explicit CStaffToolDraw(HCURSOR pencil) : CStaffTool(pencil) {}
    ~CStaffToolDraw() override;
    bool IsDrawTool() const override { return true; }
    void OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND pane, int x, int y, UINT keys) override;
    void OnMouseUp(HWND pane, int x, int y, UINT keys) override;
    void OnCancelMode(HWND pane) override;
    void RetrackMouse(HWND pane, CStaffView* view) override;
    void OnRightClickWhileDragging(HWND, int, int) override { m_chromatic = !m_chromatic; }

    bool GhostShown() const { return m_ghost.event.GetType() != CEvent::None; }
    bool GhostSounding() const { return !m_audition.Empty(); }

private:
    bool grabbing() const { return m_press.event.GetType() != CEvent::None; }
    void drawGhost(HWND pane, CStaffView* view, const StaffHit& hit);
    void eraseGhost(HWND pane, CStaffView* view);
    // The ghost's rectangle in XOR: drawn twice it is gone.
    void xorGhostRect(HWND pane, CStaffView* view) const;
    RECT ghostRect(CStaffView* view, const StaffHit& hit) const;
    void drop(HWND pane, CStaffView* view, int x, int y, UINT keys);
    bool insertNew(CStaffView* view, int dropKind, const StaffHit& hit, const CEvent& ev);

    // A note's ghost: the note head in the playing colour with its stem
    // (and tie), drawn over a saved strip of the pane that erasing puts
    // back. The Now line is kept out of the saved strip.
    void drawNoteGhost(HWND pane, CStaffView* view, const StaffHit& hit);
    void eraseNoteGhost(HWND pane, CStaffView* view);

    bool m_active = false; // the press took the capture and the drop has not come
    bool m_chromatic = false;
    bool m_moved = false;
    StaffHit m_press;  // the grabbed element, or event kind None when the press inserts
    StaffHit m_ghost;  // where the ghost shows, or event kind None
    RECT m_ghostRect = {};    // page pixels: a lane ghost's frame, a note ghost's strip
    HBITMAP m_saveUnder = nullptr; // the pane under a note ghost's strip
    bool m_ghostIsNote = false;
    StaffSoundingNotes m_audition;
};

// Removes every note head and lane element the pointer touches while the
// button is held, one undo step each.
class CStaffToolErase : public CStaffTool
{
public:
    explicit CStaffToolErase(HCURSOR eraser) : CStaffTool(eraser) {}
    void OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND pane, int x, int y, UINT keys) override;
    void OnMouseUp(HWND, int, int, UINT) override {}
    void OnCancelMode(HWND) override {}
};

// A vertical line that follows the pointer while the button is held: each
// shown note sounds while the line lies inside it. Releasing, a lost
// capture, a tool change or the view closing silences every note it sounds.
class CStaffToolScrub : public CStaffTool
{
public:
    explicit CStaffToolScrub(HCURSOR scrub) : CStaffTool(scrub) {}
    ~CStaffToolScrub() override;
    bool IsScrubTool() const override { return true; }
    void OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys) override;
    void OnMouseMove(HWND pane, int x, int y, UINT keys) override;
    void OnMouseUp(HWND pane, int x, int y, UINT keys) override;
    void OnCancelMode(HWND pane) override;

    static const int NoLine = -2147483647 - 1;

private:
    // One step of the line to x (NoLine: the release); repainted says the
    // pane was just painted anew, without the old line.
    void scrubTo(HWND pane, CStaffView* view, int x, bool repainted);

    bool m_active = false; // the press took the capture and the release has not come
    int m_lineX = NoLine;
    long m_tick = 0x7FFFFFFF;      // the tick last scrubbed to
    long m_scanStart = 0x7FFFFFFF; // the first tick of the last scan
    StaffSoundingNotes m_sounding;
};
