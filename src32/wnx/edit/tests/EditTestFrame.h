// A frame of the test's own for the edit tests: an MDI client whose children
// are views that hold a selection and log the hints they receive, and a new
// current song. Hints are sent, not posted, while the frame lives, so each
// step's log is complete when the step returns. The destructor closes every
// view, destroys the song and puts the program's globals back.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "src32/wnx/shell/views/AppView.h"

class CSeq;
class CTrkEvtSelection;

class CLoggingView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override { return nullptr; }
    HWND GetHwnd() override { return m_window; }
    long GetHelpId() override { return -1; }
    CTrkEvtSelection* GetSelection() override { return m_selection.get(); }

    // The hints in arrival order, "code value"; hints 16 and 17 add
    // " present" when the stream or track was still in the current song
    // when the hint came.
    std::vector<std::string> TakeHints();

    HWND m_window = nullptr;
    std::unique_ptr<CTrkEvtSelection> m_selection;
    std::vector<std::string> m_hints;
};

class CEditTestFrame
{
public:
    CEditTestFrame();
    ~CEditTestFrame();
    CEditTestFrame(const CEditTestFrame&) = delete;
    CEditTestFrame& operator=(const CEditTestFrame&) = delete;

    // A new view with an empty selection over every track of the song.
    CLoggingView* OpenView();
    // Destroys the view's window; the view and its selection go with it.
    void CloseView(CLoggingView* view);

    HWND m_frame = nullptr;
    HWND m_client = nullptr;
    CSeq* m_song = nullptr;

private:
    CSeq* m_oldSong = nullptr;
    int m_oldPostRedraws = 1;
};
