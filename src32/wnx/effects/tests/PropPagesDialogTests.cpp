// The property-pages dialog over the registered effect module's filter: its
// Reverb and Chorus pages as tabs, the page last shown kept for the next
// opening, a preset of the other mode showing that mode's page, an edit
// after a preset kept for the next opening, a single settings page shown
// without tabs, OK refused while a filter's page refuses Apply, and
// Audition, which gives up the dialog's controls while it plays and takes
// them back at Stop, and is hidden while the transport records.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/effects/presets/PresetBar.h"
#include "src32/wnx/effects/tests/RefusingPage.h"
#include "src32/wnx/effects/tests/TabControlSupport.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/DialogTemplate.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "src32/wnx/shell/ui/MixingPage.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "tests/support/shots/WindowShot.h"

namespace {

using effectstest::ChoosePreset;
using effectstest::ChooseTab;
using effectstest::CurrentTab;
using effectstest::PressKeyOn;
using effectstest::ShownPage;
using effectstest::TabTitles;

// Preset support in its smallest form: a fixed class id, and two hooks that return 1 without doing
// anything. TestPreset removes its preset under the key of kAcceptedPlugInClsid, so the id
// returned here has to name that same class for the cleanup to find what a dialog saved.
class FilterPresets : public IHasPresetUI
{
public:
    const char* GetPresetClassId() override { return "{851392E0-DB55-11D0-835E-00609779959B}"; }
    int BeforeSave() override { return 1; }
    int AfterLoad() override { return 1; }
};

// The buffer holds 63 characters and the terminator, so a longer text comes back cut. It starts
// empty, so a window with no text gives an empty string.
std::string WindowText(HWND window)
{
    char text[64] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

const int kAuditionButton = 1096;

// A click on a button of dialog, handled before this returns.
void Click(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// A command whose audition "plays" until the dialog's Stop: it tells the
// dialog that playback started, notes what the dialog shows meanwhile, and
// presses the button as the user does.
class AuditionCommand : public CCommand, public IPropPageCommand
{
public:
    UINT GetCommandId() override { return 0; }
    // ShowCommandPropPage is given no title, and the scripts wait for a dialog with this name, so
    // the two must stay equal.
    const char* GetName() const override { return "Audition Test"; }
    // The command that opens the dialog is also the one auditioned, so m_runs and the two
    // snapshots can be read from the same object after the dialog has closed.
    CCommand* GetAuditionCommand() override { return this; }
    bool CanAudition() override { return m_canAudition; }
    // The whole playback happens inside this call: the start notice is posted and dispatched, the
    // controls are read, a move is tried, Stop is pressed by a nested click, and the controls are
    // read again. The second reading is therefore taken before the dialog gets the return value.
    bool Audition(HWND window, CSelection*) override
    {
        ++m_runs;
        ::PostMessageA(window, WM_APP + 4, 0, 0);
        MSG message;
        // The null window takes in messages for every window of this thread. PeekMessage returns
        // false once the queue is empty, so the loop ends there, where GetMessage would wait for
        // more.
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        HWND button = ::GetDlgItem(window, kAuditionButton);
        m_whilePlaying = {WindowText(button), ::IsWindowEnabled(button) != 0,
                          ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != 0};
        // The dialog stays where it is while it plays.
        RECT before, after;
        ::GetWindowRect(window, &before);
        ::SetWindowPos(window, nullptr, before.left + 40, before.top + 40, 10, 10, SWP_NOZORDER);
        ::GetWindowRect(window, &after);
        // The call above asks for a shift of 40 pixels both ways and a size of 10 by 10, with
        // neither SWP_NOMOVE nor SWP_NOSIZE. Equal rectangles therefore mean that both the move
        // and the resize were turned down.
        m_stayed = ::EqualRect(&before, &after) != 0;
        // The same button id serves for Audition and Stop. The click is sent, so the dialog has
        // handled it before the next line reads the controls.
        Click(window, kAuditionButton);
        m_afterStop = {WindowText(button), ::IsWindowEnabled(button) != 0,
                       ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != 0};
        return true;
    }

    // What the dialog shows at one moment: the Audition button's caption, and whether that button
    // and OK can be pressed.
    struct Seen
    {
        std::string text;
        bool buttonEnabled = false;
        bool okEnabled = false;
    };
    // Set to false before the dialog opens to stand for a command that has an audition interface
    // but refuses to play.
    bool m_canAudition = true;
    int m_runs = 0;
    Seen m_whilePlaying, m_afterStop;
    bool m_stayed = false;
};

// A settings page of one number.
struct AmountPage
{
    // The body runs after all members are built, so page is ready here although it is declared
    // below. The edit control's id, 1001, must equal the id in fields, which is what ties the
    // number to its control. Callers pass pointers into this object, so it has to outlive the
    // dialog.
    AmountPage() { page.AddItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 6, 40, 12, 1001, CDialogTemplate::EditClass, ""); }
    CDialogTemplate page{WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 120, 40, "Amount", 8, "MS Sans Serif"};
    DialogField fields[1] = {{1001, Integer, 100, 1, 127}};
};

// The effect module registered and one filter of it, with the effect's
// automation interface through the filter.
class RegisteredEffect
{
public:
    // m_registration is declared last but is still built before this body runs, so the class is
    // registered by the time it is created. A failure at any step does not throw: it leaves params
    // null, and the test has to ask Ready before using the effect.
    RegisteredEffect()
    {
        if (m_registration.GetResult() == S_OK &&
            SUCCEEDED(::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                         reinterpret_cast<void**>(&filter))))
            filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params));
    }
    // The interfaces are released in this body and m_registration is destroyed after it, so the
    // effect's objects are let go while their class is still registered.
    ~RegisteredEffect()
    {
        if (params)
            params->Release();
        if (filter)
            filter->Release();
    }
    // params is obtained through filter, so a non-null params also means that filter is set.
    bool Ready() const { return params != nullptr; }
    long Mode() const
    {
        // Neither mode has this value, so a getter that fails without writing shows up as -1 and
        // not as a valid mode. The chorus mode reads as 1.
        long mode = -1;
        params->get_ReverbOrChorus(&mode);
        return mode;
    }
    // Takes any getter of a double as a member pointer, as in
    // Get(&IPlugInParams::get_ReverbDecay). The calling convention is part of the pointer's type
    // and must match the interface. The result is -1 if the getter writes nothing.
    double Get(HRESULT (STDMETHODCALLTYPE IPlugInParams::*get)(double*)) const
    {
        double value = -1;
        (params->*get)(&value);
        return value;
    }

    IUnknown* filter = nullptr;
    IPlugInParams* params = nullptr;

private:
    CEffectrixRegistration m_registration;
};

// The combo box plays two parts: its text names the preset to save, and its list is where a saved
// preset is chosen.
const int kPresetComboId = 1092;
const int kPresetSaveId = 1094;

// A preset of the effect's class saved by a test, removed with the choice
// that the class remembers of it.
struct TestPreset
{
    // The process id keeps test runs going on at the same time from sharing a preset. For kind
    // "chorus" in process 4120 the name is "Pages dialog chorus 4120".
    explicit TestPreset(const char* kind)
        : name(std::string("Pages dialog ") + kind + " " + std::to_string(::GetCurrentProcessId()))
    {
    }
    // Runs even when an assertion ends the test early. If nothing had been saved by then, deleting
    // the value fails without consequence.
    ~TestPreset()
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, PresetClassKeyPath(kAcceptedPlugInClsid).c_str(), 0, KEY_SET_VALUE,
                            &key) == ERROR_SUCCESS)
        {
            ::RegDeleteValueA(key, name.c_str());
            ::RegCloseKey(key);
        }
        // The class state outlives the dialog, so without this a later dialog of the class could
        // start from the choice of a preset that no longer exists.
        if (PresetClassState* state = FindPresetClassState(kAcceptedPlugInClsid))
            state->preset = -1;
    }
    std::string name;
};

class PropPagesDialogTest : public ::testing::Test
{
protected:
    // S_FALSE, for a thread where COM is already initialised, passes as well, and it too needs the
    // matching CoUninitialize. The locals of a test body are destroyed before TearDown, so the
    // interfaces they hold are released while COM is still up.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        // Registers the tab control's window class, without which a dialog could not create its
        // tabs.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    void TearDown() override { ::CoUninitialize(); }
};

} // namespace

TEST_F(PropPagesDialogTest, TheFiltersPagesAreTabsAndTheLastShownComesBack)
{
    // Must come before the filter is created and stay alive while the filter is used, since it
    // registers the class that CoCreateInstance looks up.
    CEffectrixRegistration registration;
    ASSERT_EQ(S_OK, registration.GetResult());
    IUnknown* filter = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                       reinterpret_cast<void**>(&filter)));
    FilterPresets presets;
    std::vector<std::string> titles;
    HWND recorded = nullptr, seen = nullptr;
    bool presetBar = false;
    std::wstring shot;
    {
        CPropPagesDlg dialog(filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        ASSERT_EQ(2, dialog.GetPageCount());
        // The two entries have the same title because they are two turns of one dialog: the first
        // ends by choosing the other tab, the second sees the result. DoModal is called once, and
        // Done must count both.
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) {
                                  seen = window;
                                  recorded = GetOpenPlugInDialog();
                                  // Results are copied into locals of the test because the window
                                  // is gone by the time they are checked.
                                  titles = TabTitles(window);
                                  presetBar = ::GetDlgItem(window, 1092) && ::IsWindowVisible(::GetDlgItem(window, 1092));
                                  shot = vlwtest::SaveWindowShot(window, L"plugin-dialog-reverb-tab");
                                  ChooseTab(window, 1);
                              }},
                             {"QFX Audio Effects Pack", [&](HWND window) {
                                  vlwtest::SaveWindowShot(window, L"plugin-dialog-chorus-tab");
                                  DialogScript::Command(window, IDCANCEL);
                              }}});
        // DoModal gives the id of the closing button: 2 is IDCANCEL and 1 is IDOK. The shown tab
        // is kept even though this dialog is cancelled, as the second dialog proves.
        EXPECT_EQ(2, dialog.DoModal());
        EXPECT_EQ(2u, script.Done());
    }
    EXPECT_EQ(seen, recorded);
    // The open dialog is recorded while it runs, and the record must be cleared once it has
    // closed.
    EXPECT_EQ(nullptr, GetOpenPlugInDialog());
    EXPECT_EQ((std::vector<std::string>{"Reverb", "Chorus"}), titles);
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(presetBar);

    // No tab has this index, so a script that never ran cannot pass for a reopened tab.
    int reopenedOn = -1;
    {
        CPropPagesDlg dialog(filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) {
                                  reopenedOn = CurrentTab(window);
                                  DialogScript::Command(window, IDOK);
                              }}});
        EXPECT_EQ(1, dialog.DoModal());
    }
    EXPECT_EQ(1, reopenedOn);
    filter->Release();
}

TEST_F(PropPagesDialogTest, AnObjectWithoutPagesIsRefusedWithoutADialog)
{
    // The filter mapper names no pages.
    IUnknown* mapper = nullptr;
    const CLSID filterMapper = {0xE436EBB2, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
    ASSERT_EQ(S_OK, ::CoCreateInstance(filterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&mapper)));
    CPropPagesDlg dialog(mapper, nullptr, "No pages", nullptr, 0, nullptr);
    EXPECT_EQ(0, dialog.GetPageCount());
    // The same result as Cancel, so a caller needs no separate case for an object without pages.
    // No script is set up, because no window is expected.
    EXPECT_EQ(2, dialog.DoModal());
    mapper->Release();
}

TEST_F(PropPagesDialogTest, ASingleSettingsPageHasNoTabs)
{
    CDialogTemplate page(WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 120, 40, "Amount", 8, "MS Sans Serif");
    page.AddItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 6, 40, 12, 1001, CDialogTemplate::EditClass, "");
    DialogField fields[] = {{1001, Integer, 100, 1, 127}};
    // Starts as the wrong answer, so the test fails if the script never looks at the dialog.
    bool tabs = true;
    DialogScript script({{"One Page", [&](HWND window) {
                              // FindWindowEx searches the direct children of the dialog, which is
                              // where its tab control would be.
                              tabs = ::FindWindowExA(window, nullptr, WC_TABCONTROLA, nullptr) != nullptr;
                              DialogScript::Command(window, IDCANCEL);
                          }}});
    ShowPropPage(nullptr, "One Page", nullptr, fields, 1, nullptr, nullptr, page.Get());
    EXPECT_EQ(1u, script.Done());
    EXPECT_FALSE(tabs);
}

TEST_F(PropPagesDialogTest, AuditionGivesUpTheControlsWhileItPlaysAndStopGivesThemBack)
{
    AmountPage amount;
    const DLGTEMPLATE* page = amount.page.Get();
    DialogField* fields = amount.fields;
    AuditionCommand command;
    std::string before;
    bool shown = false;
    bool okAfter = false;
    DialogScript script({{"Audition Test", [&](HWND window) {
                              HWND button = ::GetDlgItem(window, kAuditionButton);
                              before = WindowText(button);
                              shown = ::IsWindowVisible(button) != 0;
                              Click(window, kAuditionButton);
                              // A second reading, taken after the audition click has been handled.
                              // The one in m_afterStop is taken inside Audition, right after Stop,
                              // so together they show OK enabled at both moments.
                              okAfter = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != 0;
                              DialogScript::Command(window, IDCANCEL);
                          }}});
    ShowCommandPropPage(nullptr, &command, nullptr, fields, 1, nullptr, nullptr, page);
    EXPECT_EQ(1u, script.Done());
    EXPECT_TRUE(shown);
    EXPECT_EQ("Audition", before);
    EXPECT_EQ(1, command.m_runs);
    EXPECT_EQ("Stop", command.m_whilePlaying.text);
    EXPECT_TRUE(command.m_whilePlaying.buttonEnabled) << "playback started: Stop can be pressed";
    EXPECT_FALSE(command.m_whilePlaying.okEnabled);
    EXPECT_TRUE(command.m_stayed);
    EXPECT_EQ("Audition", command.m_afterStop.text);
    EXPECT_TRUE(command.m_afterStop.okEnabled);
    EXPECT_TRUE(okAfter);
}

TEST_F(PropPagesDialogTest, AuditionIsHiddenWithoutACommandThatCanAudition)
{
    AmountPage amount;
    const DLGTEMPLATE* page = amount.page.Get();
    DialogField* fields = amount.fields;
    AuditionCommand refusing;
    refusing.m_canAudition = false;
    // Two cases share the loop: a dialog with no command at all, and one whose command refuses to
    // audition. The cast gives both list elements one type; a bare nullptr would keep the type of
    // the list from being deduced.
    for (AuditionCommand* command : {static_cast<AuditionCommand*>(nullptr), &refusing})
    {
        bool shown = true;
        DialogScript script({{"Audition Test", [&](HWND window) {
                                  shown = ::IsWindowVisible(::GetDlgItem(window, kAuditionButton)) != 0;
                                  DialogScript::Command(window, IDCANCEL);
                              }}});
        // A dialog without a command takes its title from the argument. It is given the command's
        // name here so that one script entry fits both cases.
        if (command)
            ShowCommandPropPage(nullptr, command, nullptr, fields, 1, nullptr, nullptr, page);
        else
            ShowPropPage(nullptr, "Audition Test", nullptr, fields, 1, nullptr, nullptr, page);
        EXPECT_EQ(1u, script.Done());
        EXPECT_FALSE(shown);
    }
    EXPECT_EQ(0, refusing.m_runs);
}

namespace {

// Walks the dialog's direct children and returns the first one that holds a control with id 902,
// or null if none does. GetDlgItem looks at direct children too, so the parent of the control
// found is the child being tested: radio steps through candidate pages here.
HWND MixingPageWindow(HWND dialog)
{
    HWND radio = FindWindowExA(dialog, nullptr, nullptr, nullptr);
    for (; radio; radio = FindWindowExA(dialog, radio, nullptr, nullptr))
        if (HWND inside = GetDlgItem(radio, 902))
            return GetParent(inside);
    return nullptr;
}

// The state of two controls of the Mixing page: the return track list (153) and the check box for
// keeping the original (127). Enabled and checked are held apart because a disabled box can keep
// its check mark.
struct MixingControls
{
    bool returnTrack;
    bool keepEnabled;
    bool keepChecked;
};

MixingControls ReadMixingControls(HWND page)
{
    return {IsWindowEnabled(GetDlgItem(page, 153)) != 0, IsWindowEnabled(GetDlgItem(page, 127)) != 0,
            IsDlgButtonChecked(page, 127) == BST_CHECKED};
}

// CheckRadioButton moves the mark within 900 to 902 but sends the page no click, and the
// WM_COMMAND sent by Click does not move the mark. Both are needed for the page to see what a
// user's click would give it.
void ChooseRadio(HWND page, int id)
{
    CheckRadioButton(page, 900, 902, id);
    Click(page, id);
}

} // namespace

TEST_F(PropPagesDialogTest, TheMixingPageFollowsTheFiltersPagesAndItsChoiceIsKeptAfterOk)
{
    CEffectrixRegistration registration;
    ASSERT_EQ(S_OK, registration.GetResult());
    IUnknown* filter = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                       reinterpret_cast<void**>(&filter)));
    // The mixing values outlive a dialog, so they are reset here against what ran before and again
    // at the end for what runs after.
    ResetMixingValues();
    FilterPresets presets;
    std::vector<std::string> titles;
    std::vector<MixingControls> seen;
    bool found = false;
    int returnRows = 0, returnChosen = -1;
    {
        CPropPagesDlg dialog(filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        // Has to be called before DoModal. The page becomes the third tab, at index 2, after the
        // filter's two.
        dialog.ShowMixingPage();
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) {
                                  titles = TabTitles(window);
                                  ChooseTab(window, 2);
                                  HWND page = MixingPageWindow(window);
                                  found = page != nullptr;
                                  // A missing page cancels the dialog at once, since a modal
                                  // dialog left open would keep the test from ending. The failure
                                  // is reported after it closes, by the assertion on found.
                                  if (!page)
                                  {
                                      DialogScript::Command(window, IDCANCEL);
                                      return;
                                  }
                                  seen.push_back(ReadMixingControls(page)); // in place
                                  // The return track list names every track; with no song
                                  // the first pair is free.
                                  returnRows = static_cast<int>(SendDlgItemMessageA(page, 153, CB_GETCOUNT, 0, 0));
                                  returnChosen = static_cast<int>(SendDlgItemMessageA(page, 153, CB_GETCURSEL, 0, 0));
                                  ChooseRadio(page, 902);
                                  seen.push_back(ReadMixingControls(page)); // submix
                                  CheckDlgButton(page, 127, BST_CHECKED);
                                  ChooseRadio(page, 901);
                                  seen.push_back(ReadMixingControls(page)); // stereo tracks, kept
                                  // Another tab stores the page's values; OK keeps them.
                                  ChooseTab(window, 0);
                                  DialogScript::Command(window, IDOK);
                              }}});
        EXPECT_EQ(1, dialog.DoModal());
        // Radio 901 is the second of 900 to 902 and gives mode 1, as "in place", the first, gives
        // 0.
        EXPECT_EQ(1, dialog.GetMixing().mode);
        EXPECT_EQ(1, dialog.GetMixing().keepOriginal);
    }
    EXPECT_EQ((std::vector<std::string>{"Reverb", "Chorus", "Mixing"}), titles);
    ASSERT_TRUE(found);
    EXPECT_EQ(256, returnRows);
    EXPECT_EQ(0, returnChosen);
    // Fatal on purpose: the checks below index three readings.
    ASSERT_EQ(3u, seen.size());
    EXPECT_FALSE(seen[0].returnTrack);
    EXPECT_FALSE(seen[0].keepEnabled);
    EXPECT_TRUE(seen[1].returnTrack);
    EXPECT_TRUE(seen[1].keepEnabled);
    // In the last reading the return track is disabled again, yet the box checked during the
    // submix choice still has its mark.
    EXPECT_FALSE(seen[2].returnTrack);
    EXPECT_TRUE(seen[2].keepChecked);

    // Without the page every value is 0 (in place).
    {
        // This dialog does not call ShowMixingPage. The mode of 1 confirmed above must not carry
        // over into it.
        CPropPagesDlg dialog(filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) { DialogScript::Command(window, IDOK); }}});
        EXPECT_EQ(1, dialog.DoModal());
        EXPECT_EQ(0, dialog.GetMixing().mode);
    }
    ResetMixingValues();
    filter->Release();
}

// A preset saved on the Chorus tab, chosen while the Reverb page shows: the
// dialog follows the page's own choice of tab, shows the Chorus page, and
// OK leaves the effect a chorus with the preset's values.
TEST_F(PropPagesDialogTest, APresetOfTheOtherModeShowsItsPageAndOkKeepsThatMode)
{
    RegisteredEffect effect;
    ASSERT_TRUE(effect.Ready());
    TestPreset preset("chorus");
    FilterPresets presets;
    // The starting values are all the opposite of what is expected, so a second turn that never
    // comes fails the test.
    int tabAfterLoad = -1;
    bool chorusShown = false, reverbShown = true;
    {
        CPropPagesDlg dialog(effect.filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        DialogScript script({{"QFX Audio Effects Pack",
                              [&](HWND window) {
                                  // On the Chorus tab: 2 Hz, saved as a preset.
                                  ChooseTab(window, 1);
                                  ::SendDlgItemMessageA(ShownPage(window), IDC_CHORUS_RATE, TBM_SETPOS, TRUE, 20);
                                  ::SetDlgItemTextA(window, kPresetComboId, preset.name.c_str());
                                  // The slider position of 20 counts tenths, so the preset holds a
                                  // rate of 2.0 Hz. TBM_SETPOS sends no scroll notice to the page,
                                  // so the rate has to be picked up from the slider when the
                                  // preset is saved.
                                  Click(window, kPresetSaveId);
                                  // Back on the Reverb tab, the preset is chosen.
                                  ChooseTab(window, 0);
                                  // Ends this turn, so that the tab the dialog settles on is read
                                  // in the next one.
                                  ChoosePreset(window, kPresetComboId, preset.name.c_str());
                              }},
                             {"QFX Audio Effects Pack", [&](HWND window) {
                                  tabAfterLoad = CurrentTab(window);
                                  HWND page = ShownPage(window);
                                  // Control ids tell the two pages apart: the page on show must
                                  // hold the chorus rate and must not hold the reverb decay.
                                  chorusShown = page && ::GetDlgItem(page, IDC_CHORUS_RATE);
                                  reverbShown = page && ::GetDlgItem(page, IDC_REVERB_DECAY);
                                  DialogScript::Command(window, IDOK);
                              }}});
        EXPECT_EQ(1, dialog.DoModal());
        EXPECT_EQ(2u, script.Done());
    }
    EXPECT_EQ(1, tabAfterLoad);
    EXPECT_TRUE(chorusShown);
    EXPECT_FALSE(reverbShown);
    EXPECT_EQ(1, effect.Mode());
    EXPECT_DOUBLE_EQ(2.0, effect.Get(&IPlugInParams::get_ChorusModulationRate));
}

// A value moved on a page after a preset was chosen is the user's: the
// dialog opened again shows it, with no preset chosen, and loads nothing
// over it.
TEST_F(PropPagesDialogTest, AnEditAfterAPresetIsWhatTheDialogShowsWhenOpenedAgain)
{
    RegisteredEffect effect;
    ASSERT_TRUE(effect.Ready());
    TestPreset preset("decay");
    FilterPresets presets;
    {
        CPropPagesDlg dialog(effect.filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) {
                                  // The last shown tab is remembered between dialogs, so an
                                  // earlier test may have left Chorus in front.
                                  ChooseTab(window, 0);
                                  // A decay of 1 s saved as a preset, then one step
                                  // longer by the keyboard (2 s).
                                  ::SendDlgItemMessageA(ShownPage(window), IDC_REVERB_DECAY, TBM_SETPOS, TRUE, 0);
                                  ::SetDlgItemTextA(window, kPresetComboId, preset.name.c_str());
                                  Click(window, kPresetSaveId);
                                  // A key press makes the slider notify the page as a user's edit
                                  // does, which TBM_SETPOS would not. It moves from position 0 to
                                  // 1, and so from 1 s to 2 s, while the preset keeps 1 s.
                                  PressKeyOn(window, IDC_REVERB_DECAY, VK_RIGHT);
                                  DialogScript::Command(window, IDOK);
                              }}});
        EXPECT_EQ(1, dialog.DoModal());
    }
    // Fatal, because the reopened dialog can show nothing useful if the edit never reached the
    // effect.
    ASSERT_DOUBLE_EQ(2.0, effect.Get(&IPlugInParams::get_ReverbDecay));
    // Neither value is an expected result: no choice reads as CB_ERR, which is -1, and the slider
    // should stand at 1.
    int chosen = 0, position = -9;
    {
        CPropPagesDlg dialog(effect.filter, &presets, "QFX Audio Effects Pack", nullptr, 600, nullptr);
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND window) {
                                  chosen = static_cast<int>(
                                      ::SendDlgItemMessageA(window, kPresetComboId, CB_GETCURSEL, 0, 0));
                                  position = static_cast<int>(
                                      ::SendDlgItemMessageA(ShownPage(window), IDC_REVERB_DECAY, TBM_GETPOS, 0, 0));
                                  DialogScript::Command(window, IDOK);
                              }}});
        EXPECT_EQ(1, dialog.DoModal());
    }
    EXPECT_EQ(CB_ERR, chosen);
    EXPECT_EQ(1, position);
    // Had the second dialog loaded the preset again, OK would have left the decay at 1 s.
    EXPECT_DOUBLE_EQ(2.0, effect.Get(&IPlugInParams::get_ReverbDecay));
}

namespace {

// {6C1E5A0B-3F4D-4B8E-9A61-2D7C0E5F9B13}: a class id of these tests only.
const CLSID kRefusingPageClsid = {0x6c1e5a0b, 0x3f4d, 0x4b8e, {0x9a, 0x61, 0x2d, 0x7c, 0x0e, 0x5f, 0x9b, 0x13}};

// A filter that names the refusing page and has no persistence.
class RefusingFilter : public ISpecifyPropertyPages
{
public:
    // Any interface but these two is refused, which is how the filter comes to have no
    // persistence. As COM requires, the out pointer is cleared on refusal and a reference is added
    // on success.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISpecifyPropertyPages))
        {
            *object = static_cast<ISpecifyPropertyPages*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // The filter is a local of the test, so reaching zero deletes nothing. The count starts at 1
    // for the test's own hold on it.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override
    {
        pages->cElems = 1;
        // The caller of GetPages frees the array with CoTaskMemFree, so it must come from the COM
        // allocator.
        pages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
        pages->pElems[0] = kRefusingPageClsid;
        return S_OK;
    }
    ULONG m_refs = 1;
};

} // namespace

// OK while a filter's page does not answer S_OK to Apply keeps the dialog
// open: the dialog does not end with OK, so its command does not run.
TEST_F(PropPagesDialogTest, OkWhileTheFiltersPageRefusesApplyKeepsTheDialogOpen)
{
    // The page answers S_FALSE: success, but not the S_OK a filter's page
    // must give.
    effectstest::RefusingPage page;
    // S_FALSE passes the SUCCEEDED macro, so this tells a dialog that compares with S_OK from one
    // that accepts any success code.
    page.m_apply = S_FALSE;
    // Deactivate agrees, so the refusal can come from Apply alone.
    page.m_deactivate = S_OK;
    effectstest::RefusingPageFactory pageClass(page);
    DWORD cookie = 0;
    // Registers the page's class for this process at run time, so nothing is written to the
    // registry. It must be in place before the dialog creates its page.
    ASSERT_EQ(S_OK, ::CoRegisterClassObject(kRefusingPageClsid, &pageClass, CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &cookie));
    RefusingFilter filter;
    bool openAfterOk = false;
    int appliesAfterOk = 0;
    {
        // The inner block destroys the dialog before the class is revoked and before filter,
        // pageClass and page go out of scope.
        CPropPagesDlg dialog(&filter, nullptr, "Refusing Filter", nullptr, 600, nullptr);
        ASSERT_EQ(1, dialog.GetPageCount());
        DialogScript script({{"Refusing Filter", [](HWND window) { DialogScript::Command(window, IDOK); }},
                             {"Refusing Filter", [&](HWND window) {
                                  // The second entry gets its turn because the dialog is still
                                  // there after OK. The apply count is read before Cancel, so it
                                  // belongs to OK alone.
                                  openAfterOk = ::IsWindowVisible(window) != 0;
                                  appliesAfterOk = page.m_applies;
                                  DialogScript::Command(window, IDCANCEL);
                              }}});
        // 2 comes from the Cancel of the second turn; a result of 1 would mean that OK had closed
        // the dialog in spite of the refusal.
        EXPECT_EQ(2, dialog.DoModal());
        EXPECT_EQ(2u, script.Done());
    }
    ::CoRevokeClassObject(cookie);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(1, appliesAfterOk);
    // Still one after closing: Cancel does not apply the page again.
    EXPECT_EQ(1, page.m_applies);
}

// While the transport records, Audition is hidden even for a command that
// can audition.
TEST_F(PropPagesDialogTest, AuditionIsHiddenWhileTheTransportRecords)
{
    AmountPage amount;
    AuditionCommand command;
    bool shown = true;
    // The flag is global, so its value is saved here and put back as soon as the dialog closes, to
    // keep later tests from seeing a transport that records.
    const int recording = g_bRecording;
    g_bRecording = 1;
    DialogScript script({{"Audition Test", [&](HWND window) {
                              shown = ::IsWindowVisible(::GetDlgItem(window, kAuditionButton)) != 0;
                              DialogScript::Command(window, IDCANCEL);
                          }}});
    ShowCommandPropPage(nullptr, &command, nullptr, amount.fields, 1, nullptr, nullptr, amount.page.Get());
    g_bRecording = recording;
    EXPECT_EQ(1u, script.Done());
    EXPECT_FALSE(shown);
    // The command can audition by default, so the recording flag is what hides the button here,
    // and nothing may have played.
    EXPECT_EQ(0, command.m_runs);
}
