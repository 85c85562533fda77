// The driver's settings dialogs on hand-made devices and a test core:
// their lists, field checks, Cancel undoing what the advanced dialog
// stored, the low-latency notice, Configure refused while playing, and
// screenshots of each dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/testdriver/TestDriverControl.h"
#include "audio/mmdriver/device/MMWaveDev.h"
#include "audio/mmdriver/dialogs/MMAdvancedDialog.h"
#include "audio/mmdriver/dialogs/MMConfigDialog.h"
#include "audio/mmdriver/dialogs/MMConfigure.h"
#include "audio/mmdriver/entry/MMModule.h"
#include "audio/mmdriver/tests/FakeWaveCore.h"
#include "audio/mmdriver/tests/MMTestSupport.h"
#include "audio/mmdriver/tests/ProfilerTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Drives the dialogs through the window messages a user would cause, then compares the config
// members with what reached the INI files. The fixture loads both configs from a test folder,
// opens a device on the fake core and gathers raw pointers to them in one context that is handed
// to the dialogs. Modeless creates a single dialog for direct inspection. RunConfigure runs the
// whole MMConfigure call while a callback picks the button for each window that shows. The last
// test does without the fixture, since it needs the engine open on a driver that says it plays.
const char kConfigTitle[] = "Windows Multimedia Configuration";
const char kAdvancedTitle[] = "Advanced Windows Multimedia Configuration";

// Returns the texts in list order, so an index into the result is also the selection index. A
// missing control answers 0 to the count and gives an empty list. CB_GETLBTEXT takes no buffer
// size, so an item must fit in 256 bytes with its terminator.
std::vector<std::string> ComboItems(HWND dialog, int id)
{
  std::vector<std::string> items;
  const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = "";
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Sends rather than posts, so the dialog has finished handling the command when this returns and
// the caller can check the outcome on the next line.
void Command(HWND dialog, int id, WORD notify = BN_CLICKED)
{
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notify), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class SettingsDialogs : public testing::Test
{
protected:
  SettingsDialogs() : folder("dialogs")
  {
    // The second output carries WAVECAPS_SYNC and is there to be left out of the lists, so Card A
    // is the one output they may show.
    devices.outputs = {{1, 2, 0x100, "Card A Out", 0, 0}, {7, 2, 0x100, "Sync Out", WAVECAPS_SYNC, 0}};
    devices.inputs = {{1, 3, 0x100, "Card A In", 0, 0}};
    // The file has to exist before UpdateData(0) below, which loads it. Keys not given here, such
    // as Fs, take their defaults.
    WriteTextFile(folder / "AUDMM.INI", "[Wave]\r\nScrubMS=100\r\nMultiMix=8\r\nProfiled=1\r\n");
    config.reset(new CMMConfig((folder / "AUDMM.INI").c_str(), nullptr, devices));
    config->UpdateData(0);
    engine.reset(new CAudConfig((folder / "AUD.INI").c_str(), folder.Path().c_str()));
    engine->UpdateData(0);
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    EXPECT_EQ(S_OK, device->Open());
    // GetModuleHandleA finds only a module that is already loaded and adds no reference, so there
    // is nothing to free.
    context.module = GetModuleHandleA("VLWAUDMM.DLL");
    context.config = config.get();
    context.engine = engine.get();
    context.device = device.get();
    context.core = &core;
  }

  // Members are destroyed in reverse order: the device goes before the config, outer and core it
  // was given pointers to, and the test folder goes after all of these.
  UnlimitedTracks engineOpen;
  CMMTestFolder folder;
  CFakeWaveDevices devices;
  CFakeWaveCore core;
  NoOuter outer;
  std::unique_ptr<CMMConfig> config;
  std::unique_ptr<CAudConfig> engine;
  std::unique_ptr<CMMWaveDev> device;
  MMDialogContext context;
};

// A modeless dialog of the test's, destroyed at the end.
template <class Dialog>
struct Modeless
{
  template <class... Args>
  explicit Modeless(Args&&... args) : dialog(std::forward<Args>(args)...)
  {
    window = dialog.Create();
  }
  // The body runs before the members are destroyed, so the dialog object is still alive while its
  // window handles the messages of its destruction. The IsWindow check covers a failed Create and
  // a window that is already gone.
  ~Modeless()
  {
    if (IsWindow(window))
      DestroyWindow(window);
  }
  Dialog dialog;
  HWND window;
};

TEST_F(SettingsDialogs, TheDeviceListsLeaveOutSyncDevicesAndNoneDisablesRecording)
{
  Modeless<CMMConfigDialog> config101(context, nullptr);
  HWND dialog = config101.window;
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(kConfigTitle, vlwtest::WindowText(dialog));
  EXPECT_EQ((std::vector<std::string>{"11025 Hz", "22050 Hz", "44100 Hz", "48000 Hz"}), ComboItems(dialog, 1015));
  EXPECT_EQ(2, SendDlgItemMessageA(dialog, 1015, CB_GETCURSEL, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"--- None ---", "1: Card A Out"}), ComboItems(dialog, 1014));
  EXPECT_EQ((std::vector<std::string>{"1: Card A In"}), ComboItems(dialog, 1016));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1016)));

  // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE has to
  // be sent by hand.
  SendDlgItemMessageA(dialog, 1014, CB_SETCURSEL, 0, 0);
  Command(dialog, 1014, CBN_SELCHANGE);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1016)));
  // Entry 0 stands for id -1, and the choice reaches the config at once, before any OK.
  EXPECT_EQ(-1, config->m_nDriverID);

  Modeless<CMMAdvancedDialog> advanced(context, IDD_MM_ADVANCED, 2, nullptr);
  // Unlike the first dialog, this list has no entry for none and no number before the name.
  EXPECT_EQ((std::vector<std::string>{"Card A Out"}), ComboItems(advanced.window, 1014));
  EXPECT_EQ((std::vector<std::string>{"msec", "samples", "bytes"}), ComboItems(advanced.window, 1000));
  EXPECT_EQ((std::vector<std::string>{"msec", "samples", "bytes", "buffers"}), ComboItems(advanced.window, 1013));
}

// A device whose rate was fixed: the rate list shows that rate and cannot
// be changed, and OK stores the format of that rate.
struct FixedRateCase
{
  // Format index as kept in m_nFs: 0 to 3 are 11025, 22050, 44100 and 48000 Hz in stereo, 4 to 7
  // the same rates in mono.
  int fs;
  long fixedRate;  // -1: not fixed
  int selected;
  bool mono;
  bool listEnabled;
  int fsStored;
};

// In the last case index 6 is 44100 Hz mono. Fixing the device at 11025 Hz moves the selection to
// entry 0 but leaves mono checked, so OK stores 0 + 4 = 4.
const FixedRateCase kFixedRateCases[] = {
    {2, -1, 2, false, true, 2},
    {2, 22050, 1, false, false, 1},
    {6, 11025, 0, true, false, 4},
};

TEST_F(SettingsDialogs, AFixedRateIsShownAndCannotBeChanged)
{
  for (const FixedRateCase& c : kFixedRateCases) {
    SCOPED_TRACE(c.fixedRate);
    config->m_nFs = c.fs;
    // A new device for each case, so that a rate fixed in the case before does not stay on the
    // object. The new one is built before reset destroys the old one.
    device.reset(new CMMWaveDev(&outer, &core, config.get()));
    ASSERT_EQ(S_OK, device->Open());
    if (c.fixedRate != -1) {
      ASSERT_EQ(S_OK, device->SetSampleRate(c.fixedRate));
    }
    // The context holds a plain pointer, which would still point at the destroyed device without
    // this line.
    context.device = device.get();
    Modeless<CMMConfigDialog> config101(context, nullptr);
    HWND dialog = config101.window;
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(c.selected, SendDlgItemMessageA(dialog, 1015, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(c.listEnabled, IsWindowEnabled(GetDlgItem(dialog, 1015)) != FALSE);
    // Control 1019 is enabled and disabled together with the rate list.
    EXPECT_EQ(c.listEnabled, IsWindowEnabled(GetDlgItem(dialog, 1019)) != FALSE);
    EXPECT_EQ(c.mono, IsDlgButtonChecked(dialog, 1022) == BST_CHECKED);
    ShowWindow(dialog, SW_SHOW);
    Command(dialog, IDOK);
    EXPECT_EQ(c.fsStored, config->m_nFs);
    EXPECT_EQ(std::to_string(c.fsStored), IniValue(folder / "AUDMM.INI", "Wave", "Fs"));
  }
}

// A field of the advanced dialog and a text: whether OK takes it.
struct FieldCase
{
  int field;
  const char* text;
  bool lowLatency;
  bool accepted;
};

// The pairs sit on both sides of a limit: 250 is taken and 251 refused in field 1006, 64 and 65
// likewise in 1007. Field 1002 takes 2 to 127, but up to 1000 with low latency on. Field 1012
// takes a negative number where 1009 does not.
const FieldCase kFieldCases[] = {
    {1006, "250", false, true},  {1006, "251", false, false}, {1006, "0", false, false},
    {1007, "64", false, true},   {1007, "65", false, false},  {1002, "1", false, false},
    {1002, "2", false, true},    {1002, "127", false, true},  {1002, "128", false, false},
    {1002, "1000", true, true},  {1002, "1001", true, false}, {1011, "0", false, false},
    {1009, "-1", false, false},  {1012, "-3", false, true},
};

TEST_F(SettingsDialogs, TheAdvancedDialogRefusesFieldsOutOfRange)
{
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(std::to_string(c.field) + " = " + c.text);
    config->m_bLowLatency = c.lowLatency ? 1 : 0;
    Modeless<CMMAdvancedDialog> advanced(context, IDD_MM_ADVANCED, 2, nullptr);
    HWND dialog = advanced.window;
    ASSERT_NE(nullptr, dialog);
    // The check below reads acceptance from the window being hidden. A dialog that was never shown
    // would pass for accepted.
    ShowWindow(dialog, SW_SHOW);
    SetDlgItemTextA(dialog, c.field, c.text);
    Command(dialog, IDOK);
    // OK ends (hides) the dialog; a refused field keeps it, with the focus.
    EXPECT_EQ(!c.accepted, IsWindowVisible(dialog) != FALSE);
    if (!c.accepted) {
      // GetFocus sees only windows of the calling thread, which is enough here because the test's
      // own thread created the dialog.
      EXPECT_EQ(GetDlgItem(dialog, c.field), GetFocus());
    }
  }
}

// Runs Configure, handing each dialog that shows to step(dialog, title),
// which returns the button to press or 0 to look again later.
int RunConfigure(const MMDialogContext& context, std::function<int(HWND, const std::string&)> step,
                 std::vector<vlwtest::SeenBox>* seen = nullptr)
{
  // A message box is known to step by its text, a settings dialog, whose text is empty, by its
  // caption. The caption alone would not do, since the low-latency notice bears the same caption
  // as the configuration dialog.
  vlwtest::BoxAnswerer answerer([&](HWND window, const vlwtest::SeenBox& box) {
    return step(window, box.text.empty() ? box.caption : box.text);
  });
  const int result = MMConfigure(context, nullptr);
  // The list is replaced, not extended, so a caller may pass the same vector to several runs and
  // count each run by itself.
  if (seen)
    *seen = answerer.Seen();
  return result;
}

TEST_F(SettingsDialogs, CancelAfterTheAdvancedDialogsOKRestoresBothFiles)
{
  const std::string newData = folder / "elsewhere";
  // A reference to the live config, so the checks at the end read the values after Cancel, while
  // the copies below keep those from before.
  const CMMConfig& c = *config;
  const long scrubBefore = c.m_lScrubMS;
  const int polyBefore = c.m_nMultiMix;
  const long dmaBefore = c.m_outputProfile[2].dmaSize;
  const std::string dataBefore = engine->m_szDataDir;
  // The profile section is named after the identity of the output device, so the name is worked
  // out from the caps of output 0 just as the fake reports them.
  const std::string outSection = [&] {
    WAVEOUTCAPSA caps;
    devices.OutputCaps(0, &caps);
    return std::string(CMMConfig::ProfileSectionName(IdentityOf(caps)));
  }();
  const std::string key2Before = IniValue(folder / "AUDMM.INI", outSection.c_str(), "2");

  bool advancedDone = false;
  std::string storedScrub, storedData;
  const int result = RunConfigure(context, [&](HWND dialog, const std::string& title) {
    if (title == kConfigTitle) {
      if (!advancedDone) {
        // Posted, not sent: a sent command would open the advanced dialog inside this callback and
        // not return until that dialog closed, while it waits for this same callback to answer it.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0);
        return 0;
      }
      // The advanced dialog has stored its changes by now.
      storedScrub = IniValue(folder / "AUDMM.INI", "Wave", "ScrubMS");
      storedData = IniValue(folder / "AUD.INI", "Aud", "DataDir");
      return IDCANCEL;
    }
    if (title == kAdvancedTitle) {
      // The new values must pass the field checks, or OK would keep the dialog open: 50 lies
      // within the limit of 250 and differs from the 100 loaded, 16 lies within 64.
      SetDlgItemTextA(dialog, 1006, "50");
      SetDlgItemTextA(dialog, 1007, "16");
      SetDlgItemTextA(dialog, 1011, "4096");
      SetDlgItemTextA(dialog, 1018, newData.c_str());
      advancedDone = true;
      return IDOK;
    }
    return 0;
  });

  EXPECT_EQ(1, result);
  // Proves that the advanced dialog's OK really wrote to both files. Without this the checks for
  // restored values would also pass if nothing had ever been stored.
  EXPECT_EQ("50", storedScrub);
  // Compared without regard to case, as Windows treats paths.
  EXPECT_EQ(0, lstrcmpiA(newData.c_str(), storedData.c_str())) << storedData;
  EXPECT_EQ(scrubBefore, c.m_lScrubMS);
  EXPECT_EQ(polyBefore, c.m_nMultiMix);
  EXPECT_EQ(dmaBefore, c.m_outputProfile[2].dmaSize);
  EXPECT_EQ(dataBefore, engine->m_szDataDir);
  EXPECT_EQ(std::to_string(scrubBefore), IniValue(folder / "AUDMM.INI", "Wave", "ScrubMS"));
  EXPECT_EQ(std::to_string(polyBefore), IniValue(folder / "AUDMM.INI", "Wave", "MultiMix"));
  EXPECT_EQ(key2Before, IniValue(folder / "AUDMM.INI", outSection.c_str(), "2"));
  EXPECT_EQ(0, lstrcmpiA(dataBefore.c_str(), IniValue(folder / "AUD.INI", "Aud", "DataDir").c_str()));
}

TEST_F(SettingsDialogs, SwitchingLowLatencyOnShowsTheNoticeOnce)
{
  auto turnOn = [](HWND dialog, const std::string& title) {
    if (title == kConfigTitle) {
      // CheckDlgButton sets the state without a click notification, so the dialog has to read the
      // box when OK comes.
      CheckDlgButton(dialog, 1045, BST_CHECKED);
      return IDOK;
    }
    return title.find("Low-latency mixing requires") == 0 ? IDOK : 0;
  };
  std::vector<vlwtest::SeenBox> seen;
  EXPECT_EQ(S_OK, RunConfigure(context, turnOn, &seen));
  // Entry 0 is the configuration dialog itself, entry 1 the notice that follows its OK.
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(kConfigTitle, seen[1].caption);
  EXPECT_EQ(0u, seen[1].text.find("Low-latency mixing requires all system background activity"));
  EXPECT_EQ(1, config->m_bLowLatency);
  EXPECT_EQ("1", IniValue(folder / "AUDMM.INI", "Wave", "LowLatency"));

  // Already on: no notice.
  EXPECT_EQ(S_OK, RunConfigure(context, turnOn, &seen));
  EXPECT_EQ(1u, seen.size());
}

TEST_F(SettingsDialogs, TheProfilerButtonProfilesAndTheDialogTakesTheNewProfile)
{
  CProfilerTestClock clock;
  // The core works on this clock, so the clock is declared first and destroyed last. Both are
  // locals that the context points to until the test ends.
  CProfilerTestCore measuring(clock);
  context.core = &measuring;
  context.clock = &clock;
  bool asked = false, profiled = false;
  const int result = RunConfigure(context, [&](HWND dialog, const std::string& title) {
    if (title == kConfigTitle) {
      if (!asked) {
        asked = true;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
        return 0;
      }
      // Returning 0 leaves the dialog open until the success message has been answered. Only then
      // does OK take the new profile.
      return profiled ? IDOK : 0;
    }
    if (title.find("The Zave Zevizura plays and records") == 0)
      return IDYES;
    if (title == "Audio hardware has been successfully profiled.") {
      profiled = true;
      return IDOK;
    }
    return 0;
  });
  EXPECT_EQ(S_OK, result);
  EXPECT_TRUE(profiled);
  // 44100 Hz stereo, as the test core measured it.
  EXPECT_EQ(2048, config->m_outputProfile[2].dmaSize);
  WAVEOUTCAPSA caps;
  devices.OutputCaps(0, &caps);
  // Key 2 is the format index of 44100 Hz stereo, and the first number of its value is the 2048
  // checked above as dmaSize.
  EXPECT_EQ("2048 2 1 3 1024 2 1 3 1 1", IniValue(folder / "AUDMM.INI", CMMConfig::ProfileSectionName(IdentityOf(caps)), "2"));
}

TEST_F(SettingsDialogs, Screenshots)
{
  // The settings dialog, its advanced dialog, and the advanced dialog's
  // smaller form.
  int shots = 0;
  bool advancedAsked = false;
  RunConfigure(context, [&](HWND dialog, const std::string& title) {
    if (title == kConfigTitle && !advancedAsked) {
      advancedAsked = true;
      EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, L"mm-config").empty());
      ++shots;
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0);
      return 0;
    }
    if (title == kAdvancedTitle) {
      EXPECT_FALSE(vlwtest::SaveWindowShot(dialog, L"mm-advanced").empty());
      ++shots;
      return IDCANCEL;
    }
    return title == kConfigTitle ? IDCANCEL : 0;
  });
  Modeless<CMMAdvancedDialog> small(context, IDD_MM_ADVANCED_SMALL, 2, nullptr);
  ASSERT_NE(nullptr, small.window);
  // The smaller form has no controls 1013 and 1031, so code shared by both forms must cope with
  // their absence.
  EXPECT_EQ(nullptr, GetDlgItem(small.window, 1013));
  EXPECT_EQ(nullptr, GetDlgItem(small.window, 1031));
  ShowWindow(small.window, SW_SHOW);
  EXPECT_FALSE(vlwtest::SaveWindowShot(small.window, L"mm-advanced-small").empty());
  // Counts the two shots taken inside the callback. If a dialog never showed, the checks in its
  // branch would be skipped without a failure, and this count catches that.
  EXPECT_EQ(2, shots);
}

TEST(SettingsDialogsWhilePlaying, ConfigureIsRefusedAndShowsNothing)
{
  // The engine on the tests' driver, whose device says it plays.
  HMODULE driver = LoadLibraryA((MMTestProgramFolder() + "VLWAUDTD.DLL").c_str());
  ASSERT_NE(nullptr, driver);
  auto setup = reinterpret_cast<TestDriverSetupProc>(reinterpret_cast<void*>(GetProcAddress(driver, "TestDriverSetup")));
  ASSERT_NE(nullptr, setup);
  TestDriverSetup playing;
  TestDriverDefaultSetup(&playing);
  // Everything else keeps its default. The setup is handed over before AudOpen so that the device
  // already says it plays when the engine opens it.
  playing.playing = 1;
  setup(&playing);
  ASSERT_EQ(AudStatusOk, AudOpen((MMTestProgramFolder() + "VLWAUDTD.DLL").c_str(), 1, 32));

  CMMTestFolder folder("playing");
  CFakeWaveDevices devices;
  CMMConfig config((folder / "AUDMM.INI").c_str(), nullptr, devices);
  MMDialogContext context;
  context.module = GetModuleHandleA("VLWAUDMM.DLL");
  context.config = &config;
  int dialogs = 0;
  const int result = RunConfigure(context, [&](HWND, const std::string&) {
    ++dialogs;
    // Not expected to run. Should a dialog show after all, Cancel closes it, and the test fails on
    // the count instead of waiting for an answer.
    return IDCANCEL;
  });
  // A refusal is E_FAIL, distinct from the 1 that Cancel gives.
  EXPECT_EQ(E_FAIL, result);
  EXPECT_EQ(0, dialogs);
  // Neither building the config nor the refused call may create the settings file.
  EXPECT_FALSE(GetFileAttributesA((folder / "AUDMM.INI").c_str()) != INVALID_FILE_ATTRIBUTES);

  AudClose();
  // The defaults are put back so that a later test in this process does not find a playing device.
  // This must come before FreeLibrary, because setup points into the driver.
  TestDriverDefaultSetup(&playing);
  setup(&playing);
  FreeLibrary(driver);
}

} // namespace
