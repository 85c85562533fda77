// A thin owner of one tool-tip window ("tooltips_class32") for a window's
// controls.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class VLWUTIL_API CToolTip
{
public:
    CToolTip();
    // Destroys the tool-tip window.
    ~CToolTip();
    // Copying copies the window, the owner and the module: both objects then
    // refer to one tool-tip window.

    // Makes the tool-tip window, owned by owner, showing tips even while the
    // owner is inactive; module is where string ids are looked up. active
    // switches the tips on or off. 0 when the window cannot be made.
    BOOL Create(HWND owner, HINSTANCE module, int active);
    // Switches the tips on or off.
    void Enable(int active);
    // Destroys the tool-tip window.
    void Destroy();

    // Gives the control window tool the tip text; owner (null: the owner
    // given to Create) is the window that gets the tip's notifications. The
    // result of TTM_ADDTOOL: nonzero on success.
    BOOL Add(HWND tool, const char* text, HWND owner = nullptr);
    // The same with the text of string stringId of the module given to
    // Create.
    BOOL Add(HWND tool, int stringId, HWND owner = nullptr);

    // The tool-tip window, null while there is none.
    HWND GetWindow() const { return m_hWnd; }

private:
    HWND m_hWnd;
    HWND m_hWndOwner;
    HINSTANCE m_hInstance;
};
