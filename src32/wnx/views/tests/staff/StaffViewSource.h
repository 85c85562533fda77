// What a test that opens staff views needs besides its frame: the notation
// font, the font metrics the tool bar is laid out from, the staff view's
// window classes, and a collecting view, made the active view, whose tracks
// new staff views show. Close puts back what Open changed.
#pragma once

#include <string>

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/tests/TrackSourceView.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"

class StaffViewSource
{
public:
    // Empty when all is ready, else what failed.
    std::string Open()
    {
        m_oldLineHeight = LineHeight;
        m_oldCharWidth = AveCharWidth;
        m_oldActive = ActiveViewWindow;
        m_open = true;
        if (!font.added())
            return "the notation font was not added: " + font.path();
        LineHeight = 16;
        AveCharWidth = 7;
        if (!GetStaffViewFactory().RegisterClasses() || !GetStaffViewFactory().Init())
            return "the staff view classes were not registered";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SourceProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "StaffTestSource";
        ::RegisterClassA(&wc); // already there after the first test
        SourceView() = &collecting;
        collecting.window = ::CreateWindowA("StaffTestSource", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            ::GetModuleHandleA(nullptr), nullptr);
        if (!collecting.window)
            return "the collecting view's window was not made";
        ActiveViewWindow = collecting.window;
        return std::string();
    }
    // After the test's staff views are gone.
    void Close()
    {
        if (!m_open)
            return;
        m_open = false;
        ActiveViewWindow = m_oldActive;
        if (collecting.window)
            ::DestroyWindow(collecting.window);
        collecting.window = nullptr;
        SourceView() = nullptr;
        LineHeight = m_oldLineHeight;
        AveCharWidth = m_oldCharWidth;
    }

    NotationFontFile font;
    TrackSourceView collecting;

private:
    bool m_open = false;
    int m_oldLineHeight = 0;
    int m_oldCharWidth = 0;
    HWND m_oldActive = nullptr;
};
