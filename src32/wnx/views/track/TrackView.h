// The track view: the song's principal MDI window ("TV.1"), made once at
// start-up and kept for the program's whole run. It holds the track list
// pane "TV.2", the splitter "TV.3" and the clips pane "TV.4", with the
// scroll bars, zoom buttons, snap box and size grip around them, and owns
// the current track, the row geometry both panes share and the time
// geometry of the clips pane.
//
// The class is split across files by concern: the frame and its layout
// (TrackViewFrame.cpp), the stored settings and the view record
// (TrackViewSettings.cpp), the track list's painting (TrackListPaint.cpp),
// its keys and mouse (TrackListInput.cpp), the row drag
// (TrackRowDrag.cpp), the cell edits (TrackListEdit.cpp) and the clips
// pane: its messages, mouse and keys (TrackClipsPane.cpp), painting
// (TrackClipsPaint.cpp), ruler and marker strip (TrackClipsRuler.cpp),
// scrolling and hints (TrackClipsScroll.cpp) and waveforms
// (TrackClipsPictures.cpp), over the window-free geometry and picture
// cache in clips/.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include "src32/wnx/shell/values/SnapGrid.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/views/track/TrackColumns.h"
#include "src32/wnx/views/track/clips/ClipPendingPictures.h"
#include "src32/wnx/views/track/clips/ClipWavePictureCache.h"
#include "src32/wnx/views/track/clips/ClipsGeometry.h"

class CAudEvent;
class CFile;
class CStream;
class CTrack;
class CToolTip;

// Window classes of the frame and its panes.
extern const char kTrackViewClass[];     // "TV.1"
extern const char kTrackListClass[];     // "TV.2"
extern const char kTrackSplitterClass[]; // "TV.3"
extern const char kTrackClipsClass[];    // "TV.4"

// Child ids of the frame.
enum TrackViewChild
{
    kChildTrackList = 1,
    kChildSplitter = 2,
    kChildClips = 3,
    kChildTimeScroll = 4,
    kChildTrackScroll = 5,
    kChildZoomInTime = 6,
    kChildZoomOutTime = 7,
    kChildZoomInRows = 8,
    kChildZoomOutRows = 9,
    kChildSnap = 10,
    kChildSizeGrip = 11
};

// The mouse state both panes share.
enum TrackDragMode
{
    kDragIdle = 0,
    CLIPDRAG_PRESSED = 1,        // left press on a clip, not yet a drag
    CLIPDRAG_MOVE = 2,           // moving or copying the selected clips
    CLIPDRAG_BAND = 3,           // rubber band, or a region with Alt
    CLIPDRAG_RULER = 4,          // time range in the ruler
    CLIPDRAG_MARKER_PRESSED = 5, // press in the marker strip
    CLIPDRAG_MARKER = 6,         // dragging a marker line
    kRowDragArmed = 7,
    kRowDragging = 8
};

// The track list's own drags (besides the row drag).
enum TrackListDrag
{
    kListDragNone,
    kListDragSelect,
    kListDragResize,
    kListDragReorder,
    kListDragSpin
};

// The row-drag timer of the track list.
const UINT_PTR kRowDragTimer = 3;
const UINT kRowDragDelay = 300;

// The frame's buttons: cxB x cyB pixels, set by the factory's init.
extern int TrackViewButtonWidth;
extern int TrackViewButtonHeight;

class CTrackView : public CAppView
{
public:
    explicit CTrackView(HWND frame);
    ~CTrackView() override;

    // CAppView
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_hwnd; }
    int CanCloseAll() override { return 0; }
    long GetHelpId() override { return 301; }
    int IsViewKind(int kind) override { return kind == 2; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int kind, CSet<CTrack*>* tracks) override;
    int GetSelectedTrackNumbers(int flag, CSet<int>* numbers) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    void SelectAllTracks() override;
    void SelectNoTracks() override;

    // Frame (TrackViewFrame.cpp)
    void CreateChildren();
    void LayoutPanes(int sizeType, int width, int height);
    void Relayout();
    void OnFrameCommand(int id, int code, HWND control);
    void SetTimeZoom(int zoom);
    void SetRowZoom(int zoom);
    int SetCurrentTrack(int track);
    void InvalidateTrackRow(HWND pane, int track);
    void UpdateTrackScrollBar();
    // Scrolling (TrackClipsScroll.cpp): scroll-bar codes; 1 when scrolled.
    void UpdateTimeScrollBar();
    int ScrollTracks(int code, int position);
    // The track list's line steps: delta rows up (< 0) or down.
    void ScrollTracks(int delta);
    int ScrollTime(int code, int position);
    void ShowContextMenu(const char* menuName, POINT screen);
    void OnSplitterMessage(HWND splitter, UINT message, WPARAM wParam, LPARAM lParam);

    // Settings (TrackViewSettings.cpp)
    void LoadSettings();
    void SaveSettings();
    void MakeRowFont();
    int DoOptionsDialog();

    // Track list (TrackListPaint.cpp, TrackListInput.cpp)
    LRESULT OnListMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintList(HWND pane);
    void SetCurrentCell(int x, int row);
    // Another row of the track list, in the current column.
    void SetCurrentRow(int row);
    void SetCurrentCellOfColumn(int column, int row);
    void MoveCurrentCellByKey(int key);
    void SelectTrackRow(int row, bool decide);
    bool GetCellRect(int kind, int track, RECT* rect);
    void RedrawCell(int kind);
    void InvalidateNumberCell(int track);
    void InvalidateNumberColumn();
    void DrawFocusFrame();
    void DrawFocusFrameOn(HDC dc);
    int VisibleRows();
    int RowHeight() const;
    int RowTop(int track) const;
    void CancelListDrag();
    void OnListHint(unsigned code, LPARAM value);
    void ToggleAllTracks();
    void DeleteTrackKey();
    // Whether the typed character opens the current cell's editor as its
    // first letter: then it is text and runs no command.
    bool TypingStartsCellEdit(int c) const;

    // Row drag (TrackRowDrag.cpp)
    void ArmRowDrag(POINT press);
    void OnRowDragTimer();
    void OnRowDragMove(POINT point);
    void OnRowDragRelease(POINT point);
    void EndRowDrag();

    // Cell edits (TrackListEdit.cpp)
    int EditCurrentCell(int key, int firstChar);
    int EditCellValue(int key, int firstChar, void* value, long min, long max);
    // The Track Properties dialog on the current track, focused on the
    // field of column kind; 1 after OK.
    int RunTrackParamsDialog(int kind);
    int EnsureCurrentTrack(int track, int* created);
    int GetRecordSource(int track, int* input);
    void RouteInputToCurrentTrack(int input);
    void StartSpinDrag(int column);
    void OnSpinMove(POINT point, WPARAM buttons);
    void RouteByShiftClick();
    void InsertTrack();
    void DeleteTrack();

    // Clips pane (TrackClipsPane.cpp: messages, mouse and keys)
    LRESULT OnClipsMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    ClipsGeometry Geometry() const;
    long XOfTime(long t) const { return Geometry().X(t); }
    long TimeOfX(long x) const { return Geometry().T(x); }
    long RightTime() const { return Geometry().RightTime(); }
    long Snap(long t) const;
    int HitTestClip(int x, int y, int* track, CStream** clip, int inset);
    void OnClipsLButtonDown(int x, int y, WPARAM keys);
    void OnClipsLButtonUp(int x, int y, WPARAM keys);
    void OnClipsMouseMove(int x, int y, WPARAM keys);
    void OnClipsRButtonDown(int x, int y);
    void OnClipsTimer();
    void OnClipsKey(int key, int down);
    void OnClipsDropFiles(HDROP drop);
    void EndClipsDrag();
    void ClearClipSelection();
    void DrawBand(const RECT& r);
    RECT SnapRegionRect(RECT r) const;
    void DrawMoveOutline(const RECT& r);
    void ShowDragTime(long t);
    void SetPaneCursor(HCURSOR cursor);
    // Scrolls during a drag when x is beyond the pane; answers the pixels
    // scrolled (negative to the left).
    int AutoScrollTime(int x);

    // Clips pane drawing (TrackClipsPaint.cpp)
    void PaintClips(HWND pane);
    // The whole painting into dc over the update rectangle (also used to
    // paint into a bitmap).
    void PaintClipsOn(HDC dc, const RECT& update, bool erase);
    void GetClipRect(CStream* s, RECT* rect);
    void DrawClipContents(HDC dc, CStream* s, const RECT* clip);
    void DrawClipName(HDC dc, const char* name, const RECT* clip, int dx);
    void DrawNowLine(HDC dc, long t);
    void ShowNow(long t);
    void InvalidateClip(CStream* s);
    void InvalidateRuler();
    void InvalidateSelection();

    // Waveforms (TrackClipsPictures.cpp)
    void DrawWavePicture(HDC dc, const RECT* rc, long startSample, CAudEvent* ev, int cxWhole, long firstSample,
                         long endSample);
    void DrawPendingPicture(HDC dc, const RECT* rc);
    bool TransportBusy() const;
    static bool PictureReady(void* handle);

    // Ruler and marker strip (TrackClipsRuler.cpp)
    void OnRulerPress(int x, WPARAM keys);
    void OnMarkerStripPress(int x, WPARAM keys);
    void OnMarkerStripRightPress(int x);
    void OnRulerOrMarkerMove(int x, WPARAM keys);
    void OnRulerOrMarkerRelease(int x, WPARAM keys);
    int HitTestMarker(int x, int y);
    void InvertRulerRange(const RECT* r, int snap);
    void DrawMarkerLine(int x);
    HCURSOR MarkerDragCursor(bool ctrl) const;
    int AddMarkerAt(long t);
    int MoveMarkerTo(long t);
    int DeleteMarker(int index);
    void OnClipsHint(unsigned code, LPARAM value);

    // The view found from a pane's or the frame's window.
    static CTrackView* FromPaneHandle(HWND window);

    HWND m_hwnd = nullptr;
    HWND m_hwndTrackList = nullptr;
    HWND m_hwndSplitter = nullptr;
    HWND m_hwndClips = nullptr;
    HWND m_hwndTimeScroll = nullptr;
    HWND m_hwndTrackScroll = nullptr;
    HWND m_hwndZoom[4] = {};
    HWND m_hwndSnap = nullptr;
    HWND m_hwndSizeGrip = nullptr;
    CToolTip* m_pToolTip = nullptr;
    HCURSOR m_cursors[10] = {};
    HBITMAP m_hPatternBitmap = nullptr;
    HBRUSH m_hPatternBrush = nullptr;

    int m_nTopTrack = 0;
    int m_nCurTrack = 0;
    TrackColumn m_aColumns[kTrackColumnCount] = {};
    int m_nSplitCols = 0;
    int m_nFirstCol = 0;
    int m_nCurCol = 2;

    HBITMAP m_hCheckBitmap = nullptr;
    SIZE m_sizeCheck = {};
    HBITMAP m_hMidiBitmap = nullptr;
    SIZE m_sizeMidi = {};
    HBITMAP m_hAudioBitmap = nullptr;
    SIZE m_sizeAudio = {};
    HFONT m_hFont = nullptr;
    bool m_bOwnFont = false;

    // Track list drags.
    TrackListDrag m_listDrag = kListDragNone;
    int m_nDragColumn = -1;      // column being reordered
    int m_nResizeColumn = -1;    // column being resized
    int m_nDragTrack = -1;       // track of the row drag
    int m_nLastDragSelect = -1;  // last drag-selected track
    bool m_bSelectState = false; // state a drag-select gives
    int m_bAllSelected = 0;
    HBITMAP m_hColumnImage = nullptr;
    HBITMAP m_hColumnUnder = nullptr;
    POINT m_ptColumnImage = {};
    SIZE m_sizeColumnImage = {};
    int m_dxColumnGrab = 0;
    int m_xResizeLine = -1;
    int m_ySpinLast = -1;
    RECT m_rcSpinCell = {};

    int m_cyText = 8;
    CSet<int> m_setClipTracks;
    bool m_bShiftStart = false;
    int m_nNextInput = 0;
    bool m_bSwallowChar = false;

    long m_tLeft = 0;
    long m_tNow = 0;
    int m_cxClips = 0;
    int m_cyClips = 0;
    int m_yRows = 0;
    int m_nDragMode = kDragIdle;
    RECT m_rcDrag = {};
    bool m_bDragDrawn = false;
    int m_xDragOrigin = 0;
    int m_yDragOrigin = 0;
    int m_dxGrab = 0;
    int m_dyGrab = 0;
    int m_dxSnap = 0;
    int m_bAltDrag = 0;
    int m_nPressTrack = 0;
    CStream* m_pPressClip = nullptr;
    int m_bPressSelected = 0;
    int m_xMarkerPress = 0;
    int m_xMarker = 0;
    int m_iMarker = -1;
    HCURSOR m_hPaneCursor = nullptr;
    ClipWavePictureCache m_pictures;
    ClipPendingPictures m_pending;
    SnapGrid m_snap;
    int m_bVerticalRules = 1;
    int m_bDrawClipNames = 1;
    int m_bDrawClipContents = 0;
    int m_bDrawPlayingAudio = 0;
    int m_bSetNowOnRightClick = 0;
    int m_nPPQ = 120;
    int m_nZoomTime = 10;
    int m_nZoomRows = 2;
    int m_nScanBack = 128;
    int m_cxSplitBar = 0;
    int m_nSplitColsSaved = 0;
    int m_xSplitDrag = -1;
};

// The one view and its frame window; null outside its life.
extern CTrackView* TheTrackView;

// The current track (0 without a view) and setting it (returns the old).
int TrackViewCurrentTrack();
int SetTrackViewCurrentTrack(int number);
// Selects or deselects every track of the song for the application
// selection; deselecting also empties the active selection.
void SelectAllTrackViewTracks(int select);

// The program's unit sizes: U the average width, V the line height of the
// semi-bold standard font (at least 8).
int TrackUnitX();
int TrackUnitY();

// Track number of the current song, null when it has none (or the number
// is outside 0..255).
CTrack* ClipsSongTrack(int number);
