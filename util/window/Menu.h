// A thin owner of a menu handle, used for context menus built at run time.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class VLWUTIL_API CMenu
{
public:
    // destroy set: the destructor destroys the menu. Clear: the menu stays
    // alive after this object (it belongs to a window or another owner).
    explicit CMenu(int destroy = 1);
    ~CMenu();
    // Copying copies the handle and the flags: both objects then refer to
    // one menu.

    // Make an empty menu bar or pop-up menu (a menu this object already has
    // is destroyed first when this object destroys its menu). 0 on failure.
    BOOL Create();
    BOOL CreatePopup();
    // Destroys the menu and forgets it.
    void Destroy();

    // Inserts a string item before position (-1 appends): greyed and
    // disabled when enabled is 0, checked when checkMark is set, the
    // default (bold) item when isDefault is set. 0 on failure.
    BOOL Add(unsigned id, const char* text, int enabled, int checkMark, int isDefault,
             unsigned position);
    // Inserts a separator before position (-1 appends).
    BOOL AddSeparator(unsigned position);

    // Tracks the pop-up menu at the screen point (x, y); the chosen command
    // goes to owner as WM_COMMAND. Unless leftButtonOnly is set, the right
    // button chooses too. The platform's result (nonzero on success).
    int PopUp(int x, int y, HWND owner, int leftButtonOnly);

    operator HMENU() const { return m_hMenu; }

private:
    BOOL attach(HMENU menu, int popup);

    HMENU m_hMenu;
    int m_bPopup;
    int m_bDestroy;
};
