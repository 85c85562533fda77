// Views for the tests of the hint broadcast, the command dispatch and the
// view framework: a view type whose windows record the hints they receive,
// keep a number as their saved state, and run the commands they are told
// to take; and a frame of the test's own with an MDI client, installed as
// the program's frame while the test runs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <set>
#include <utility>
#include <vector>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"

class CTestViewFactory;

class CTestView : public CAppView
{
public:
    explicit CTestView(CTestViewFactory* factory) : m_factory(factory) {}

    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_window; }
    long GetHelpId() override { return -1; }
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int IsViewKind(int kind) override { return kind == m_kind; }
    int CanCloseAll() override { return m_closable; }
    int WantsPlainKeys() override { return m_plainKeys; }
    int HandlesCommand(UINT id) override { return m_taken.count(id) != 0; }
    int IsViewCommandEnabled(UINT id) override { return m_enabled.count(id) != 0; }
    int ExecuteCommand(UINT id) override
    {
        m_executed.push_back(id);
        return 1;
    }
    void BeforeSave() override { ++m_beforeSaves; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

    HWND m_window = nullptr;
    int m_kind = -1;
    int m_closable = 1;
    int m_plainKeys = 0;
    long m_state = 0;
    long m_loadedState = -1;
    int m_beforeSaves = 0;
    // (code, value) of each WM_UPDATEHINT, in arrival order.
    std::vector<std::pair<unsigned, long>> m_hints;
    std::set<UINT> m_taken, m_enabled;
    std::vector<UINT> m_executed;

private:
    CTestViewFactory* m_factory;
};

class CTestViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override { *guid = m_guid; }
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override { return m_initResult; }

    GUID m_guid = {0x1f2e3d4c, 0x5b6a, 0x7988, {0x97, 0xa6, 0xb5, 0xc4, 0xd3, 0xe2, 0xf1, 0x00}};
    int m_kind = -1;
    int m_fails = 0;
    int m_initResult = 1;
};

// The test's frame: a top-level window with an MDI client, set as
// FrameWindow and MdiClientWindow; a control bar window that records its
// hints; and a new song as the current song. The destructor closes every
// window, destroys the song and puts the program's globals back.
class CSeq;

class TestFrame
{
public:
    TestFrame();
    ~TestFrame();

    HWND frame = nullptr;
    HWND client = nullptr;
    HWND controlBar = nullptr;
    CSeq* song = nullptr;
    // WM_SETTEXT calls the frame received (the caption).
    static int s_captionWrites;
    // Hints and WM_CONTROLBARNOW the control bar received.
    static std::vector<std::pair<unsigned, long>> s_barHints;
    static int s_barNows;

    // A new view window of factory, shown and active.
    CTestView* open(CTestViewFactory* factory);
    // The MDI client's children from the top.
    std::vector<HWND> children() const;
    // Dispatches every waiting message of this thread.
    static void pump();

private:
    CSeq* m_oldSong = nullptr;
};
