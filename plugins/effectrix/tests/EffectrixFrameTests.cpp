// The Reverb and Chorus pages in the system's property frame: with the
// module registered in the test prefix, the frame makes both pages by their
// class ids through COM and shows them as two tabs, Reverb first; a tab
// change shows the Chorus page; closing the frame leaves both pages, which
// write back what they show, the Chorus page last (chorus mode). Pictures
// of both tabs: T:\shots\effectrix-frame-reverb.bmp and -chorus.bmp.
#include <gtest/gtest.h>

#include <commctrl.h>
#include <olectl.h>

#include <string>
#include <thread>

#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "tests/support/frames/ThreadDialog.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// What the frame showed, seen from a second thread while it ran.
struct SFrameWatch
{
    DWORD thread = 0;
    bool found = false;
    int tabs = -1;
    int firstTab = -1;
    bool reverbShown = false;
    int decayPosition = -99;
    int selectedTab = -1;
    bool chorusShown = false;
    bool reverbHidden = false;
    bool shots = false;
};

struct SChildSearch
{
    int id;
    HWND found;
};

BOOL CALLBACK FindVisibleChild(HWND child, LPARAM search)
{
    SChildSearch* s = reinterpret_cast<SChildSearch*>(search);
    if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// The visible control id anywhere inside the frame (a page's dialog is a
// child of it).
HWND VisibleControl(HWND frame, int id)
{
    SChildSearch search = {id, nullptr};
    EnumChildWindows(frame, FindVisibleChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for the frame, looks at the Reverb tab, moves its decay to 2 s,
// clicks the Chorus tab, takes both pictures and closes
// the frame with OK.
void WatchFrame(SFrameWatch* watch)
{
    HWND frame = vlwtest::WaitForThreadDialog(watch->thread);
    if (!frame)
        return;
    watch->found = true;
    HWND tabs = FindWindowExW(frame, nullptr, L"SysTabControl32", nullptr);
    if (tabs) {
        watch->tabs = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        watch->firstTab = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    }
    HWND decay = VisibleControl(frame, IDC_REVERB_DECAY);
    watch->reverbShown = decay != nullptr;
    if (decay)
        watch->decayPosition = static_cast<int>(SendMessageW(decay, TBM_GETPOS, 0, 0));
    const std::wstring reverbShot = vlwtest::SaveWindowShot(frame, L"effectrix-frame-reverb");
    if (decay)
        SendMessageW(decay, TBM_SETPOS, TRUE, 1);
    if (tabs) {
        // A click on the second tab.
        RECT item = {};
        SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        watch->selectedTab = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    watch->chorusShown = VisibleControl(frame, IDC_CHORUS_RATE) != nullptr;
    watch->reverbHidden = VisibleControl(frame, IDC_REVERB_DECAY) == nullptr;
    const std::wstring chorusShot = vlwtest::SaveWindowShot(frame, L"effectrix-frame-chorus");
    watch->shots = !reverbShot.empty() && !chorusShot.empty();
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(EffectrixFrame, ShowsBothPagesAsTabsAndTheirValuesAreWrittenBackWhenItCloses)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        CEffectrixRegistration registration;
        ASSERT_EQ(S_OK, registration.GetResult());
        IBaseFilter* filter = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ReverbChorusFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         reinterpret_cast<void**>(&filter)));
        IPlugInParams* params = nullptr;
        ASSERT_EQ(S_OK, filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
        ASSERT_EQ(S_OK, params->put_ChorusModulationRate(2.0));

        SFrameWatch watch;
        watch.thread = GetCurrentThreadId();
        std::thread watcher(WatchFrame, &watch);
        IUnknown* object = filter;
        CLSID pages[2] = {CLSID_ReverbPage, CLSID_ChorusPage};
        const HRESULT hr = OleCreatePropertyFrame(nullptr, 40, 40, L"QFX Audio Effects Pack", 1, &object, 2, pages,
                                                  0, 0, nullptr);
        watcher.join();
        EXPECT_EQ(S_OK, hr);
        EXPECT_TRUE(watch.found);
        EXPECT_EQ(2, watch.tabs);
        EXPECT_EQ(0, watch.firstTab);
        EXPECT_TRUE(watch.reverbShown);
        // The decay of 1 s.
        EXPECT_EQ(0, watch.decayPosition);
        EXPECT_EQ(1, watch.selectedTab);
        EXPECT_TRUE(watch.chorusShown);
        EXPECT_TRUE(watch.reverbHidden);
        EXPECT_TRUE(watch.shots);

        long mode = -1;
        double decay = 0;
        double rate = 0;
        params->get_ReverbOrChorus(&mode);
        params->get_ReverbDecay(&decay);
        params->get_ChorusModulationRate(&rate);
        EXPECT_EQ(2.0, decay);
        EXPECT_DOUBLE_EQ(2.0, rate);
        EXPECT_EQ(1, mode);
        params->Release();
        filter->Release();
    }
    CoUninitialize();
}

}  // namespace
