// The system-exclusive bank view ("SYSX.1"): a list of the song's 256 bank
// slots with buttons to send a bank or all, switch a bank's auto-send flag,
// choose its port and delete it. At most one is open; its factory is in no
// view registry and no command opens it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"

extern const char kSysxViewClass[];  // "SYSX.1"

// Control ids: row numbers of the view's control table.
enum SysxControl
{
    SysxList = 0,
    SysxSendButton = 1,
    SysxSendAllButton = 2,
    SysxAutoButton = 3,
    SysxPortButton = 4,
    SysxDeleteButton = 5,
    SysxControlCount = 6
};

class CSysxView : public CAppView
{
public:
    CAppViewFactory* GetFactory() override;
    HWND GetHwnd() override;
    long GetHelpId() override;
    CTrkEvtSelection* GetSelection() override { return nullptr; }
    // The window's placement, 44 bytes.
    int SaveState(CFile* file) override;
    int LoadState(CFile* file, const GUID* guid, long length, int fromLayout) override;
};

class CSysxViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

CSysxViewFactory& GetSysxViewFactory();

// The open view's window, null while closed.
HWND SysxViewWindow();
// The selected bank number of the open view's list (-1 without a view).
int SysxViewSelectedBank();
