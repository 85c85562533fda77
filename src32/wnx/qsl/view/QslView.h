// The QSL view's object: nothing in the program creates one (its window
// class does not exist), but its saved state is fixed so that layouts and
// song files that name the view stay readable: the window's placement, 44
// bytes.
#pragma once

#include "src32/wnx/shell/views/AppView.h"

class CQslView : public CAppView
{
public:
    explicit CQslView(HWND window) : m_window(window) {}

    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override { return m_window; }
    long GetHelpId() override;
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;

private:
    HWND m_window;
};
