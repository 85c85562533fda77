// CAppViewFactory: one static object per view type that creates its
// windows and knows the type's class GUID.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CAppView;

class CAppViewFactory
{
public:
    virtual ~CAppViewFactory() = default;

    virtual void GetClassGuid(GUID* guid) = 0;
    virtual int IsClassGuid(const GUID* guid, long length);
    // mode 0: song with "LoadFromWrkFiles" on, 1: song with it off,
    // 2: layout file.
    virtual int MayOpenForLoad(int mode) { return mode == 0 || mode == 2; }
    // The new or already open view; null on failure.
    virtual CAppView* CreateOrActivate() = 0;
    virtual int IsOpen() { return 0; }
    virtual int RegisterClasses() { return 1; }
    virtual int Init() { return 1; }
    virtual int Terminate() { return 1; }

    // A new hidden MDI child of the MDI client; its view, or null.
    CAppView* CreateViewWindow(const char* className, const char* title, LPARAM param, int x, int y,
                               int width, int height, DWORD style);
    // The first other view of this type from the top of the MDI client.
    CAppView* FindOtherView(CAppView* view);
};
