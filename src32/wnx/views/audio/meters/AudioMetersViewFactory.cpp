// The meters view's factory, window procedure and the transport's notice.
#include <string>

#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/meters/AudioMetersIds.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"

namespace
{

// Ties the view's lifetime to its window: created on WM_CREATE, deleted on WM_DESTROY. Returning
// -1 from WM_CREATE makes the window's creation fail, so the view is deleted there first.
LRESULT metersMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        AudioMetersWindow = nullptr;
        auto* view = new CAudioMetersView(window);
        if (!view->Setup())
        {
            delete view;
            return -1;
        }
        AudioMetersWindow = window;
        return 0;
    }
    auto* view = dynamic_cast<CAudioMetersView*>(CBaseWindow::FromHandle(window));
    if (message == WM_DESTROY)
    {
        if (view)
        {
            // Must come before the timer is killed, because stopping a test or metering starts the
            // idle timer again. The state is saved afterwards, while both view and window still
            // exist.
            view->EndAll();
            if (view->TimerResult())
                ::KillTimer(window, 1);
            view->SaveViewData();
            delete view;
        }
        if (AudioMetersWindow == window)
            AudioMetersWindow = nullptr;
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    // Messages sent before WM_CREATE or after the view's deletion find no view.
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    return view->OnMessage(message, wParam, lParam);
}

} // namespace

void CAudioMetersViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0xBF991B40, 0x536C, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
}

CAppView* CAudioMetersViewFactory::CreateOrActivate()
{
    if (AudioMetersWindow && ::IsWindow(AudioMetersWindow))
        return ActivateAppView(AudioMetersWindow);
    const char* menu = GetCommandMenuText(CMD_VIEW_AUDIO_METERS);
    const std::string title = menu && *menu ? menu : AudioViewString(IDS_AM_TITLE);
    CAppView* view =
        CreateViewWindow(kAudioMetersClass, title.c_str(), 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
    if (!view)
        return nullptr;
    // Loaded before the window is shown, so it appears at its saved position.
    view->LoadViewData();
    view->ShowViewWindow(0);
    return view;
}

int CAudioMetersViewFactory::IsOpen()
{
    return AudioMetersWindow && ::IsWindow(AudioMetersWindow) ? 1 : 0;
}

int CAudioMetersViewFactory::RegisterClasses()
{
    // Comes before the check for an existing class, so the period is read again even when the
    // class is already registered.
    ReadAudioMeterPeriod();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AudioViewResources(), kAudioMetersClass, &wc))
        return 1;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GuardedWindowProc<metersMessage>;
    wc.hInstance = AudioViewResources();
    wc.hIcon = ::LoadIconA(AudioViewResources(), "AudMeter");
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour used as class background is passed as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kAudioMetersClass;
    return ::RegisterClassA(&wc) != 0;
}

CAudioMetersViewFactory& GetAudioMetersViewFactory()
{
    static CAudioMetersViewFactory factory;
    return factory;
}

// Ends a test before metering starts, since stopping the test sets the idle period and enables the
// source checkbox, which StartMetering then reverses. For example, 0x28 stops a running test,
// disables the test button and starts metering. Playing or recording takes precedence over the
// stopped bit, and enabling over disabling.
void UpdateMetersForTransport(unsigned code)
{
    CAudioMetersView* view = GetAudioMetersView();
    if (!view)
        return;
    if ((code & (kMetersEndTest | kMetersRecording | kMetersPlaying)) && view->IsTesting())
        view->StopInputTest();
    if (code & (kMetersEnableTest | kMetersDisableTest))
        ::EnableWindow(::GetDlgItem(view->GetHwnd(), IDC_AM_TEST), (code & kMetersEnableTest) ? TRUE : FALSE);
    if (code & (kMetersRecording | kMetersPlaying))
    {
        if (!view->IsMetering())
            view->StartMetering();
    }
    else if ((code & kMetersStopped) && view->IsMetering())
        view->StopMetering();
}
