// The audio view (View > Audio, command 321): the audio clips of a set of
// the song's tracks as waveforms against time, one row per track, with a
// ruler and marker strip above and track headers at the left. Several may
// be open at once. Window classes "AV.1" (the view), "AV.2" (wave pane),
// "AV.3" (ruler and marker strip) and "AV.4" (track headers).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/views/audio/pictures/AudioViewPictureCache.h"
#include "src32/wnx/views/audio/pictures/PendingPictureSet.h"
#include "src32/wnx/views/audio/zoom/AudioSnap.h"
#include "src32/wnx/views/audio/zoom/ZoomScrollAxis.h"
#include "util/window/ToolTip.h"

class CAudEvent;
class CAudioTool;
class CFile;
class CStream;
class CTrack;
class CTempoMap;
class CFileRef;

class CAudioViewFactory : public CAppViewFactory
{
public:
    // {388C04E0-5458-11D0-9D8D-00AA00A351BE}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override;
};

CAudioViewFactory& GetAudioViewFactory();

// Pixel sizes of the view's parts, measured once when the view type starts.
struct AudioViewLayoutMetrics
{
    int scrollWidth = 16;
    int scrollHeight = 16;
    int buttonWidth = 20;
    int buttonHeight = 17;
    int buttonTop = 1;
    int stripHeight = 13;
    int paneTop = 49;
    int headerWidth = 20;
    int screenWidth = 1024;
    int screenHeight = 768;
};
extern AudioViewLayoutMetrics AudioViewLayout;

// What a new audio view starts with; every view writes its changes back.
struct AudioViewDefaultSettings
{
    int timeFormat = 0; // 0 measure:beat:tick, 1 SMPTE, 2 samples
    int timeZoomNum = 1, timeZoomDen = 512;
    int rowZoomNum = 1, rowZoomDen = 512;
    int snapNum = 4, snapDen = 1;
    int snapOn = 0;
    int drawPlayingAudio = 0;
    int snapToZero = 1;
};
AudioViewDefaultSettings& GetAudioViewDefaults();
void InitAudioViewDefaults();

// One clip of a row: the stream and event index it lives at, its start
// sample and the engine's clip.
struct AudioRowClip
{
    CStream* stream;
    int index;
    long start;
    CAudEvent* clip;
};

// What lies under a point of the wave pane.
struct AudioHit
{
    bool hit = false;
    bool inside = false;
    bool onLabel = false;
    bool onKnob = false;
    int row = -1;
    AudioRowClip clip = {nullptr, 0, 0, nullptr};
    RECT rect = {0, 0, 0, 0};
};

// The volume line being dragged, shown as the row's waveform scaled by it:
// a gain (16384 unity) running linearly from left to right sample. No
// preview while left is -1.
struct AudioLinePreview
{
    int row = -1;
    long left = -1;
    long right = 0;
    long gainLeft = 0;
    long gainDelta = 0; // gain at the right minus gain at the left
};

// The selected part of a clip being painted, in samples.
struct AudioClipSelection
{
    bool selected = false;
    long from = 0;
    long thru = 0;
};

struct CAudViewTrk
{
    CTrack* track = nullptr;
    int number = -1;
    std::vector<AudioRowClip> clips; // by start; equal starts keep their order
};

class CAudioView : public CBaseWindow, public CAppView, private PendingPictureOwner
{
public:
    explicit CAudioView(HWND window);
    ~CAudioView() override;

    // Children, first tool, cache and rows; false makes creation fail.
    bool Setup();

    // CAppView
    CAppViewFactory* GetFactory() override { return &GetAudioViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return 321; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int all, CSet<CTrack*>* tracks) override;
    int GetSelectedTrackNumbers(int flag, CSet<int>* numbers) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    void SelectAllTracks() override;
    void SelectNoTracks() override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSize(int type, int width, int height);
    // The frame lines and the face behind the button row and the ruler.
    void OnPaint();
    void OnCommand(int id, int code, LPARAM control = 0);
    // captured: a window held the mouse when the key came.
    void OnKey(int key, bool down, bool captured = false);
    void OnTimer(UINT id);
    void OnUpdateHint(unsigned code, LPARAM data);
    void SetNowLine(long time, bool inSamples);
    void SetTimeFormat(int format);

    bool RebuildRows(int track);
    int RowOfTrack(int number) const;
    void ComputeAudioEnd();

    void PaintWavePane(HWND pane);
    // Wave files dropped on the wave pane.
    void OnDropFiles(HDROP drop);
    void PaintRuler(HWND pane);
    void PaintHeaders(HWND pane);
    void DrawNowLine(HDC dc, long sample);

    // Pulse marks of the timing extraction, drawn over the wave pane until
    // the next repaint.
    void ShowPulseMarks(const std::vector<std::pair<long, long>>& pulses);
    void HidePulseMarks();
    void PaintPlaceholder(HDC dc, const RECT& box, const RECT& band);
    // Label and tick spacing of the SMPTE ruler, in samples.
    void GetSmpteRulerSpacing(long* labels, long* ticks) const;

    AudioSnapContext SnapContext() const;

    // Mouse gestures of the wave pane that the view handles itself.
    bool HitTest(int x, int y);
    RECT GetEventRect(int row, long start, long end) const;
    void DrawVolumeKnob(HDC dc, const RECT& r, int value);
    void OnWaveMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys);
    // A right press in the wave pane: with Shift on a clip the clip's
    // properties, otherwise the tool's right press and the context menu.
    void OnRightButtonDown(HWND window, int x, int y, UINT keys);
    // The context menu at a point of the window; its choice comes back as
    // WM_COMMAND to the view.
    void ShowContextMenu(HWND window, int x, int y);
    HMENU GetContextMenu() const { return m_contextPopup; }
    void OnHeaderMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys);
    // Every pane's pointer move: the position read-out, a knob or marker
    // drag, the cursor for the spot, then the tool.
    void OnMouseMove(HWND window, int x, int y, UINT keys);
    // The read-out's text for a point of a pane ("X = ..., Y = ...%").
    void ReadoutText(HWND window, int x, int y, bool exact, long exactSample, char* text, int size);
    // The ruler below its marker strip: presses go to the current tool (a
    // double click steps the time format), moves to the tool and, while the
    // ruler holds the capture outside a scrub and playback, move Now.
    void OnRulerMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys);
    void OnRulerMouseMove(HWND pane, int x, int y, UINT keys);
    void OnRulerMouseUp(HWND pane, int x, int y, UINT keys);
    // The marker strip (AudioMarkerStrip.cpp): a flag under a ruler point,
    // the three marker edits on the pressed marker, and the strip's press,
    // drag, release, cancel, right press and keys.
    bool MarkerHitTest(int x, int y) const;
    int AddMarkerAt(long tick);
    int MoveMarkerTo(long tick);
    int DeleteMarkerAt(int index);
    void MarkerStripPress(HWND ruler, int x, int y, UINT keys);
    void MarkerStripDrag(HWND ruler, int x, UINT keys);
    void MarkerStripRelease(HWND ruler, int x, UINT keys);
    // False when no marker gesture was under way.
    bool CancelMarkerStrip(HWND ruler);
    void OnRulerRightButtonDown(HWND ruler, int x, int y);
    void OnRulerKey(HWND ruler, int key, bool down);
    // A capture taken away mid-gesture ends it without a change.
    void OnRulerCaptureChanged(HWND ruler);
    // 0 idle, 1 pressed, 2 dragging; the marker pressed (-1 for a new one).
    int m_markerStripState = 0;
    int m_markerIndex = -1;
    int m_markerPressX = 0;
    int m_markerDropX = 0;
    // Moves, release and cancel of a tool gesture begun in the headers.
    void OnHeaderCapturedMouse(HWND pane, UINT message, int x, int y, UINT keys);
    void OnWaveMouseUp(HWND pane, int x, int y, UINT keys);
    void OnWaveCancelMode(HWND pane);
    void OnWaveCaptureChanged(HWND pane);
    void RenameEvent();
    // After an edit of a clip made with this view as the sender (which the
    // change notice skips): the row is read again, since the stream freed
    // the clip object the row pointed at, and the clip is repainted.
    void AfterOwnEdit(const AudioHit& edited);
    // The audio event properties of the clip last hit; true when it changed.
    bool OpenEventProperties();

    // The current tool: the tool button's id makes a new one unless the
    // current tool already has it; false keeps the current tool.
    bool SelectTool(int id);
    // Makes the tool current when it attaches (tests hand in their own).
    bool SetTool(std::unique_ptr<CAudioTool> tool);
    CAudioTool* GetTool() const { return m_currentTool.get(); }

    // What the tools use of the view: the selection's rectangle over the
    // rows of its tracks, its repaint, the tracks marked in this view, the
    // snap, Now, and scrolling at the pane's edges.
    RECT GetSelectionRect() const;
    void InvalidateSelection();
    void ClearSelection();
    // Tracks from the view, repaint, and the other views told.
    void RefreshSelection();
    void MarkTrack(int track, bool on);
    void ToggleRowTrack(int row);
    long SnapSample(long sample, int mode) const;
    void SnapRange(long* from, long* thru) const;
    long SnapSampleToTick(long sample, int mode) const;
    // The clip's nearest zero crossing to a sample when that snap is on.
    long SnapToZeroInClip(const AudioRowClip& clip, long sample) const;
    // Moves the Now line to the sample and the song's Now to its tick.
    void SetNowAtSample(long sample);
    // The same for the snapped sample at x, with the song paused.
    void SetNowAtX(int x);
    // Clamps a wave-pane point into the pane, scrolling one line toward
    // where it left; true when it scrolled.
    bool AutoScrollPoint(POINT* point);

    AudioHit m_hit;
    POINT m_press = {0, 0};
    bool m_knobDrag = false;
    int m_knobValue = 0;

    ZoomScrollAxis m_time;
    ZoomScrollAxis m_rows;
    int m_timeFormat = 0;
    long m_audioEnd = 0;
    std::vector<CAudViewTrk> m_rowList;
    std::map<int, CTrack*> m_shown;
    AudioViewPictureCache m_cache;
    PendingPictureSet m_pending;
    long m_now = -1;
    long m_sampleRate = 44100;
    bool m_nowShown = true;
    bool m_painting = false;
    bool m_skipNextNow = false;
    // A scrub holds the transport: the ruler leaves Now alone meanwhile.
    bool m_scrubbing = false;
    bool m_rowsStale = false;
    int m_tool = 5;
    std::unique_ptr<CAudioTool> m_currentTool;
    std::set<long> m_edges;
    AudioSnap m_snap;
    std::set<int> m_ownTracks;
    HWND m_wave = nullptr;
    HWND m_ruler = nullptr;
    HWND m_headers = nullptr;
    CToolTip m_toolTip;
    HBITMAP m_placeholderBits = nullptr;
    HBRUSH m_placeholder = nullptr;
    SIZE m_textCell = {8, 16};
    std::vector<std::pair<long, long>> m_pulseMarks;
    AudioLinePreview m_linePreview;
    // The preview's gain at a sample of a row, 16384 (unity) outside it.
    long PreviewGain(int row, long sample) const;
    // Whether the preview covers the sample of the row (its right end
    // excluded).
    bool InPreview(int row, long sample) const;

private:
    // PendingPictureOwner
    void StartPollTimer(unsigned period) override;
    void StopPollTimer() override;
    bool DrawingHeldBack() override;
    bool IsPictureReady(CFileRef* picture) override;
    void InvalidateRow(int row) override;

    bool BuildRow(CAudViewTrk& row);
    bool BuildRows(int track);
    RECT KnobRect() const;
    void BeginKnobDrag(HWND pane, int x);
    void TrackKnobDrag(HWND pane, int y, bool final);
    void EndKnobDrag(bool apply);
    // Where the knob's clip is now: its index in the pressed stream while
    // the song still holds that stream and the stream the clip; -1 when an
    // edit made meanwhile (an Undo through the frame's keys) took either.
    int KnobClipIndex() const;
    // Shows the pointer again when a knob drag hid it, and frees it.
    void RestorePointer();
    // The tick of the first and of the last sample of pixel x.
    long TickAtX(int x) const;
    long LastTickAtX(int x) const;
    void DrawMarkerDropLine(int x);
    void SetMarkerGestureCursor(bool copy) const;
    HWND m_knobPane = nullptr;
    bool m_pointerHidden = false;
    void DropFiles(HDROP drop, UINT count);
    RECT RowBand(int row) const;
    void CheckButtons();
    bool StepZoom(ZoomScrollAxis& axis, bool in, bool shift);
    void PaintClip(HDC dc, const RECT& box, const RECT& band, const AudioRowClip& clip, int row,
                   const AudioClipSelection& part);
    // The context menu: the resource's first pop-up with the plug-ins'
    // items at its top and the event properties last.
    void LoadContextMenu();
    HMENU m_contextMenu = nullptr;
    HMENU m_contextPopup = nullptr;
    // The clip under the right click that showed the menu: its command
    // arrives after the pointer may have moved on.
    AudioHit m_contextHit;

    // The scroll bar and panes of each controller.
    class AxisWindows : public ZoomScrollWindows
    {
    public:
        AxisWindows(CAudioView* view, bool vertical) : m_view(view), m_vertical(vertical) {}
        int PanePixels() override;
        void SetScrollRange(int range) override;
        void SetThumb(int position) override;
        void EnableScrollBar(bool enable) override;
        void ScrollPanes(int shift) override;
        void InvalidatePanes() override;

    private:
        HWND Bar() const;
        CAudioView* m_view;
        bool m_vertical;
    };
    AxisWindows m_timeWindows{this, false};
    AxisWindows m_rowWindows{this, true};
};

// Every live audio view, and the active one (null when another window is).
extern std::set<CAudioView*> OpenAudioViews;
extern CAudioView* ActiveAudioView;

// Frames per second of the song's SMPTE format (30 for drop-frame).
long SmpteFramesPerSecond(const CTempoMap* tempos);
// s as "hh:mm:ss:ff", rounded to the nearest frame, with the song's offset.
void SampleToSmpteText(const CTempoMap& tempos, long s, long rate, char* text);

