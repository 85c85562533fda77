// The piano-roll view (View > Piano Roll, command 303): the notes of one
// track on a grid of keys against time, with a keyboard at the left, a time
// ruler with markers above and a controller pane below. Any number may be
// open. CNoteView owns the view window ("NV.1"), its panes ("NV.2" notes,
// "NV.3" ruler, "NV.4" keyboard, "NV.5" splitter, "NV.6" controller pane,
// "NV.7" value scale), its controls and its two current tools; the panes
// find it through the window dictionary and work on its fields.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <functional>

#include "seqeng/model/instruments/FindBankPatch.h"
#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/views/pianoroll/AuditionNote.h"
#include "src32/wnx/views/pianoroll/NoteGeometry.h"
#include "src32/wnx/views/pianoroll/ValueGeometry.h"
#include "util/window/ToolTip.h"

class CNameList;
class CNoteTool;
class CValueTool;
class CEvent;
class CStream;
class CTrack;
struct NoteViewRecord;

class CNoteViewFactory : public CAppViewFactory
{
public:
    // {3C01CA00-9009-11D0-BBF3-00AA00A864A5}
    void GetClassGuid(GUID* guid) override;
    // Every call opens a new view on the active view's track.
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override;
    int Terminate() override;
};

CNoteViewFactory& GetNoteViewFactory();

// Child control ids of the view window.
enum NoteViewChildId
{
    NvZoomOutKeys = 0,
    NvZoomInKeys = 1,
    NvZoomOutTime = 2,
    NvZoomInTime = 3,
    NvPickTrack = 4,
    NvToolSelect = 5,
    NvToolDraw = 6,
    NvToolErase = 7,
    NvToolScrub = 8,
    NvToolLine = 9,
    NvSnapBox = 11,
    NvRuler = 12,
    NvNotes = 13,
    NvKeys = 14,
    NvKeyScroll = 15,
    NvSplitter = 16,
    NvCtrl = 17,
    NvScale = 18,
    NvCtrlScroll = 19,
    NvTimeScroll = 20,
    NvSizeBox = 21,
    NvKindCombo = 22,
    NvNumberCombo = 23,
    NvChannelCombo = 24
};

// The key flags with which Escape and Delete end a captured gesture.
const UINT kNoteGestureCancel = 0xFFFE;
const UINT kNoteGestureDelete = 0xFFFF;

class CNoteView : public CBaseWindow, public CAppView
{
public:
    CNoteView(HWND window, CTrack* track);
    ~CNoteView() override;

    // Makes the tools, the panes and the controls; false when any of them
    // cannot be made (the window's creation then fails).
    bool Create();

    // CAppView.
    CAppViewFactory* GetFactory() override { return &GetNoteViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return 303; }
    int IsViewKind(int kind) override { return kind == 1; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int all, CSet<CTrack*>* tracks) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    // The coordinate model of the panes (NoteGeometry.h).
    NoteGeometry Geometry() const;
    int RowHeight() const { return Geometry().RowHeight(); }
    int TickToX(long tick) const { return Geometry().TickToX(tick); }
    int LengthToWidth(long ticks) const { return Geometry().LengthToWidth(ticks); }
    long XToTick(int x) const { return Geometry().XToTick(x); }
    int KeyToY(int key) const { return Geometry().KeyToY(key); }
    int YToKey(int y) const { return Geometry().YToKey(y); }
    long TickRight() const;
    int NotePaneHeight() const;
    int NotePaneWidth() const;
    int BottomKey() const { return Geometry().BottomKey(NotePaneHeight()); }
    long ScanBackStart() const;
    long DisplayLength(unsigned duration) const;
    // Visits every event of the track from the scan-back start up to (not
    // including) tickEnd, the streams in the track's order.
    void ForEachEventBefore(long tickEnd, const std::function<void(CStream*, int, const CEvent&)>& visit) const;

    void OnSize(int sizeType, int cx, int cy);
    void OnCommand(int id, HWND control, int notification);
    void OnKey(int key, int down);
    void OnUpdateHint(unsigned code, LPARAM data);
    int OnHScroll(int code, int position);
    int ScrollKeys(int code, int position);
    void UpdateHorzScrollBar(long tick);
    void UpdateVertScrollBar();
    void FitKeysToNotes();
    int SetTrack(int number);
    // Switches both tools to the pair of a tool button (5-9); false when
    // the pair cannot be made, leaving the old pair current.
    bool SelectToolPair(int id);
    // The tool button that is on, 5 to 9; -1 when none is.
    int CurrentToolButton() const;
    void SetControllerKind(int kind);
    // The number box (NoteCtrlNumberCombo.cpp): the instrument's names of
    // the kind (null for velocity, wheel and aftertouch), the box filled with
    // them, a typed name or number read back (the old number when neither).
    CNameList* GetControllerNameList() const;
    void FillNumberCombo();
    int ParseControllerNumber(const char* text) const;
    void ApplyControllerNumberText();
    // The current number's name, or the number, as the box's text.
    void ShowControllerNumberText();
    void OnNumberComboSelected();
    void SubclassControllerNumberEdit();
    // 16383 for the 14-bit kinds (wheel, RPN, NRPN), else 127.
    int GetControllerMax() const;
    // Whether the controller pane edits the event: any note for velocities,
    // else the kind's events of the pane's channel (and number).
    bool IsControllerEvent(const CEvent& event) const;
    // The lowest row a value stroke reaches in a pane of that height.
    int ValueYLimit(int paneHeight) const;
    // Re-derives the key names and drum mode from the instrument assigned to
    // the track's port and channel and the bank and patch in effect at tick;
    // the flags (either may be null) tell what changed. The caller redraws.
    void UpdateNoteNames(long tick, bool resetFinder, bool* namesChanged = nullptr, bool* drumChanged = nullptr);
    // UpdateNoteNames, then the keyboard redrawn when the names changed and
    // the note pane when drum mode did.
    void RefreshNoteNames(long tick, bool resetFinder);
    // The name of a key in the view's list; diatonic names are spelled in
    // the key signature in effect at tick.
    void GetKeyName(int key, char* text, int size, long tick = 0) const;
    // The key signature at tick, moved by the track's key offset when that
    // is not whole octaves.
    int KeySignatureAt(long tick) const;
    // The view's note-name list while the instrument definitions still
    // hold it; null once it was deleted (or before one was found).
    CNameList* NoteNames() const;
    // Whether the keyboard shows a piano (diatonic names) or a name a row.
    bool ShowsPiano() const;
    // The "NoteNameList" dialog; 1 when it was confirmed.
    int DoNoteNameListDialog();

    // Note pane (NotePane.cpp).
    void PaintNotePane(HWND window);
    // Zone 0 (nothing hit, stream null, index -1) to 3; tick gets XToTick(x).
    int HitTestNote(HWND window, int x, int y, CStream** stream, int* index, long* tick);
    RECT GetNoteRect(CStream* stream, int index) const;
    // With alsoValue and velocities shown, also the note's velocity bar.
    void InvalidateNote(CStream* stream, int index, bool alsoValue = false);
    void DrawNowLine(HWND window, HDC dc, long tick);
    void DrawMarkerLines(HDC dc, const RECT& paint, long tickEnd);
    void OnNowChanged(long now);
    // While recording into the view's track, the notes recorded since the
    // first one that may still sound drawn up to now (LiveRecording.cpp).
    void DrawRecordingNotes(long now, long oldNow);
    int EraseNoteAt(HWND window, int x, int y);
    // Note Properties for the note at (x, y) of the note pane; a beep when
    // no note is there.
    void DoNoteParamsDialog(int x, int y);
    // Replaces the note as one undo step ("Modify Event"); a note that was
    // selected stays selected at its new place. 0 on failure.
    int ModifyEventKeepSelection(CStream* stream, int index, CStream* newStream, const CEvent& event, int* newIndex);

    // The other panes.
    void PaintRuler(HWND window);
    void OnRulerLButtonDown(HWND window, int x, int y, UINT keys);
    void OnRulerMouseMove(HWND window, int x, int y, UINT keys);
    // Also the cancel entry: keys 0xFFFE (Escape) or 0xFFFF (Delete).
    void OnRulerLButtonUp(HWND window, int x, int y, UINT keys);
    void OnRulerRButtonDown(HWND window, int x, int y);
    // Another window took the mouse from the ruler: a marker gesture or a
    // selection drag ends without a change.
    void OnRulerCaptureLost(HWND window);
    // Delete and Escape while the ruler has the focus, and Ctrl during a
    // marker gesture; every other key is swallowed there, so that keys
    // meant for the marker strip never scroll or edit the view behind it.
    void OnRulerKey(HWND window, int key, int down);

    // Marker strip (NoteMarkerStrip.cpp).
    bool IsInMarkerStrip(int y) const;
    bool HitTestMarkerFlag(int x, int y) const;
    // Adds a marker at tick (a copy of marker m_iDragMarker when that is 0
    // or more) through the marker dialog; 0 when nothing was added.
    int AddMarkerAt(long tick);
    int MoveMarkerTo(long tick);
    int DeleteMarkerAt(int index);
    // Inverts the drop line of a marker drag; a second call erases it.
    void DrawMarkerDragLine(int x);
    void SetMarkerGestureCursor(bool copy);
    void OnMarkerStripLButtonDown(HWND window, int x, int y, UINT keys);
    // False when the move is not part of a marker gesture.
    bool OnMarkerStripMouseMove(HWND window, int x, int y, UINT keys);
    bool OnMarkerStripLButtonUp(HWND window, int x, UINT keys);
    void CancelMarkerGesture(HWND window);
    // Inverts the selection band at m_tickSelFrom..m_tickSelThru; a second
    // call erases it.
    void RedrawSelectionBand(HWND window);
    void PaintKeyboard(HWND window);
    void PaintKeyNames(HDC dc, const RECT& paint);
    void OnKeyboardLButtonDown(HWND window, int x, int y, UINT keys);
    void OnKeyboardMouseMove(HWND window, int x, int y, UINT keys);
    void OnKeyboardLButtonUp(HWND window, int x, int y, UINT keys);
    // The press ended without a release (WM_CANCELMODE, or the capture
    // taken away): the note stops and it ends as a plain release.
    void OnKeyboardCaptureLost(HWND window);
    // Frames (by inverting) the rows of keys a..b in the keyboard and the
    // note pane; a second call erases the frame.
    void InvertKeyRange(int a, int b);
    // Invalidates every selected note in view (and their velocity bars).
    void RedrawSelectedNotes();
    void PaintControllerPane(HWND window);
    void PaintValueScale(HWND window);
    // The controller pane's value axis (ValueGeometry.h) at its height now.
    ValueGeometry ValueAxis() const;
    // The controller pane's scroll bar brought to the top value and range.
    void UpdateValueScrollBar();
    // Scrolls the controller pane and the value scale by a scroll-bar code
    // (line codes by one pixel row); 1 when they moved.
    int ScrollValues(int code, int position);
    // The value of an event of the pane's kind (velocity for any note);
    // false with 0 for every other event.
    bool GetControllerValue(const CEvent& event, int* value) const;
    // The bar of an event in the controller pane; empty for events the pane
    // does not show.
    RECT GetValueBarRect(CStream* stream, int index) const;
    // Invalidates an event's bar, and with alsoNote a velocity's note.
    void InvalidateValueBar(CStream* stream, int index, bool alsoNote);
    // The first event of the pane, from the left edge in stream order, whose
    // bar holds the point; false (stream null, index -1) when none does.
    // tick gets XToTick(x).
    bool HitTestValueBar(HWND window, int x, int y, CStream** stream, int* index, long* tick);
    // The time and value under the pointer in the ruler's top strip (the
    // wheel relative to its centre); not drawn again when unchanged.
    void ShowValueReadout(long tick, int value);
    void ShowNoteReadout(long tick, int key, bool force);
    // A note's duration, as beats and ticks, at the right of the read-out
    // strip while it is being resized; an empty read-out when show is false.
    void ShowDurationReadout(bool show, unsigned duration);

    CTrack* m_pTrack = nullptr;
    long m_tickLeft = 0;
    long m_tickNow = 0;
    int m_nTrack = 0;
    int m_nCtrlKind = 0;
    int m_nCtrlNumber = 0;
    int m_nCtrlChannel = 0;
    int m_nPPQ = 480;
    int m_nScanBack = 256;
    int m_nTopKey = kNoteTopKeyDefault;
    int m_nZoomTime = 50;
    int m_nZoomKeys = 2;
    uint16_t m_wDefDuration = 480;
    int m_nDefVelocity = 100;
    int m_nDefChannel = 0;
    int m_nCtrlTopValue = 127;
    int m_nCtrlPaneHeight = 132;
    int m_nCtrlScale = 1;
    int m_bRulerClickPending = 0;
    long m_tickRulerAnchor = 0;
    long m_tickRulerLast = 0;
    long m_tickSelFrom = 0;
    long m_tickSelThru = 0;
    int m_xRulerDown = 0;
    int m_yRulerDown = 0;
    // Set from a plain press in the selection zone to the end of its click
    // or drag (the capture and the pointer's confinement are held then).
    int m_bRulerSelecting = 0;
    SnapGrid m_snap;
    CNoteTool* m_pNoteTool = nullptr;
    CValueTool* m_pValueTool = nullptr;
    int m_bUseAssigned = 1;
    int m_bDrumMode = 0;
    CNameList* m_pNoteNames = nullptr;
    CFindBankPatch m_findBankPatch;
    int m_bHideNotes = 0;
    HWND m_hwndNotes = nullptr;
    HWND m_hwndRuler = nullptr;
    HWND m_hwndKeys = nullptr;
    HWND m_hwndKeyScroll = nullptr;
    HWND m_hwndSplitter = nullptr;
    HWND m_hwndCtrl = nullptr;
    HWND m_hwndScale = nullptr;
    HWND m_hwndCtrlScroll = nullptr;
    HWND m_hwndTimeScroll = nullptr;
    HWND m_hwndSizeBox = nullptr;
    HWND m_hwndKindCombo = nullptr;
    HWND m_hwndNumberCombo = nullptr;
    HWND m_hwndChannelCombo = nullptr;
    CToolTip m_toolTip;
    HCURSOR m_hcurTabletop = nullptr;
    HCURSOR m_hcurMarkerDrag = nullptr;
    HCURSOR m_hcurMarkerCopy = nullptr;
    HCURSOR m_hcurMarkerMove = nullptr;
    int m_iDragMarker = -1;
    int m_xMarkerDown = -1;
    int m_xMarkerDrag = -1;
    int m_nMarkerDragState = 0;
    // The key the keyboard sounds while pressed, and the key first pressed.
    AuditionNote m_keyAudition;
    int m_nKeyAnchor = 0;
    int m_bKeyPressed = 0;

    // The size of the small square buttons and the scroll bars' thickness,
    // set when the view type starts.
    static int s_cxButton;
    static int s_cyButton;
    // The keyboard pane's background.
    static HBRUSH s_keyboardBrush;

private:
    static const int kNoteTopKeyDefault = 72;
    HWND createChild(const char* cls, const char* text, DWORD style, int id);
    void invalidatePanes(std::initializer_list<HWND> panes, bool erase = true);
    void redrawView();
    void applyRecord(const NoteViewRecord& record, int fromLayout);
    void endKeyPress(HWND keyboard, UINT keys);
    // Draws a read-out opaquely in the ruler's top strip, from leftChars
    // character widths to rightChars of them.
    void drawReadout(const char* text, int rightChars, int leftChars = 1);
};

// The view of a pane or of the view window; null when there is none.
CNoteView* GetNoteViewFromWindow(HWND window);
