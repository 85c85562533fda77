// The lyrics view (View > New > Lyrics, command 314): the lyric events of
// one track as editable running text, one syllable per note, written back
// into the track a moment after typing stops; it follows Now while the song
// plays, offers two fonts, a track picker, hyphenation and printing. Any
// number may be open. Window class "LV.1".
#pragma once

#include <string>
#include <vector>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "src32/wnx/shell/wndbase/BaseWindow.h"
#include "src32/wnx/views/track/lyrics/LyricText.h"
#include "util/window/ToolTip.h"

class CLyricViewFactory : public CAppViewFactory
{
public:
    // {14646782-F781-11CF-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override;
};

CLyricViewFactory& GetLyricViewFactory();

// One of the view's two fonts, kept in the registry.
struct LyricFont
{
    char face[32];
    int points;
    int weight;
    int italic;
};

class CLyricView : public CBaseWindow, public CAppView
{
public:
    explicit CLyricView(HWND window);
    ~CLyricView() override;

    // Makes the children for the track; false fails the creation.
    bool Create(CTrack* track);

    // Commits a pending edit now when the transport is stopped; otherwise
    // returns the edit's modified flag.
    virtual int CommitPending();

    CAppViewFactory* GetFactory() override { return &GetLyricViewFactory(); }
    HWND GetHwnd() override { return m_hWnd; }
    long GetHelpId() override { return 314; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int WantsPlainKeys() override { return 1; }
    int CollectTracks(int all, CSet<CTrack*>* tracks) override;
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
    int CanPrint() override { return 1; }
    int Print() override;
    int PrintPreview() override;

    // The text from the track; false (message shown, view closing) on
    // failure.
    bool RebuildLyricText();
    // Writes the edit's text into the track (while stopped), then rebuilds.
    void CommitLyricText();
    // The Hyphenate command.
    void HyphenateLyricText();
    void FollowNow(long now);
    void SelectFont(int which); // IDC_LYRICS_FONT_A or IDC_LYRICS_FONT_B

    void OnCommand(int id, int notification);
    void OnTimer(UINT_PTR id);
    void OnHint(unsigned code, LPARAM value);
    void OnSize(int width, int height);
    LRESULT EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    CTrack* GetTrack() const { return m_pTrack; }
    HWND GetEdit() const { return m_hEdit; }
    const std::vector<LyricSpan>& GetSpans() const { return m_spans; }
    const LyricFont& GetCurrentFont() const { return *m_pFont; }

private:
    void makeFont();
    void setTitle();
    void recentre();
    void chooseFont();
    void pickTrack();
    void paintHighlight(HWND edit);
    void close();

    CTrack* m_pTrack = nullptr;
    std::vector<LyricSpan> m_spans;
    HWND m_hEdit = nullptr;
    CToolTip m_toolTip;
    HFONT m_hFont = nullptr;
    int m_nLineHeight = 1;
    int m_nVisibleLines = 0;
    int m_nLastHighlighted = -1;
    WNDPROC m_editProc = nullptr;
    RECT m_rcHighlight = {};
    int m_bPlayingAtCentre = 0;
    int m_nCaretLine = -1;
    // Set while the view replaces the edit's text itself.
    bool m_bSettingText = false;
    LyricFont m_fontA = {};
    LyricFont m_fontB = {};
    LyricFont* m_pFont = &m_fontA;
};

// Whether the view type found a usable hyphenation library at registration.
int LyricHyphenationAvailable();
