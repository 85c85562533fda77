// The effect properties view's type: its window class and procedure, and
// opening and closing the view of a plug-in object.
#include "src32/wnx/effects/fxprops/EffectPropsView.h"

#include <new>

#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppViews.h"

const char kEffectPropsClass[] = "EFFECTPROPS.1";

namespace {

CEffectPropsView* ViewOf(HWND window)
{
    return dynamic_cast<CEffectPropsView*>(CBaseWindow::FromHandle(window));
}

// The view object lives from WM_CREATE to WM_DESTROY. Messages outside that span, such as
// WM_NCCREATE before it and WM_NCDESTROY after it, find no view and get the default view handling.
LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        // The pointer is not kept here: the constructor gets the window, and later messages find
        // the object again through CBaseWindow::FromHandle. Returning -1 makes the window's
        // creation fail.
        CEffectPropsView* view = new (std::nothrow) CEffectPropsView(window);
        return view ? 0 : -1;
    }
    CEffectPropsView* view = ViewOf(window);
    if (message == WM_DESTROY)
    {
        delete view;
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    return view->OnMessage(message, wParam, lParam);
}

} // namespace

void CEffectPropsViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x55383100, 0x57FE, 0x11D0, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

// Makes a new window on every call; the search for an open view is done by OpenForPlugIn before it
// comes here.
CAppView* CEffectPropsViewFactory::CreateOrActivate()
{
    return CreateViewWindow(kEffectPropsClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

int CEffectPropsViewFactory::RegisterClasses()
{
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // A second registration of the same class would fail, so an existing class counts as success
    // and the method can be called before every opening.
    if (::GetClassInfoA(instance, kEffectPropsClass, &wc))
        return 1;
    wc.lpfnWndProc = GuardedWindowProc<HandleMessage>;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconA(instance, "FXPROPSVIEW");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A class brush given as a system colour must be the colour's index plus one, so that index 0
    // differs from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kEffectPropsClass;
    return ::RegisterClassA(&wc) ? 1 : 0;
}

CAppView* CEffectPropsViewFactory::OpenForPlugIn(IUnknown* plugIn, const FxPlugInInfo* info, const char*, int loop)
{
    if (CEffectPropsView* open = FindEffectPropsView(plugIn))
        return ActivateAppView(open->GetHwnd());
    if (!plugIn || !info || !MdiClientWindow)
        return nullptr;
    HWND frame = FrameWindow ? FrameWindow : ::GetParent(MdiClientWindow);
    // Holds back drawing while the child is made and filled. Only one window can be locked at a
    // time, so the lock is lifted below only if this call took it.
    const BOOL locked = frame ? ::LockWindowUpdate(frame) : FALSE;
    // Read before the new child exists, since creating it can change which child is active.
    const bool maximised = ActiveChildIsMaximised();
    CEffectPropsView* view = dynamic_cast<CEffectPropsView*>(CreateOrActivate());
    if (view && view->Init(plugIn, info->clsid, loop))
        view->ShowViewWindow(maximised ? 3 : 1);
    else
    {
        // A view that could not be bound is not deleted here: its window is asked to go, and
        // WM_DESTROY then deletes the object.
        if (view)
            ::PostMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0);
        view = nullptr;
    }
    if (locked)
        ::LockWindowUpdate(nullptr);
    return view;
}

int CEffectPropsViewFactory::CloseForPlugIn(IUnknown* plugIn)
{
    CEffectPropsView* view = FindEffectPropsView(plugIn);
    if (!view || !MdiClientWindow)
        return 0;
    return ::PostMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view->GetHwnd()), 0) ? 1 : 0;
}

CEffectPropsViewFactory& EffectPropsViewFactory()
{
    static CEffectPropsViewFactory factory;
    return factory;
}

CAppView* OpenEffectPropsFor(IUnknown* plugIn, const FxPlugInInfo* info, int loop)
{
    // CreateOrActivate needs the window class to exist, so it is registered before the view is
    // opened.
    EffectPropsViewFactory().RegisterClasses();
    return EffectPropsViewFactory().OpenForPlugIn(plugIn, info, info ? info->szName : nullptr, loop);
}

int CloseEffectPropsFor(IUnknown* plugIn)
{
    return EffectPropsViewFactory().CloseForPlugIn(plugIn);
}
