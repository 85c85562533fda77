// The Reverb and Chorus pages as a property frame shows them: made through
// the module's class objects (NXPlug's page wrapper), activated in a window
// of the test's own beside a tab control, and pictured.
#include <gtest/gtest.h>

#include <commctrl.h>
#include <ocidl.h>

#include <string>

#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/Pages/PageIds.h"
#include "tests/support/shots/WindowShot.h"

namespace {

typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);

// The frame's side of a page: it only counts what the page tells it.
class CTestPageSite : public IPropertyPageSite
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // One pointer answers for both interfaces, and no reference is counted: the site is a
        // member of the fixture and lives as long as the fixture does.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts that never reach zero, since no release by a page may destroy the site.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override
    {
        *locale = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the site did not use the keystroke.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }
};

// The tests set values through m_params, while a page gets the same filter through SetObjects.
// What a page shows or writes can thus be checked from outside it. One page is open at a time.
class EffectrixPages : public testing::Test
{
protected:
    void SetUp() override
    {
        // The pages are windows, so the thread enters a single-threaded apartment, unlike the
        // multithreaded one of the filter tests.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // The trackbar and tab classes must be registered before a window or dialog that uses them
        // is created.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        m_module = LoadLibraryA("Effectrix.DLL");
        ASSERT_NE(nullptr, m_module);
        m_getClassObject = reinterpret_cast<GetClassObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "DllGetClassObject")));
        ASSERT_NE(nullptr, m_getClassObject);
        m_filter = static_cast<IBaseFilter*>(Create(CLSID_ReverbChorusFilter, IID_IBaseFilter));
        ASSERT_NE(nullptr, m_filter);
        ASSERT_EQ(S_OK, m_filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&m_params)));
        m_frame = CreateWindowExA(0, "STATIC", "Effectrix pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 440,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_frame);
        m_tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 24, m_frame, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        for (const char* title : {"Reverb", "Chorus"}) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(title);
            // The current item count serves as the index, so each title is appended: Reverb
            // becomes tab 0 and Chorus tab 1.
            SendMessageA(m_tabs, TCM_INSERTITEMA, SendMessageA(m_tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
        }
    }

    // An open page first lets go of the filter and the site, then the windows go, then the filter.
    // m_page is null when the test has already closed its page.
    void TearDown() override
    {
        if (m_page) {
            m_page->SetObjects(0, nullptr);
            m_page->SetPageSite(nullptr);
            m_page->Release();
        }
        if (m_frame)
            DestroyWindow(m_frame);
        if (m_params)
            m_params->Release();
        if (m_filter)
            m_filter->Release();
        CoUninitialize();
    }

    // The result is the interface named by iid behind a void pointer, so the caller must cast it
    // to exactly that interface. The caller also owns its reference.
    void* Create(REFCLSID clsid, REFIID iid)
    {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(S_OK, m_getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
        if (!factory)
            return nullptr;
        void* object = nullptr;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, iid, &object));
        factory->Release();
        return object;
    }

    // The page of clsid activated below the tabs, showing the filter.
    HWND OpenPage(REFCLSID clsid)
    {
        // This overwrites m_page, so a page opened earlier must be released before the next call.
        m_page = static_cast<IPropertyPage*>(Create(clsid, IID_IPropertyPage));
        EXPECT_NE(nullptr, m_page);
        if (!m_page)
            return nullptr;
        // The page needs its site and its object before Activate, which creates the dialog showing
        // the object's values.
        EXPECT_EQ(S_OK, m_page->SetPageSite(&m_site));
        IUnknown* object = m_filter;
        EXPECT_EQ(S_OK, m_page->SetObjects(1, &object));
        // The tab control is 24 pixels high; starting at 28 keeps the page clear of it.
        RECT area = {0, 28, 400, 400};
        EXPECT_TRUE(SUCCEEDED(m_page->Activate(m_frame, &area, FALSE)));
        // Activate does not hand back the dialog's window. With one page open, it is the frame's
        // only child besides the tabs.
        for (HWND child = GetWindow(m_frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (child != m_tabs)
                return child;
        return nullptr;
    }

    int Position(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0)); }

    // How far the drawn thumb of trackbar id is from where its position puts
    // it along the channel, in pixels.
    int ThumbOffset(HWND dialog, int id)
    {
        HWND trackbar = GetDlgItem(dialog, id);
        RECT thumb = {};
        RECT channel = {};
        SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendMessageA(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        const int minimum = static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMIN, 0, 0));
        const int maximum = static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0));
        // The thumb's centre travels the channel's length less one thumb width. With a channel
        // from 10 to 210, a thumb 20 wide and a scale from -2 to 2, position 0 is expected at 10 +
        // 10 + 180 * 2 / 4 = 110.
        const int width = (channel.right - channel.left) - (thumb.right - thumb.left);
        const int expected = channel.left + (thumb.right - thumb.left) / 2 +
                             width * (Position(dialog, id) - minimum) / (maximum - minimum);
        return (thumb.left + thumb.right) / 2 - expected;
    }

    void Shot(const wchar_t* name)
    {
        MSG message;
        // Handles what is waiting, paint messages included, so that the picture shows the controls
        // drawn; it ends once the queue is empty.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        vlwtest::SaveWindowShot(m_frame, name);
    }

    HMODULE m_module = nullptr;
    GetClassObjectFn m_getClassObject = nullptr;
    IBaseFilter* m_filter = nullptr;
    IPlugInParams* m_params = nullptr;
    IPropertyPage* m_page = nullptr;
    CTestPageSite m_site;
    HWND m_frame = nullptr;
    HWND m_tabs = nullptr;
};

TEST_F(EffectrixPages, ReverbShowsTheDecayBelowAndAppliesItsPowerOfTwo)
{
    // Position p stands for 2 to the power p seconds. 1.5 lies between 1 and 2 and shows as 0,
    // which writes 1.0; 8.0 would be position 3 but shows as 2, which writes 4.0.
    const struct { double decay; int position; double written; } cases[] = {{1.5, 0, 1.0}, {8.0, 2, 4.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(S_OK, m_params->put_ReverbDecay(c.decay));
        ASSERT_EQ(S_OK, m_params->put_ReverbWetMix(0.42));
        // The Chorus tab is selected beforehand, so that finding tab 0 selected later proves that
        // Apply changed it.
        SendMessageA(m_tabs, TCM_SETCURSEL, 1, 0);
        HWND dialog = OpenPage(CLSID_ReverbPage);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.position, Position(dialog, IDC_REVERB_DECAY)) << c.decay;
        EXPECT_EQ(42, Position(dialog, IDC_REVERB_BLEND));
        Shot(L"effectrix-reverb-page");
        // Nothing was moved on the page, yet Apply writes back the rounded decay that it shows,
        // not the one that was put.
        EXPECT_EQ(S_OK, m_page->Apply());
        double decay = 0;
        long mode = -1;
        m_params->get_ReverbDecay(&decay);
        m_params->get_ReverbOrChorus(&mode);
        EXPECT_EQ(c.written, decay);
        EXPECT_EQ(0, mode);
        // Applying the Reverb page selects the Reverb tab.
        EXPECT_EQ(0, SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0));
        // The page is closed completely before the next case, since OpenPage looks for a single
        // dialog in the frame. Clearing m_page keeps TearDown from releasing it again.
        EXPECT_EQ(S_OK, m_page->Deactivate());
        m_page->SetObjects(0, nullptr);
        m_page->SetPageSite(nullptr);
        m_page->Release();
        m_page = nullptr;
    }
}

TEST_F(EffectrixPages, EachThumbIsDrawnWhereItsPositionIsEvenWhenThePositionDidNotChange)
{
    // A new trackbar stands at 0; the decay of 1 s is position 0 too, on a
    // scale from -2: the thumb must move to the middle all the same.
    ASSERT_EQ(S_OK, m_params->put_ReverbDecay(1.0));
    HWND dialog = OpenPage(CLSID_ReverbPage);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(0, Position(dialog, IDC_REVERB_DECAY));
    // The 3 pixels leave room for the rounding of whole-pixel positions.
    for (int id : {IDC_REVERB_DECAY, IDC_REVERB_BLEND})
        EXPECT_NEAR(0, ThumbOffset(dialog, id), 3) << id;
}

TEST_F(EffectrixPages, LeavingTheChorusPageWritesItsValuesAndSetsChorusMode)
{
    // The rate shows in steps of 0.1, so 0.26 appears as position 3 and comes back as 0.3. The
    // depth shows in steps of 0.5, so 5.0 is position 10.
    ASSERT_EQ(S_OK, m_params->put_ChorusModulationRate(0.26));
    ASSERT_EQ(S_OK, m_params->put_ChorusModulationDepth(5.0));
    ASSERT_EQ(S_OK, m_params->put_ReverbOrChorus(0));
    HWND dialog = OpenPage(CLSID_ChorusPage);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(3, Position(dialog, IDC_CHORUS_RATE));
    EXPECT_EQ(10, Position(dialog, IDC_CHORUS_DEPTH));
    EXPECT_EQ(50, Position(dialog, IDC_CHORUS_BLEND));
    Shot(L"effectrix-chorus-page");
    // Apply is not called here: Deactivate alone has to write the values and switch the mode from
    // 0 to 1.
    EXPECT_EQ(S_OK, m_page->Deactivate());
    double rate = 0;
    long mode = 0;
    m_params->get_ChorusModulationRate(&rate);
    m_params->get_ReverbOrChorus(&mode);
    // 0.3 has no exact binary form, so the comparison allows for the last bits.
    EXPECT_DOUBLE_EQ(0.3, rate);
    EXPECT_EQ(1, mode);
}

}
