// The effect properties view over the effect module's filter sitting in a
// track's insert chain or an effects loop of the song: its pages as tabs in
// a window sized for them, one view per instance, the preset bar saving and
// loading the filter's state (a preset of the other mode showing its page),
// a value moved on a page counted as a change, the 72-byte saved state read
// back (and
// refused when it no longer matches the song), the hints that retitle or
// close it, and its help.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/effects/fxprops/EffectPropsIds.h"
#include "src32/wnx/effects/fxprops/EffectPropsView.h"
#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"
#include "src32/wnx/effects/presets/PresetBar.h"
#include "src32/wnx/effects/tests/EffectChainFixture.h"
#include "src32/wnx/effects/tests/HelpViewerRecorder.h"
#include "src32/wnx/effects/tests/RefusingPage.h"
#include "src32/wnx/effects/tests/TabControlSupport.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "tests/support/shots/WindowShot.h"
#include "util/settings/RegKeyBase.h"
#include "util/tests/GlobalMemFile.h"
#include "util/settings/RegKeyBase.h"

namespace {

using effectstest::ChooseTab;
using effectstest::CurrentTab;
using effectstest::g_helpCalls;
using effectstest::PressKeyOn;
using effectstest::ShownPage;
using effectstest::RecordingHelpViewer;
using effectstest::TabTitles;

// Drives the properties view as a user and the shell would: by window messages, tab choices, view
// hints and stored state, then checks the windows, the filter and the change counter. The fixture
// puts real filters into the chains of a test song and opens views on them. Helpers read or set
// the filter behind the view's back, so a test can tell what the view itself did. Posted messages
// must be drained with Pump before a window's fate is checked. Views have to close before the
// frame, the registration and COM go away.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string WindowText(HWND window)
{
    // Starts empty, so a window without text gives an empty string, which the checks for untitled
    // views rely on.
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

void Click(HWND view, int id)
{
    ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(view, id)));
}

// The filter's persisted state.
std::vector<BYTE> FilterState(IUnknown* filter)
{
    // Comes back empty if the filter has no IPersistStream or saving fails, so callers check for
    // that before comparing states.
    std::vector<BYTE> bytes;
    IPersistStream* persist = nullptr;
    IStream* stream = nullptr;
    if (FAILED(filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return bytes;
    // TRUE ties the memory block to the stream, so the bytes must be copied before the stream is
    // released. FALSE tells Save to leave the filter's dirty flag alone.
    if (SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) && SUCCEEDED(persist->Save(stream, FALSE)))
    {
        HGLOBAL block = nullptr;
        STATSTG stat = {};
        ::GetHGlobalFromStream(stream, &block);
        // The length comes from the stream, because the memory block may be larger than what was
        // written.
        stream->Stat(&stat, STATFLAG_NONAME);
        const BYTE* data = static_cast<const BYTE*>(::GlobalLock(block));
        bytes.assign(data, data + stat.cbSize.QuadPart);
        ::GlobalUnlock(block);
    }
    if (stream)
        stream->Release();
    persist->Release();
    return bytes;
}

// Reads the filter directly, not the page. The result stays -1 if the filter does not offer
// IPlugInParams.
double ReverbDecay(IUnknown* filter)
{
    IPlugInParams* params = nullptr;
    double decay = -1;
    if (SUCCEEDED(filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params))))
    {
        params->get_ReverbDecay(&decay);
        params->Release();
    }
    return decay;
}

// Writes to the filter directly, without the view or a page taking part, and does nothing if the
// interface is not offered.
void SetReverbDecay(IUnknown* filter, double decay)
{
    IPlugInParams* params = nullptr;
    if (SUCCEEDED(filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params))))
    {
        params->put_ReverbDecay(decay);
        params->Release();
    }
}

// A plug-in object that names only some of the effect filter's pages and
// may keep its persistence to itself; every other interface is the
// filter's.
class PageSubsetPlugIn : public ISpecifyPropertyPages
{
public:
    // The filter is borrowed without AddRef, so its chain must keep it alive for as long as this
    // object is used.
    PageSubsetPlugIn(IUnknown* filter, std::vector<CLSID> pages, bool persists)
        : m_filter(filter), m_pages(std::move(pages)), m_persists(persists)
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // Answering IID_IUnknown here gives the wrapper its own COM identity, so a view is bound
        // to the wrapper and not to the filter inside it.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISpecifyPropertyPages))
        {
            *object = static_cast<ISpecifyPropertyPages*>(this);
            AddRef();
            return S_OK;
        }
        // IPersist is refused along with IPersistStream; otherwise the request would fall through
        // to the filter, which would answer it.
        if (!m_persists && (IsEqualIID(iid, IID_IPersistStream) || IsEqualIID(iid, IID_IPersist)))
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // References gained this way count on the filter and not in m_refs.
        return m_filter->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Never deletes: the tests keep this object on the stack, and the count only records what is
    // still held.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override
    {
        // Follows the COM rule for CAUUID: the array comes from CoTaskMemAlloc and the caller
        // frees it.
        pages->cElems = static_cast<ULONG>(m_pages.size());
        pages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID) * m_pages.size()));
        for (size_t i = 0; i < m_pages.size(); ++i)
            pages->pElems[i] = m_pages[i];
        return S_OK;
    }
    // Public so that a test can check that the count is back at 1 once the view has gone.
    ULONG m_refs = 1;

private:
    IUnknown* m_filter;
    std::vector<CLSID> m_pages;
    bool m_persists;
};

// The page class ids the filter names.
std::vector<CLSID> FilterPages(IUnknown* filter)
{
    std::vector<CLSID> pages;
    ISpecifyPropertyPages* specify = nullptr;
    // Zeroed so that, if GetPages fails without filling it, the free below gets a null pointer,
    // which CoTaskMemFree ignores.
    CAUUID listed = {};
    if (FAILED(filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify))))
        return pages;
    if (SUCCEEDED(specify->GetPages(&listed)))
        pages.assign(listed.pElems, listed.pElems + listed.cElems);
    ::CoTaskMemFree(listed.pElems);
    specify->Release();
    return pages;
}

// Shared setting for the tests: a registered effect module, a factory for the song's chains and a
// visible frame with an MDI client. Each test starts with no view open, since TearDown closes
// whatever the last one left.
class EffectPropsViewTest : public ::testing::Test
{
protected:
    // The order matters: COM comes first, the class is registered before any filter can be
    // created, and the factory is in place before the frame and its song exist.
    void SetUp() override
    {
        // SUCCEEDED is used because CoInitialize returns S_FALSE, also a success, when the thread
        // is already initialised.
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
        ::InitCommonControlsEx(&controls);
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
        CSeqAudBridge::UseFxFactory(&m_factory);
        m_frame.reset(new CEditTestFrame);
        ::ShowWindow(m_frame->m_frame, SW_SHOWNORMAL);
        ASSERT_EQ(1, EffectPropsViewFactory().RegisterClasses());
        // The counter is global to the program. Its value is kept here and put back in TearDown,
        // so edits made by a test do not leak into others.
        m_changes = ChangeCounter;
    }
    // Undoes SetUp from the outside in: the views go while their filters and frame still exist,
    // then the frame, the factory, the registration and last COM itself.
    void TearDown() override
    {
        CloseAll();
        m_frame.reset();
        CSeqAudBridge::UseAudioEngineFxFactory();
        m_registration.reset();
        ChangeCounter = m_changes;
        ::CoUninitialize();
    }

    static void CloseAll()
    {
        // Takes the first entry each time and ends only because every destroyed window leaves the
        // list. WM_MDIDESTROY is used instead of WM_CLOSE, which a view can turn down when its
        // page refuses to apply.
        while (OpenEffectPropsViews().GetCount() > 0)
        {
            HWND window = OpenEffectPropsViews().GetAt(0)->GetHwnd();
            ::SendMessageA(::GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
        }
        Pump();
    }

    // Track numbers count from 0, so track 2 is the one titled "Track 3". A track that does not
    // exist yet is created; null means that no insert could be had.
    IFxChain* InsertChain(int track)
    {
        CTrack* made = nullptr;
        if (!m_frame->m_song->GetTracks()->Lookup(track, &made))
            made = CTrack::Create(m_frame->m_song, track);
        IFxChain* chain = nullptr;
        return made && made->GetFxInsert(nullptr, &chain, 1) ? chain : nullptr;
    }
    // Loops count from 0 as well: loop 1 is titled "Effects Loop 2".
    IFxChain* LoopChain(int loop)
    {
        IFxChain* chain = nullptr;
        return m_frame->m_song->GetFxLoop(loop, nullptr, &chain, 1) ? chain : nullptr;
    }
    // A new instance of the effect at the end of the chain.
    static IUnknown* AddEffect(IFxChain* chain)
    {
        const FxPlugInInfo info = fxtest::EffectrixInfo();
        IUnknown* object = nullptr;
        // A null chain is accepted and gives null, so calls can be nested as
        // AddEffect(InsertChain(2)). The object returned still belongs to the chain, and tests do
        // not release it.
        if (!chain || !chain->Insert(chain->GetCount(), &info) || !chain->GetPlugInObject(chain->GetCount() - 1, &object))
            return nullptr;
        return object;
    }
    // The loop argument is a flag, 0 for a track insert and 1 for an effects loop, not the loop's
    // number: an effect in loop 0 is opened with 1.
    static CEffectPropsView* Open(IUnknown* object, int loop)
    {
        const FxPlugInInfo info = fxtest::EffectrixInfo();
        CAppView* view = OpenEffectPropsFor(object, &info, loop);
        Pump();
        // A null view stays null through the cast, so a refused open can be tested on the result.
        return dynamic_cast<CEffectPropsView*>(view);
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
    // Handed to the bridge by address, so TearDown switches the bridge back before this member is
    // destroyed.
    fxtest::Factory m_factory;
    std::unique_ptr<CEditTestFrame> m_frame;
    unsigned long m_changes = 0;
};

} // namespace

// Compares the rectangles of the bar, the tabs and the page in the window's own coordinates, then
// changes tab to show that the window keeps its size.
TEST_F(EffectPropsViewTest, ShowsTheFiltersPagesAsTabsInAWindowSizedForThem)
{
    IUnknown* effect = AddEffect(InsertChain(2));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    char className[32] = "";
    ::GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ("EFFECTPROPS.1", className);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ("Track 3 Insert - QFX Audio Effects Pack", WindowText(window));
    EXPECT_EQ((std::vector<std::string>{"Reverb", "Chorus"}), TabTitles(window));
    ASSERT_EQ(2, view->GetPageCount());
    EXPECT_EQ(0, view->GetCurrentPage());
    // The filter saves its state: the preset bar sits above the tabs.
    ASSERT_NE(nullptr, view->GetPresetBar());
    HWND combo = ::GetDlgItem(window, IDC_FXPROPS_PRESET_COMBO);
    HWND tab = ::GetDlgItem(window, IDC_FXPROPS_TABS);
    // GetWindowRect gives screen coordinates. Mapping two points converts both corners of each
    // rectangle, so they can be compared with the client rectangle, which starts at 0,0.
    RECT comboRect, tabRect, client, deleteRect;
    ::GetWindowRect(combo, &comboRect);
    ::GetWindowRect(tab, &tabRect);
    ::GetWindowRect(::GetDlgItem(window, IDC_FXPROPS_DELETE), &deleteRect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&comboRect), 2);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&tabRect), 2);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&deleteRect), 2);
    ::GetClientRect(window, &client);
    EXPECT_GE(tabRect.top, comboRect.bottom);
    // The tab control reaches exactly to the right and bottom edges, so the window has no unused
    // strip beside or below its pages.
    EXPECT_EQ(client.right, tabRect.right);
    EXPECT_EQ(client.bottom, tabRect.bottom);
    // Strictly greater: the last button of the bar must end short of the window's edge and not be
    // cut off.
    EXPECT_GT(client.right, deleteRect.right);
    const RECT page = view->GetPageRect();
    RECT inside = {};
    // The intersection equals the page only if the page lies wholly inside the tab control. A page
    // ending at 220 in a tab ending at 210 would be cut to 210 and fail.
    EXPECT_TRUE(::IntersectRect(&inside, &page, &tabRect) && ::EqualRect(&inside, &page));
    EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"effect-props-reverb").empty());

    // Taken before the tab change, since the two pages share one window size and switching must
    // not resize or move it.
    RECT before, after;
    ::GetWindowRect(window, &before);
    ChooseTab(window, 1);
    Pump();
    ::GetWindowRect(window, &after);
    EXPECT_EQ(1, view->GetCurrentPage());
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"effect-props-chorus").empty());
}

// Views are found by the identity of the effect object, so two instances of the same plug-in class
// do not share one.
TEST_F(EffectPropsViewTest, OneViewPerInstanceAndAnotherInstanceGetsItsOwn)
{
    IUnknown* onTrack = AddEffect(InsertChain(0));
    IUnknown* inLoop = AddEffect(LoopChain(1));
    ASSERT_NE(nullptr, onTrack);
    ASSERT_NE(nullptr, inLoop);
    CEffectPropsView* first = Open(onTrack, 0);
    ASSERT_NE(nullptr, first);
    // A second open returns the view that exists, and the count below stays at 1.
    EXPECT_EQ(first, Open(onTrack, 0));
    EXPECT_EQ(1, OpenEffectPropsViews().GetCount());
    CEffectPropsView* second = Open(inLoop, 1);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ("Effects Loop 2 - QFX Audio Effects Pack", WindowText(second->GetHwnd()));
    EXPECT_EQ(2, OpenEffectPropsViews().GetCount());

    // The effects view deletes the instance: its view closes, once.
    HWND firstWindow = first->GetHwnd();
    // The result says whether a view was closed: 1 here, and 0 for the repeated call below, when
    // none is left. After this only the saved window handle may be used, not the view pointer.
    EXPECT_EQ(1, CloseEffectPropsFor(onTrack));
    Pump();
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_EQ(nullptr, FindEffectPropsView(onTrack));
    EXPECT_EQ(0, CloseEffectPropsFor(onTrack));
    // Closing one instance's view must leave the other's alone.
    EXPECT_EQ(second, FindEffectPropsView(inLoop));
}

TEST_F(EffectPropsViewTest, AnObjectWithoutPagesGetsNoView)
{
    IUnknown* mapper = nullptr;
    const CLSID filterMapper = {0xE436EBB2, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
    // Created directly and not by a chain, so the test owns this reference and releases it at the
    // end.
    ASSERT_EQ(S_OK, ::CoCreateInstance(filterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&mapper)));
    // Besides returning null, a refused open must leave no entry in the list of open views.
    EXPECT_EQ(nullptr, Open(mapper, 0));
    EXPECT_EQ(nullptr, FindEffectPropsView(mapper));
    EXPECT_EQ(0, OpenEffectPropsViews().GetCount());
    mapper->Release();
}

// Follows a preset all the way round: typed name, Save, registry value, a changed filter, the
// choice from the box, and the filter's state back byte for byte.
TEST_F(EffectPropsViewTest, ThePresetBarSavesAndLoadsAPresetIntoTheFilter)
{
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    // Set before the view opens, so that the page starts from this value.
    SetReverbDecay(effect, 3.0);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    HWND combo = ::GetDlgItem(window, IDC_FXPROPS_PRESET_COMBO);
    const char name[] = "Properties View Hall";
    const std::string key = PresetClassKeyPath(kAcceptedPlugInClsid);

    ::SetWindowTextA(combo, name);
    Click(window, IDC_FXPROPS_SAVE);
    // Save applies the page first: the preset holds what the page shows.
    const std::vector<BYTE> saved = FilterState(effect);
    // Read back instead of taken as 3.0, because applying the page may have changed it to what the
    // page's controls can express.
    const double savedDecay = ReverbDecay(effect);
    ASSERT_FALSE(saved.empty());
    CRegKeyBase presets(key.c_str(), nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    ASSERT_TRUE(presets.IsOpen());
    DWORD type = 0, size = 0;
    // With no data buffer the call reports only type and size, which is enough to compare with the
    // saved state.
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(presets, name, nullptr, &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ(saved.size(), size);

    // Picks a value at least 0.5 away from the saved one: a decay of 3.0 is changed to 1.0, and
    // one of 1.2 to 2.0.
    SetReverbDecay(effect, savedDecay > 1.5 ? 1.0 : 2.0);
    // Guards the check after loading, which would pass without any loading if the two states were
    // the same.
    ASSERT_NE(saved, FilterState(effect));
    const unsigned long changes = ChangeCounter;
    // A start index of -1 searches the whole list, and the exact search ignores presets whose
    // names merely begin the same way.
    const LRESULT item = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(name));
    // Setting the selection from code sends no notification, so CBN_SELCHANGE is sent by hand
    // afterwards, as a user's choice would cause it.
    ASSERT_NE(CB_ERR, item);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_FXPROPS_PRESET_COMBO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(saved, FilterState(effect));
    EXPECT_NEAR(savedDecay, ReverbDecay(effect), 1e-6);
    EXPECT_GT(ChangeCounter, changes);
    ASSERT_NE(nullptr, view->GetPresetBar()->GetState());
    // The bar remembers the preset by its index in the box; -1 stands for none.
    EXPECT_EQ(static_cast<int>(item), view->GetPresetBar()->GetState()->preset);

    // An edit on a page counts a change and forgets the chosen preset.
    const unsigned long beforeEdit = ChangeCounter;
    EXPECT_EQ(S_OK, view->OnStatusChange(PROPPAGESTATUS_DIRTY));
    EXPECT_EQ(beforeEdit + 1, ChangeCounter);
    EXPECT_EQ(-1, view->GetPresetBar()->GetState()->preset);

    ::RegDeleteValueA(presets, name);
}

// A preset saved on the Chorus tab, chosen while the Reverb page shows: the
// view follows the page's own choice of tab, shows the Chorus page, and the
// effect plays as a chorus with the preset's values.
TEST_F(EffectPropsViewTest, APresetOfTheOtherModeShowsItsPageAndTheEffectRunsThatMode)
{
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    HWND combo = ::GetDlgItem(window, IDC_FXPROPS_PRESET_COMBO);
    // The process id keeps the name apart from presets left by other runs, as presets live in the
    // user's registry.
    const std::string name = "Properties View Chorus " + std::to_string(::GetCurrentProcessId());
    ChooseTab(window, 1);
    Pump();
    ::SendDlgItemMessageA(ShownPage(window), IDC_CHORUS_RATE, TBM_SETPOS, TRUE, 20);
    ::SetWindowTextA(combo, name.c_str());
    // TBM_SETPOS moves the thumb without telling the page's window, so it is Save's applying of
    // the page that has to carry position 20 into the preset.
    Click(window, IDC_FXPROPS_SAVE);
    // Returns to the Reverb page, so that choosing the preset has a page to change.
    ChooseTab(window, 0);
    Pump();
    ASSERT_EQ(0, view->GetCurrentPage());

    effectstest::ChoosePreset(window, IDC_FXPROPS_PRESET_COMBO, name.c_str());
    Pump();
    // The tab control's selection and the view's own page index are separate values, and both must
    // follow the preset.
    EXPECT_EQ(1, CurrentTab(window));
    EXPECT_EQ(1, view->GetCurrentPage());
    HWND page = ShownPage(window);
    // The rate control exists on the Chorus page, so finding it shows which page is really
    // displayed and not just which tab is lit.
    EXPECT_TRUE(page && ::GetDlgItem(page, IDC_CHORUS_RATE));
    IPlugInParams* params = nullptr;
    ASSERT_EQ(S_OK, effect->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
    // Starting values that differ from the expected 1 and 2.0, so a getter that fails cannot pass.
    long mode = -1;
    double rate = 0;
    params->get_ReverbOrChorus(&mode);
    params->get_ChorusModulationRate(&rate);
    params->Release();
    EXPECT_EQ(1, mode);
    // Trackbar position 20 comes back as 2.0, a tenth of the position.
    EXPECT_DOUBLE_EQ(2.0, rate);

    CRegKeyBase presets(PresetClassKeyPath(kAcceptedPlugInClsid).c_str(), nullptr, CRegKeyBase::OpenExisting,
                        CRegKeyBase::CurrentUser, 0);
    ::RegDeleteValueA(presets, name.c_str());
    // The index would otherwise still point at the preset just deleted.
    view->GetPresetBar()->GetState()->preset = -1;
}

// A trackbar moved by the keyboard is an edit: the song counts a change and
// the preset chosen last is forgotten.
TEST_F(EffectPropsViewTest, AValueMovedOnAPageCountsAChangeAndForgetsThePreset)
{
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->GetPresetBar());
    ASSERT_NE(nullptr, view->GetPresetBar()->GetState());
    // Planted without choosing anything, so the -1 expected below can only come from the edit.
    view->GetPresetBar()->GetState()->preset = 0;
    const unsigned long changes = ChangeCounter;
    // A real key press makes the trackbar notify its parent, which setting the position by message
    // would not do.
    PressKeyOn(view->GetHwnd(), IDC_REVERB_BLEND, VK_RIGHT);
    EXPECT_GT(ChangeCounter, changes);
    EXPECT_EQ(-1, view->GetPresetBar()->GetState()->preset);
}

// Saves a view, closes it, and loads the record into a fresh one, once for a track insert and once
// for a loop.
TEST_F(EffectPropsViewTest, TheSavedStateIsSeventyTwoBytesThatBindANewViewAgain)
{
    const struct
    {
        int loop;
        // Index of the track or loop, from 0. Loop 3 is the last of the four the fixture's factory
        // allows.
        int where;
    } cases[] = {{0, 2}, {1, 3}};
    for (const auto& c : cases)
    {
        IFxChain* chain = c.loop ? LoopChain(c.where) : InsertChain(c.where);
        // A first effect fills position 0, so the one under test sits at position 1 and a stored
        // position of 0 would show up as wrong.
        ASSERT_NE(nullptr, AddEffect(chain));
        IUnknown* effect = AddEffect(chain);
        ASSERT_NE(nullptr, effect);
        CEffectPropsView* view = Open(effect, c.loop);
        ASSERT_NE(nullptr, view);
        ::MoveWindow(view->GetHwnd(), 30, 20, 400, 300, TRUE);
        CGlobalMemFile memory;
        CMemFile& file = memory.File();
        ASSERT_EQ(1, view->SaveState(&file));
        // The file position after saving is the number of bytes written. The 72 are 44 for the
        // window placement, 16 for the class id and 4 each for loop, where and position.
        ASSERT_EQ(72, file.GetPosition());
        EffectPropsState state = {};
        file.Seek(0, CFile::FromStart);
        ASSERT_EQ(72, file.Read(&state, sizeof state));
        EXPECT_EQ(44u, state.placement.length);
        EXPECT_EQ(30, state.placement.rcNormalPosition.left);
        EXPECT_EQ(20, state.placement.rcNormalPosition.top);
        EXPECT_TRUE(IsEqualGUID(kAcceptedPlugInClsid, state.clsid));
        EXPECT_EQ(c.loop, state.loop);
        EXPECT_EQ(c.where, state.where);
        EXPECT_EQ(1, state.position);

        // The old view must go first, so that the lookup after loading can only find the loaded
        // one.
        ASSERT_EQ(1, CloseEffectPropsFor(effect));
        Pump();
        ASSERT_EQ(nullptr, FindEffectPropsView(effect));
        // Makes a view that shows no effect yet; LoadState is what binds it to an instance.
        auto* loaded = dynamic_cast<CEffectPropsView*>(EffectPropsViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, loaded);
        file.Seek(0, CFile::FromStart);
        GUID type = {};
        EffectPropsViewFactory().GetClassGuid(&type);
        // The arguments after the type are the record's length and the from-layout flag, here 0.
        EXPECT_EQ(1, loaded->LoadState(&file, &type, 72, 0));
        Pump();
        // The record holds no pointer: the view finds the same instance again from its class, its
        // place in the song and its position in the chain.
        EXPECT_EQ(loaded, FindEffectPropsView(effect));
        WINDOWPLACEMENT placement = {};
        // GetWindowPlacement needs the length filled in before the call.
        placement.length = sizeof placement;
        ::GetWindowPlacement(loaded->GetHwnd(), &placement);
        EXPECT_TRUE(::EqualRect(&state.placement.rcNormalPosition, &placement.rcNormalPosition));
        EXPECT_EQ(2, loaded->GetPageCount());
        CloseAll();
    }
}

// Takes one good record and one from an effect in no chain, alters one detail at a time, and
// expects every variant to close the view it is loaded into.
TEST_F(EffectPropsViewTest, AStateThatNoLongerMatchesTheSongClosesTheView)
{
    IUnknown* effect = AddEffect(InsertChain(2));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    CGlobalMemFile memory;
    CMemFile& file = memory.File();
    ASSERT_EQ(1, view->SaveState(&file));
    EffectPropsState good = {};
    file.Seek(0, CFile::FromStart);
    ASSERT_EQ(72, file.Read(&good, sizeof good));
    CloseAll();

    // An instance that sits in no chain (made directly): its view opens,
    // untitled, and its state stores a place that never matches.
    IUnknown* loose = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                       reinterpret_cast<void**>(&loose)));
    CEffectPropsView* looseView = Open(loose, 0);
    ASSERT_NE(nullptr, looseView);
    EXPECT_EQ("", WindowText(looseView->GetHwnd()));
    CGlobalMemFile looseMemory;
    CMemFile& looseFile = looseMemory.File();
    ASSERT_EQ(1, looseView->SaveState(&looseFile));
    EffectPropsState nowhere = {};
    looseFile.Seek(0, CFile::FromStart);
    ASSERT_EQ(72, looseFile.Read(&nowhere, sizeof nowhere));
    EXPECT_EQ(-1, nowhere.where);
    EXPECT_EQ(-1, nowhere.position);
    CloseAll();
    // Released only after its view has closed; no chain holds this instance.
    loose->Release();

    EffectPropsState otherClass = good;
    // Flipping one bit is enough to give a class id that differs from the one in the chain.
    otherClass.clsid.Data1 ^= 1;
    EffectPropsState pastTheEnd = good;
    // The chain holds a single effect at position 0, so 1 is the first position past its end.
    pastTheEnd.position = 1;
    EffectPropsState noTrack = good;
    // This test made only track 2, so the lookup of track 9 finds nothing.
    noTrack.where = 9;
    EffectPropsState looseInLoop = nowhere;
    // Keeps the index of -1 but sends it down the loop path, which must turn it down too.
    looseInLoop.loop = 1;
    const struct
    {
        const char* what;
        EffectPropsState state;
        // The last case is the good record unchanged; only this flag makes it close.
        int fromLayout;
    } cases[] = {{"instance in no chain", nowhere, 0},
                 {"no chain, as a loop", looseInLoop, 0},
                 {"another plug-in class", otherClass, 0},
                 {"position past the chain", pastTheEnd, 0},
                 {"track without the insert", noTrack, 0},
                 {"from a layout file", good, 1}};
    GUID type = {};
    EffectPropsViewFactory().GetClassGuid(&type);
    for (const auto& c : cases)
    {
        auto* loaded = dynamic_cast<CEffectPropsView*>(EffectPropsViewFactory().CreateOrActivate());
        ASSERT_NE(nullptr, loaded) << c.what;
        // Kept because the view pointer must not be used once loading has closed the view.
        HWND window = loaded->GetHwnd();
        const auto* bytes = reinterpret_cast<const unsigned char*>(&c.state);
        CGlobalMemFile stored(std::vector<unsigned char>(bytes, bytes + sizeof c.state));
        // Reading the record succeeds, so the result is 1 even though the view then closes itself.
        EXPECT_EQ(1, loaded->LoadState(&stored.File(), &type, 72, c.fromLayout)) << c.what;
        Pump();
        EXPECT_FALSE(::IsWindow(window)) << c.what;
        EXPECT_EQ(0, OpenEffectPropsViews().GetCount()) << c.what;
    }

    // A record of another length is refused and nothing is read.
    auto* loaded = dynamic_cast<CEffectPropsView*>(EffectPropsViewFactory().CreateOrActivate());
    ASSERT_NE(nullptr, loaded);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&good);
    CGlobalMemFile shortFile(std::vector<unsigned char>(bytes, bytes + 44));
    // A wrong length gives 0, unlike the cases above, and the view is left open, so the test
    // destroys it itself.
    EXPECT_EQ(0, loaded->LoadState(&shortFile.File(), &type, 44, 0));
    ::SendMessageA(m_frame->m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(loaded->GetHwnd()), 0);
}

// Sends the shell's hints by hand. The track and its effect stay in the song throughout, so only
// the view's reaction is tested.
TEST_F(EffectPropsViewTest, HintsRetitleTheViewOrCloseIt)
{
    IUnknown* effect = AddEffect(InsertChain(2));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    EXPECT_EQ("Track 3 Insert - QFX Audio Effects Pack", WindowText(window));

    CTrack* track = nullptr;
    ASSERT_TRUE(m_frame->m_song->GetTracks()->Lookup(2, &track));
    track->SetTrackNumber(4);
    // The table maps old track numbers to new ones. It starts as the identity, and then only track
    // 2 moves, to 4.
    int table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = i;
    table[2] = 4;
    // The track itself was renumbered first, as the hint only reports a change already made.
    // Number 4 is shown as "Track 5".
    UpdateAllViews(nullptr, HINT_TRACKS_RENUMBERED, reinterpret_cast<LPARAM>(table));
    EXPECT_EQ("Track 5 Insert - QFX Audio Effects Pack", WindowText(window));

    // A MIDI track's removal leaves the view; an audio track's closes it.
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 4);
    Pump();
    EXPECT_TRUE(::IsWindow(window));
    // Port -1 turns the track into an audio track, which the next line makes sure of before the
    // removal hints are tried again.
    track->SetPort(-1);
    ASSERT_TRUE(track->IsAudioTrack());
    // Number 3 is another track, so the view stays; number 4, sent next, is its own and closes it.
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 3);
    Pump();
    EXPECT_TRUE(::IsWindow(window));
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, 4);
    Pump();
    EXPECT_FALSE(::IsWindow(window));

    // The effect is still in its chain, so a view can be opened on it again for each hint.
    for (unsigned hint : {HINT_SONG_CLOSED, HINT_SONG_NEW})
    {
        CEffectPropsView* again = Open(effect, 0);
        ASSERT_NE(nullptr, again);
        HWND reopened = again->GetHwnd();
        UpdateAllViews(nullptr, hint, 0);
        Pump();
        EXPECT_FALSE(::IsWindow(reopened)) << hint;
    }
}

// The expected file and topic are read from the registration itself, so the test holds whatever
// values it writes.
TEST_F(EffectPropsViewTest, HelpOpensThePlugInsHelpFromTheRegistryElseThePagesOwn)
{
    IUnknown* effect = AddEffect(LoopChain(0));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 1);
    ASSERT_NE(nullptr, view);
    const std::string path = std::string("NorvantaPlugIns\\") + GuidRegistryText(kAcceptedPlugInClsid);
    CRegKeyBase description(path.c_str(), nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::ClassesRoot, 0);
    ASSERT_TRUE(description.IsOpen());
    char file[MAX_PATH + 1] = "";
    description.GetString("HelpFilePath", "", file, sizeof file);
    const unsigned long topic = description.GetDword("HelpFileTopic", 0xFFFFFFFF);
    // An empty path would leave the registry case with nothing to compare.
    ASSERT_STRNE("", file);

    g_helpCalls.clear();
    // Calls are recorded instead of opening a help window; the previous viewer is put back at the
    // end.
    const PlugInHelpViewer previous = SetPlugInHelpViewer(RecordingHelpViewer);
    // GetHelpId opens the help itself and returns -1 whether or not a file was opened. Only the
    // recorded calls tell the two cases apart.
    EXPECT_EQ(-1, view->GetHelpId());
    ASSERT_EQ(1u, g_helpCalls.size());
    EXPECT_EQ(file, g_helpCalls[0].file);
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), g_helpCalls[0].command);
    EXPECT_EQ(static_cast<ULONG_PTR>(topic), g_helpCalls[0].data);

    // Without the registry entry the page's own help file: these pages
    // name none, so no help opens.
    m_registration->RemoveDescription();
    g_helpCalls.clear();
    EXPECT_EQ(-1, view->GetHelpId());
    EXPECT_TRUE(g_helpCalls.empty());
    SetPlugInHelpViewer(previous);
}

// Wraps a real filter so that it names one page and denies persistence, which removes the reason
// for both the tabs and the preset bar.
TEST_F(EffectPropsViewTest, OnePageWithoutPersistenceHasNoTabsAndNoPresetBar)
{
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    const std::vector<CLSID> pages = FilterPages(effect);
    ASSERT_EQ(2u, pages.size());
    // Lives on the stack, so the view must be closed and all its references dropped before the
    // test returns.
    PageSubsetPlugIn plugIn(effect, {pages[1]}, false);
    CEffectPropsView* view = Open(&plugIn, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    EXPECT_EQ(1, view->GetPageCount());
    EXPECT_TRUE(TabTitles(window).empty());
    EXPECT_EQ(nullptr, view->GetPresetBar());
    EXPECT_EQ(nullptr, ::GetDlgItem(window, IDC_FXPROPS_PRESET_COMBO));
    // Without the bar the page starts at the top of the window.
    EXPECT_LT(view->GetPageRect().top, ShellLineHeight());
    // An unnamed instance (in no chain of the song) has no title.
    EXPECT_EQ("", WindowText(window));
    EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"effect-props-one-page").empty());

    // An edit counts a change without a bar to tell; closing applies the
    // page and goes.
    const unsigned long changes = ChangeCounter;
    EXPECT_EQ(S_OK, view->OnStatusChange(PROPPAGESTATUS_DIRTY));
    EXPECT_EQ(changes + 1, ChangeCounter);
    ::SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(nullptr, FindEffectPropsView(&plugIn));
    // Only the test's own reference is left, so the closed view has kept none.
    EXPECT_EQ(1u, plugIn.m_refs);
}


// The first page rejects both Deactivate and Apply until told otherwise, which blocks the tab
// change, the save and the close in turn.
TEST_F(EffectPropsViewTest, APageThatRefusesKeepsItsTabSavesNothingAndKeepsTheViewOpen)
{
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    const std::vector<CLSID> pages = FilterPages(effect);
    ASSERT_EQ(2u, pages.size());
    effectstest::RefusingPage refusing;
    effectstest::RefusingPageFactory factory(refusing);
    GUID pageClass = {};
    // A fresh id cannot clash with a registered class, so creating this page always reaches the
    // test's factory.
    ASSERT_EQ(S_OK, ::CoCreateGuid(&pageClass));
    DWORD cookie = 0;
    // Registers the factory in this process only. The cookie is needed to revoke it before the
    // factory, a local object, is destroyed.
    ASSERT_EQ(S_OK, ::CoRegisterClassObject(pageClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    // Persistence is allowed here, since the preset bar has to exist for Save to be tried.
    PageSubsetPlugIn plugIn(effect, {pageClass, pages[1]}, true);
    CEffectPropsView* view = Open(&plugIn, 0);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    EXPECT_EQ((std::vector<std::string>{"Refusing", "Chorus"}), TabTitles(window));

    // Deactivate refused: the page and its tab stay.
    ChooseTab(window, 1);
    EXPECT_EQ(0, view->GetCurrentPage());
    EXPECT_EQ(0, effectstest::CurrentTab(window));

    // Apply refused: Save writes nothing, Close keeps the view.
    const char name[] = "Refused Preset";
    ::SetWindowTextA(::GetDlgItem(window, IDC_FXPROPS_PRESET_COMBO), name);
    Click(window, IDC_FXPROPS_SAVE);
    // Shows that Save did ask the page to apply, so the missing preset is due to the refusal and
    // not to a click that went nowhere.
    EXPECT_EQ(1, refusing.m_applies);
    CRegKeyBase presets(PresetClassKeyPath(kAcceptedPlugInClsid).c_str(), nullptr, CRegKeyBase::OpenExisting,
                        CRegKeyBase::CurrentUser, 0);
    // Holds both when the plug-in has no preset key at all and when the key exists without this
    // name.
    EXPECT_FALSE(presets.IsOpen() && ::RegQueryValueExA(presets, name, nullptr, nullptr, nullptr, nullptr) ==
                                         ERROR_SUCCESS);
    ::SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(view, FindEffectPropsView(&plugIn));

    // With both calls accepted the same close goes through. It has to, because the page, the
    // factory and the plug-in are locals that the view still refers to.
    refusing.m_apply = S_OK;
    refusing.m_deactivate = S_OK;
    ::SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    ::CoRevokeClassObject(cookie);
}

// Another maximised view is made active first, as the new view takes its maximised state from that
// situation.
TEST_F(EffectPropsViewTest, OpensMaximisedOverAMaximisedViewAndRestoresToItsOwnSize)
{
    CLoggingView* other = m_frame->OpenView();
    ASSERT_NE(nullptr, other);
    ::SendMessageA(m_frame->m_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(other->m_window), 0);
    ::SendMessageA(m_frame->m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(other->m_window), 0);
    Pump();
    IUnknown* effect = AddEffect(LoopChain(0));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 1);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    EXPECT_TRUE(::IsZoomed(window));
    EXPECT_EQ("Effects Loop 1 - QFX Audio Effects Pack", WindowText(window));

    // Restored, it sits at the top left of the client, sized for its pages.
    ::SendMessageA(m_frame->m_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
    Pump();
    RECT placed, client;
    ::GetWindowRect(window, &placed);
    ::MapWindowPoints(nullptr, m_frame->m_client, reinterpret_cast<POINT*>(&placed), 2);
    ::GetClientRect(window, &client);
    // The position was mapped into the MDI client's coordinates, so 0,0 is the client's top left
    // corner and not the screen's.
    EXPECT_EQ(0, placed.left);
    EXPECT_EQ(0, placed.top);
    RECT tab;
    ::GetWindowRect(::GetDlgItem(window, IDC_FXPROPS_TABS), &tab);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&tab), 2);
    // The size must fit the pages even though the window was first shown maximised: the tabs still
    // end exactly at the client's edges.
    EXPECT_EQ(client.right, tab.right);
    EXPECT_EQ(client.bottom, tab.bottom);
}

namespace {

// The frame's commands, counted and not run.
std::vector<UINT> g_fxPropsFrameCommands;
// The frame's own procedure, kept for passing messages on and for putting it back after the
// typing.
WNDPROC g_fxPropsFrameProc = nullptr;

// Records the command's id from the low word and stops there, so a key wrongly taken as a command
// is noticed without its effects.
LRESULT CALLBACK fxPropsCountFrameCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
    {
        g_fxPropsFrameCommands.push_back(LOWORD(wParam));
        return 0;
    }
    // All other messages keep their normal handling. CallWindowProc is required because the stored
    // value may be a handle and not a plain function address.
    return ::CallWindowProcA(g_fxPropsFrameProc, window, message, wParam, lParam);
}

} // namespace

// The view takes plain keys: a preset name typed into the preset box, each
// key a key-down and key-up through the program's message routing (which
// makes its character), is the box's text, and the keys among it that the
// frame's tables hold (Space, R, W, /) run no command.
TEST_F(EffectPropsViewTest, KeysTypedIntoThePresetBoxAreItsTextAndRunNoCommand)
{
    // Without the tables no key could become a command, and the test would pass without proving
    // anything.
    ASSERT_EQ(1, LoadAcceleratorTables(::GetModuleHandleA(nullptr)));
    IUnknown* effect = AddEffect(InsertChain(1));
    ASSERT_NE(nullptr, effect);
    CEffectPropsView* view = Open(effect, 0);
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(view, GetActiveAppView());
    // The text belongs to the combo box's inner edit control, so the focus and the keys go there.
    HWND edit = ::FindWindowExA(::GetDlgItem(view->GetHwnd(), IDC_FXPROPS_PRESET_COMBO), nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    ::SetFocus(edit);
    g_fxPropsFrameCommands.clear();
    g_fxPropsFrameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        m_frame->m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fxPropsCountFrameCommands)));

    const std::string name = "warm room / wide";
    for (char c : name)
    {
        // The low byte is the virtual key, for example 0x57 for "w"; the high byte would be the
        // Shift state. No Shift is sent, so the name uses characters that need none.
        const UINT key = static_cast<UINT>(::VkKeyScanA(c) & 0xFF);
        // The scan code belongs in bits 16 to 23 of the key message. The 1 added below is the
        // repeat count, and 0xC0000000 on the key-up marks a key that was down and is being
        // released.
        const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
        ::PostMessageA(edit, WM_KEYDOWN, key, scan | 1);
        ::PostMessageA(edit, WM_KEYUP, key, scan | 0xC0000001);
        MSG msg;
        // Emptied after each key, so the character made from it reaches the box before the next
        // key. DispatchOneMessage is used instead of Pump because the program's own routing is
        // what is being tested.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchOneMessage(&msg);
    }
    ::SetWindowLongPtrA(m_frame->m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_fxPropsFrameProc));

    char typed[64] = "";
    ::GetWindowTextA(edit, typed, sizeof typed);
    EXPECT_EQ(name, typed);
    EXPECT_TRUE(g_fxPropsFrameCommands.empty()) << g_fxPropsFrameCommands.size() << " commands, the first "
                                                << (g_fxPropsFrameCommands.empty() ? 0 : g_fxPropsFrameCommands[0]);
}
