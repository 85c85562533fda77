// The panel view: an MDI window (view type 324) that shows one panel's
// widget tree under a tool strip (Snapshot, Record, Update), follows
// playback through one merged stream per song track, and reacts to the
// shell's update hints. The client window's input handling is in
// PanelClient.cpp.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/PanelPlayback.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"

class CMultiStream;
class CTrack;

class CPanelView : public CPanelModel, public CBaseWindow, public CAppView
{
public:
    explicit CPanelView(HWND frame);
    ~CPanelView() override;

    // Creation after the constructor: tool strip, client window, the
    // automatic panel of the collected tracks, MIDI input; 0 on failure.
    int CreateWindows();
    // The frame window is being destroyed: the view leaves the open panels,
    // its window and the song's streams, and only waits to be deleted.
    void LeaveWindow();
    static CPanelView* FromWindow(HWND window);

    // CAppView
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override;
    long GetHelpId() override { return 324; }
    CTrkEvtSelection* GetSelection() override;
    int CollectTracks(int all, CSet<CTrack*>* tracks) override;
    int GetSelectedTrackNumbers(int, CSet<int>*) override { return 1; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    ViewLoadProblem LoadProblem(std::string* window) const override;
    void SaveViewData() override;
    void LoadViewData() override;

    // CPanelModel's window services.
    bool HasWindow() const override;
    void InvalidatePanelRect(const PanelRect& rect, bool erase) override;
    void RedrawWidgetValue(CWidget* widget, int oldValue) override;
    void WidgetShownChanged(CWidget* widget) override;
    int GetTrackPlayback(int track, CMultiStream** stream, int* played) override;
    int RecordActionEvent(CAction* action, int track, const CEvent& event) override;
    void ForgetRecordedAction(CAction* action) override;

    HWND GetFrameWindow() const;
    HWND GetClientWindow() const { return m_client; }
    // The mouse capture for a widget's drag: taken only when no widget
    // holds it.
    void TakeCaptureWidget(CWidget* widget, HWND window);
    void ReleaseCaptureWidget(CWidget* widget);
    POINT GetScrollOrigin() const { return m_scroll; }
    void SetScrollOrigin(POINT origin) { m_scroll = origin; }
    // A device context of the client with the scroll origin and the
    // halftone palette; released by the caller with ReleasePreparedDC.
    HDC GetPreparedDC();
    void ReleasePreparedDC(HDC dc);
    void RedrawValueText(CWidget* widget);

    void UpdateFromTracks(long now, int reset);
    void RebuildTrackStreams();
    void UpdateScrollBars(int bar);
    void MarkPanelModified();
    void UpdatePanelTitle();
    int IsModifiedSinceSave() const { return m_modifiedSinceSave; }
    int IsChanged() const { return m_changed; }
    void SetChanged(int changed) { m_changed = changed; }
    void SetModifiedSinceSave(int modified) { m_modifiedSinceSave = modified; }
    const std::string& GetName() const { return m_name; }
    void SetName(const char* name);
    int GetRecordMode() const { return m_recordMode; }
    int GetCharWidth() const { return m_charWidth; }
    int GetCharHeight() const { return m_charHeight; }
    int GetSizedOnce() const { return m_sizedOnce; }
    void RepaintAll();
    // The window's own widget recording (the shared takes).
    void EndWidgetRecording();

    LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnHint(unsigned code, LPARAM data);

private:

    void onSize(WPARAM type, int width, int height);
    void onCommand(int id, int code, HWND control);

    HWND m_frame;
    HWND m_client = nullptr;
    HWND m_tips = nullptr;
    HWND m_buttons[3] = {};
    int m_modifiedSinceSave = 0;
    int m_changed = 0;
    std::string m_name;
    int m_charWidth = 8;
    int m_charHeight = 16;
    int m_recordMode = 0;
    int m_sizedOnce = 0;
    POINT m_scroll = {0, 0};
    CPanelPlayback m_playback;
    WPARAM m_lastSizeType = SIZE_RESTORED;
    bool m_destroying = false;
    // Why the last LoadState refused its record, and the panel's name then.
    ViewLoadProblem m_loadProblem = ViewLoadProblem::Damaged;
    std::string m_loadProblemWindow;
};

// The current song's Now (0 without a song).
long CurrentNowForPanels();

// The live panel views and the one whose frame was activated last.
std::set<CPanelView*>& PanelViews();
extern CPanelView* ActivePanelView;

// The tool strip's controls and the client's class names.
constexpr int kPanelSnapshotButton = 5;
constexpr int kPanelRecordButton = 6;
constexpr int kPanelUpdateButton = 7;
extern const char kPanelFrameClass[];
extern const char kPanelClientClass[];

LRESULT PanelFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PanelClientMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
