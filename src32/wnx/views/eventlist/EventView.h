// The event list view: an MDI window ("EV.1") that shows every event of a
// chosen set of tracks as one time-ordered list, one event a row, in the
// list pane "EV.2" with a vertical and a horizontal scroll bar, a size box
// and the Pick Tracks button. Any number may be open, each on its own
// tracks.
//
// The class is split across files by concern: the frame, its children,
// its tracks, stored state and hints (EventViewFrame.cpp), the pane's
// drawing, scrolling, keys and mouse (EventListPane.cpp), editing a cell
// (EventFieldEdit.cpp), the whole-event keys: kind, insert, delete and
// audition (EventWholeEdits.cpp), and printing (EventListPrint.cpp).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/MultiStream.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "util/containers/TypedSet.h"
#include "util/window/ToolTip.h"

class CEvent;
class CStream;
class CTrack;

extern const char kEventViewClass[]; // "EV.1"
extern const char kEventPaneClass[]; // "EV.2"

// The view-type id and command of the view.
const int kEventViewType = 302;

// Child ids of the frame.
enum EventViewChild
{
    kEventChildPane = 1,
    kEventChildPick = 2,
    kEventChildVScroll = 3,
    kEventChildHScroll = 4,
    kEventChildSizeBox = 5
};

// Row scrolling codes beyond the scroll bar's (SB_LINEUP .. SB_BOTTOM).

class CEventView : public CBaseWindow, public CAppView
{
public:
    CEventView(HWND frame, const CSet<CTrack*>& tracks);
    ~CEventView() override;

    // CAppView
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return kEventViewType; }
    int IsViewKind(int kind) override { return kind == 0; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int kind, CSet<CTrack*>* tracks) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    int CanPrint() override { return 1; }
    int Print() override;
    int PrintPreview() override;

    // The view of a pane or of its frame; null when none.
    static CEventView* FromPaneHandle(HWND window);

    // Frame (EventViewFrame.cpp)
    void CreateChildren();
    void Layout(int sizeType, int width, int height);
    void PickTracks();
    void SetTitle();
    void AddTrack(int number, CTrack* track);
    void OnHint(unsigned code, LPARAM value);
    void Rebuild();
    void RebuildAt(long time);
    void Close();
    // After tracks were inserted or moved: the view's tracks under their
    // new numbers (a track that left the song is let go), the list rebuilt
    // and the title set again.
    void FollowRenumbering();
    // The track of a row's event (the end row: null), its stream and index.
    CTrack* RowTrack(int row);
    CTrack* TrackOfStream(const CStream* stream);
    CTrack* FirstTrack();

    // Pane (EventListPane.cpp)
    LRESULT OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    int VisibleRows();
    int LargestTopRow();
    int Offset() const;
    void ScrollRows(int code, int position, bool cursorFollows);
    void ScrollColumns(int code);
    bool MoveCursorToCell(int x, int y, RECT* cell);
    bool MoveCursorTo(int row, int column);
    void CursorKey(int key);
    void UpdateVScrollBar();
    void DrawCursorFrame(HDC dc);
    void InvalidateRowsFrom(int row, bool updateNow);
    void InvalidateRow(int row);
    void RepaintCursorCell();
    void RepaintMark(int row, bool selected);
    void FollowNow(long now);
    void SetNowToCursor();
    // The stream and index of the cursor row's event; on the end row a
    // beep and false.
    bool CursorEvent(CStream** stream, int* index);
    void OnKeyDown(int key, LPARAM flags);
    void OnKeyUp(int key);
    void OnChar(int character);
    // Whether the typed character opens the editor of a text (the first
    // value of a text, lyric, MCI command or expression event) as its first
    // letter: then it is text and runs no command.
    bool TypingStartsTextEdit(int character);
    void OnButtonDown(int x, int y, bool doubleClick, WPARAM keys);
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnButtonUp();
    void CancelMouse();
    RECT CellRect(int row, int column);

    // Field editing (EventFieldEdit.cpp)
    void EditEventField(int key, int firstChar);
    int EditCellValue(int key, int firstChar, int kind, void* value, long min, long max, bool wide);
    void ScrollToMovedRow(int row);

    // Whole events (EventWholeEdits.cpp)
    void EditKindColumn(CStream* stream, int index, CEvent* copy, CTrack* track);
    void InsertEventAtCursor();
    void DeleteEventAtCursor();
    int AuditionEventAtCursor(int press);

    // The view's tracks by number, ascending, and their merged events.
    CIntToTrackPtrDict m_tracks;
    CMultiStream m_events;
    int m_nTopRow = 0;
    int m_nCurRow = 0;
    int m_nCurCol = 1;
    int m_nFirstCol = 0;
    HWND m_hwndPane = nullptr;
    HWND m_hwndVScroll = nullptr;
    HWND m_hwndHScroll = nullptr;
    HWND m_hwndSizeBox = nullptr;
    HWND m_hwndPick = nullptr;
    CToolTip m_toolTip;
    // A repaint was asked for while the view printed.
    bool m_bRepaintDue = false;
};

// The bar width and height of the frame's scroll bars and button.
extern int EventViewBarWidth;
extern int EventViewBarHeight;
// Set while an event list prints: panes then only note that they need a
// repaint.
extern bool EventListPrinting;

// The next (direction 1) or previous track of tracks after track, wrapping
// at either end; a track not in the dictionary is answered unchanged.
CTrack* NextTrackInView(const CIntToTrackPtrDict& tracks, CTrack* track, int direction);
// Replaces an event of the song as one undo step, keeping it selected when
// it was; false when the replacement failed.
bool ModifyEventKeepSelection(CStream* stream, int index, CStream* target, const CEvent& event, HWND sender,
                              int afterEqualTimes, int* newIndex);
// The "EVENTKIND" dialog on event of track: 1 when its kind was changed.
int DoEventKindDialog(HWND parent, CTrack* track, CEvent* event);
// The print callback of every event list view.
int EventListPrintCallback(int code, int page, HDC hdc, struct PrintInfo* info);
// The pane that prints or previews.
extern HWND EventListPrintSource;
// The program's string table as the cell texts' source.
const char* EventListString(unsigned id);
// Beeps for a refused key or click.
void EventListBeep();
