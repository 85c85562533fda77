// The staff view (View > Staff, command 304): the shown tracks as music
// notation, one staff a track or a treble/bass pair for a wide track, up to
// 24 staves. CStaffView owns the view window ("SV.1"), the staff pane
// ("SV.2") where the page is drawn, the ruler ("SV.3"), the scroll bars and
// the size grip, the page with its layout heap, and the notation fonts.
// Any number may be open.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/views/staff/engine/StaffLayoutView.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/render/StaffHighlightCache.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/staff/view/StaffLiveRecording.h"
#include "src32/wnx/views/staff/view/StaffViewRecord.h"
#include "src32/wnx/views/staff/view/tools/StaffEntrySettings.h"
#include "util/window/ToolTip.h"

class CIntToTrackPtrDict;
class CStaffTool;
struct StaffHit;
struct StaffHitQuery;

enum
{
    StaffViewCommandId = 304,
};

// Child ids of the view window.
enum StaffViewChildId
{
    SvPane = 0,
    SvRuler = 1,
    SvVScroll = 2,
    SvHScroll = 3,
    SvSizeGrip = 4,
};

class CStaffViewFactory : public CAppViewFactory
{
public:
    // {474F3600-58DB-11D0-9D8D-00AA00A351BE}
    void GetClassGuid(GUID* guid) override;
    // A new view on the tracks of the active view (else the track view's);
    // null when there are none, when a meter is too long or memory is short.
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override;
    int Terminate() override { return 1; }
};

CStaffViewFactory& GetStaffViewFactory();

// Sizes shared by every staff view, set by the factory's Init.
struct StaffViewSizes
{
    int scrollCx = 16;
    int scrollCy = 16;
    int rulerMarkerHeight = 20;
    int rulerTimeHeight = 24;
    int rulerHeight = 44;
};
extern StaffViewSizes StaffSizes;
// The top of the ruler's measure band (one line high, above a bottom margin
// of 4/10 line) in a ruler whose client area ends at rulerBottom.
int RulerMeasureBandTop(int rulerBottom);

// A marker drag in the ruler: 0 none, 1 pressed on a flag (or Ctrl on an
// empty place), 2 dragging the drop line; the pressed marker (-1 a new one)
// and the ruler x of the press and of the drawn drop line.
struct StaffRulerDrag
{
    int state = 0;
    int marker = -1;
    int startX = 0;
    int lastX = 0;
};

class CStaffView : public CAppView, public IStaffLayoutHost
{
public:
    // The view owns tracks from here on (null: none yet).
    explicit CStaffView(CIntToTrackPtrDict* tracks);
    ~CStaffView() override;

    // CAppView.
    CAppViewFactory* GetFactory() override { return &GetStaffViewFactory(); }
    HWND GetHwnd() override { return m_hwnd; }
    long GetHelpId() override { return StaffViewCommandId; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int all, CSet<CTrack*>* tracks) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    int CanPrint() override { return 1; }
    int Print() override;
    int PrintPreview() override;

    // IStaffLayoutHost.
    int LyricTextWidth(const char* text, int length) override;
    void ShowErrorId(int stringId) override;
    void CloseView() override;
    bool IsClosing() override { return m_closing; }

    // Gives the view a new track dictionary (owned from the call on, also
    // when it fails) and rebuilds the staves; 0 when a track could not be
    // made.
    int SetStaffTracks(CIntToTrackPtrDict* tracks);
    // Lays the whole page out again from the first shown measure at the
    // pane's width; StaffLayoutNothing when the view is closing.
    int Relayout();
    // The record SaveState writes.
    StaffViewRecord MakeRecord() const;
    // Applies a read record: options, and with fromLayout 0 the tracks.
    int ApplyRecord(const StaffViewRecord& record, int fromLayout);

    bool OnCreate(HWND window);
    void OnDestroy();
    void OnSize(int sizeType, int width, int height);
    void OnKey(int key, bool down);
    // The view's moves in time and down the staves (StaffTimeScroll.cpp),
    // by the codes of StaffScrollCode; 1 when the view moved.
    int ScrollTime(int code, int measure);
    int ScrollRows(int code, int staff);
    void OnPaint();
    void PaintPane(HWND pane);
    void RetitleWindow();
    // Keeps the page in step with the song (the update hints).
    void OnHint(unsigned code, LPARAM value);
    // WM_USER from the transport: playback started (the notes sounding at
    // now light up) or stopped (every note takes its resting colour).
    void OnTransportNote(bool started, long now);
    // What the pane's drawing needs: the colours' state at a Now, the
    // pane's frame, the Now line.
    StaffHighlightState HighlightState(long now) const;
    StaffRenderOptions RenderOptions(const StaffHighlightState* highlight) const;
    long NowTime() const { return m_nowTime; }
    // Whether the track is shown.
    bool ShowsTrack(int number) const;
    int NoteTicks() const { return m_entry.noteTicks; }
    int NoteLength() const { return m_entry.noteLength; }
    int NoteGrid() const { return m_entry.noteGrid; }
    bool NoteTied() const { return m_entry.noteTied; }
    int DrawKind() const { return m_entry.drawKind; }
    bool SnapOn() const { return m_entry.snapOn; }
    const SnapGrid& Snap() const { return m_entry.snapGrid; }

    // The tool bar's commands (the window's WM_COMMAND).
    void OnCommand(int id, HWND control, int notification);
    // Makes the tool of a tool button current (6 Select, 7 Draw, 8 Erase,
    // 9 Scrub).
    void SelectStaffTool(int commandId);
    // Ends a drag in the pane or the ruler: 0xFFFE cancels it, 0xFFFF
    // deletes what is dragged.
    void CancelStaffCapture(unsigned code);
    // Pedal events were shown or hidden: a Draw tool on pedals goes back
    // to quarter notes.
    void OnPedalSettingChanged();
    // The owner-drawn resolution combo and track button.
    bool OnMeasureItem(MEASUREITEMSTRUCT* item);
    bool OnDrawItem(const DRAWITEMSTRUCT* item);
    int ToolBarHeight() const;

    StaffLayoutView& Layout() { return m_layout; }
    const StaffFonts& Fonts() const { return m_fonts; }
    const CIntToTrackPtrDict* Tracks() const { return m_tracks; }
    int CheckedTool() const { return m_toolId; }
    HWND Pane() const { return m_paneWnd; }
    HWND Ruler() const { return m_rulerWnd; }

    // Mouse tools (StaffViewTools.cpp). The current tool; a switch ends a
    // drag of the old one first (as cancelled).
    void SetTool(StaffToolKind kind);
    CStaffTool* Tool() const { return m_tool; }
    StaffEntrySettings& Entry() { return m_entry; }
    // The written grid of new notes (32 straight, 48 triplet), which the
    // layout's positions and hit test read too.
    void SetNoteGrid(int grid);
    // The tool bar shows the entry settings again after a tool changed them.
    void ShowEntrySettings();
    CIntToTrackPtrDict* EditTracks() { return m_tracks; }
    // The song's measure shown in slot 1.
    int FirstMeasure() const;
    // A hit-test question at a pane point, with the view's insert kind
    // (when the tool draws), snap grid and pane size.
    StaffHitQuery HitQuery(int x, int y, bool findElements, bool chromatic, bool snap) const;
    // The hit test at a pane point of the mouse; a nudge between the keys
    // of a percussion line puts the pointer back on the line.
    StaffHitKind HitTest(int x, int y, bool findElements, bool chromatic, bool snap, StaffHit& hit) const;
    // Shows a time (and a key) under the pointer in the position field.
    void ShowPosition(const StaffHit& hit, bool withKey);
    // The staff pane's mouse messages, for the current tool.
    LRESULT OnPaneMouse(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    // A right click on an element of the page opens its property dialog.
    void OnPaneRightButton(HWND pane, int x, int y);
    // Ends a drag the pane holds with a mouse-up of these key flags.
    void EndPaneCapture(UINT keys);
    // The ruler's mouse and keys (StaffRulerMouse.cpp); unhandled messages
    // go to DefWindowProc.
    LRESULT OnRulerMessage(HWND ruler, UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the ruler where it meets paint (StaffRulerPaint.cpp).
    void PaintRuler(HDC dc, const RECT& paint);
    // Inverts the ruler's time band over the range being dragged, else over
    // the application selection; a second call removes it. A null dc draws
    // on the ruler's own.
    void InvertRulerSelection(HDC dc);
    StaffRulerDrag& RulerDrag() { return m_rulerDrag; }

private:
    // Escape or Delete during a drag in the pane or the ruler.
    void endDrag(unsigned code);
    void runPrintJob(bool preview);
    void fillPrintTarget(StaffPrintTarget& target);
    // The Now line follows the Now; the page moves on when it leaves it.
    void followNow(long now);
    // The transport's current take while it records into a shown track,
    // else null; the layout reads it from here on.
    CStream* currentTake();
    void repaintHeldNotes(HDC dc, HWND pane, CStream* take, const RECT& area);
    // The dictionary's keys again from the tracks' numbers.
    void rekeyTracks();
    // Destroys the window now (the song may be going away).
    void closeNow();
    bool buildToolBar();
    // The command parts of the tool bar.
    void pickTracks();
    void pickNoteValue(int id);
    void pickElement(int id, int notification);
    void toggleDot(int notification);
    void toggleTriplet(int notification);
    void promptNoteTicks();
    void switchSnap(int notification);
    void chooseResolution(int notification);
    void switchOption(bool& option, int id);
    // The automatic grid from the note settings; the length field too.
    void snapUpdate();
    void lengthUpdate();
    // Lays the page out after a command; false when the view is closing.
    bool relayoutAfterCommand();
    void statusLine(int stringId);

    HWND m_hwnd = nullptr;
    HWND m_rulerWnd = nullptr;
    HWND m_paneWnd = nullptr;
    HWND m_vScrollWnd = nullptr;
    HWND m_hScrollWnd = nullptr;
    HWND m_sizeGripWnd = nullptr;
    long m_nowTime = 0;
    CToolTip m_toolTips;
    HFONT m_letterFont = nullptr;
    int m_toolId = StaffToolDrawId;
    bool m_closing = false;
    bool m_creating = false;
    CIntToTrackPtrDict* m_tracks = nullptr;
    StaffLayoutView m_layout;
    StaffFonts m_fonts;
    CStaffTool* m_tool = nullptr;
    StaffEntrySettings m_entry;
    StaffLiveRecording m_live;
    // The resting and lit pictures of the pane the playback colours are
    // copied from; made again after the pane is painted.
    mutable StaffHighlightCache m_pictures;
    StaffRulerDrag m_rulerDrag;
    // A layout reading the take holds its lock: errors wait until it is given back.
    bool m_holdingTake = false;
    int m_deferredError = 0;
};

// The view of a staff view window, else null.
CStaffView* StaffViewOf(HWND window);
LRESULT StaffViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaffPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaffRulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
