// The configuration dialog base: its number fields, check and radio
// buttons, list filling, and F1 turned into the help command, driven on a
// dialog of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "audio/engine/dialogs/AudConfigDialog.h"
#include "audio/engine/tests/ConfigDialogTestIds.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Posted to the dialog by the tests: run the next scripted step.
const UINT kStep = WM_APP + 1;

class TestDialog : public CAudConfigDialog
{
public:
  explicit TestDialog(HWND parent = nullptr)
      : CAudConfigDialog(GetModuleHandleA(nullptr), IDD_CONFIG_TEST, parent)
  {
  }

  int helpKeys = 0;
  std::vector<int> commands;
  // Keys posted to the edit field once the dialog runs, with the Ctrl and
  // Shift state held meanwhile; then the dialog ends (code 7).
  bool shift = false, control = false;
  bool pressF1 = false;
  // A dialog run with DoModal(0) from within this one, pressing F1 there.
  TestDialog* nested = nullptr;
  int nestedResult = 0;

  using CAudConfigDialog::OnBadData;

protected:
  BOOL OnInitDialog() override
  {
    PostMessageA(GetHWnd(), kStep, 0, 0);
    return TRUE;
  }
  void OnCommand(int id, HWND, UINT) override { commands.push_back(id); }
  void OnHelpKey() override { ++helpKeys; }
  LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) override
  {
    if (message != kStep)
      return 0;
    switch (wParam) {
    case 0:
      if (nested) {
        nestedResult = nested->DoModal(0);
      } else if (pressF1) {
        SetModifiers(shift, control);
        PostMessageA(GetDlgItem(IDC_CONFIG_EDIT), WM_KEYDOWN, VK_F1, 1);
      }
      break;
    case 1:
      SetModifiers(false, false);
      break;
    default:
      EndDialog(7);
      return 1;
    }
    // Each step posts the next, so that the help command F1 posted is
    // handled before the dialog ends.
    PostMessageA(window, kStep, wParam + 1, 0);
    return 1;
  }

private:
  static void SetModifiers(bool shift, bool control)
  {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
  }
};

// A modeless dialog of the tests' own, destroyed at the end.
class ConfigDialog : public testing::Test
{
protected:
  void SetUp() override { ASSERT_NE(nullptr, dialog.Create()); }
  void TearDown() override { DestroyWindow(dialog.GetHWnd()); }

  std::string Text(int id)
  {
    char text[64] = "";
    dialog.GetEditText(id, text, sizeof text);
    return text;
  }

  std::vector<std::string> Items(int id, UINT countMessage, UINT textMessage)
  {
    std::vector<std::string> items;
    HWND control = dialog.GetDlgItem(id);
    const LRESULT count = SendMessageA(control, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[64] = "";
      SendMessageA(control, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }

  TestDialog dialog;
};

TEST_F(ConfigDialog, NumberFieldsAcceptWholeNumbersBelowTheLimitOnly)
{
  const struct
  {
    const char* text;
    bool accepted;
    int value;
  } cases[] = {
      {"64", true, 64},    {"65", false, 0},        {" +12", true, 12},  {"0", true, 0},
      {"-3", false, 0},    {"12a", false, 0},       {"", false, 0},      {"1 2", false, 0},
      {"+", false, 0},     {" ", false, 0},         {"0x10", false, 0},  {"12 ", false, 0},
      {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    dialog.SetEditText(IDC_CONFIG_EDIT, c.text);
    int value = -77;
    EXPECT_EQ(c.accepted ? TRUE : FALSE, dialog.GetEditInt(IDC_CONFIG_EDIT, &value, 0, 65)) << '"' << c.text << '"';
    EXPECT_EQ(c.accepted ? c.value : -77, value) << '"' << c.text << '"';
  }
}

TEST_F(ConfigDialog, ARefusedLongStaysStoredARefusedIntDoesNot)
{
  dialog.SetEditText(IDC_CONFIG_EDIT, "999");
  long longValue = 5;
  EXPECT_FALSE(dialog.GetEditLong(IDC_CONFIG_EDIT, &longValue, 0, 100));
  EXPECT_EQ(999, longValue);
  int intValue = 5;
  EXPECT_FALSE(dialog.GetEditInt(IDC_CONFIG_EDIT, &intValue, 0, 100));
  EXPECT_EQ(5, intValue);

  // Beyond what a long holds: no number, whatever the range.
  dialog.SetEditText(IDC_CONFIG_EDIT, "-99999999999");
  EXPECT_FALSE(dialog.GetEditLong(IDC_CONFIG_EDIT, &longValue, LONG_MIN, 0));

  dialog.SetEditLong(IDC_CONFIG_EDIT, -2147483647L - 1);
  EXPECT_EQ("-2147483648", Text(IDC_CONFIG_EDIT));
  EXPECT_TRUE(dialog.GetEditLong(IDC_CONFIG_EDIT, &longValue, LONG_MIN, 0));
  EXPECT_EQ(LONG_MIN, longValue);
  dialog.SetEditInt(IDC_CONFIG_EDIT, 42);
  EXPECT_EQ("42", Text(IDC_CONFIG_EDIT));
}

TEST_F(ConfigDialog, ARefusedFieldGetsTheFocusWithItsWholeTextSelected)
{
  ShowWindow(dialog.GetHWnd(), SW_SHOW);
  SetFocus(dialog.GetDlgItem(IDOK));
  dialog.SetEditText(IDC_CONFIG_EDIT, "12a");
  int value = 0;
  EXPECT_FALSE(dialog.GetEditInt(IDC_CONFIG_EDIT, &value, 0, 100));
  EXPECT_EQ(dialog.GetDlgItem(IDC_CONFIG_EDIT), GetFocus());
  DWORD from = 9, to = 9;
  SendMessageA(dialog.GetDlgItem(IDC_CONFIG_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
               reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(0u, from);
  EXPECT_EQ(3u, to);
}

TEST_F(ConfigDialog, ListsAreFilledInOrderWithoutEmptyItems)
{
  char units[] = "|msec|samples|bytes";
  dialog.FillComboBox(IDC_CONFIG_COMBO, units);
  EXPECT_EQ((std::vector<std::string>{"msec", "samples", "bytes"}),
            Items(IDC_CONFIG_COMBO, CB_GETCOUNT, CB_GETLBTEXT));

  char sparse[] = ",,one,,two,";
  dialog.FillListBox(IDC_CONFIG_LIST, sparse);
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), Items(IDC_CONFIG_LIST, LB_GETCOUNT, LB_GETTEXT));

  char empty[] = "";
  dialog.FillComboBox(IDC_CONFIG_COMBO, empty);
  EXPECT_TRUE(Items(IDC_CONFIG_COMBO, CB_GETCOUNT, CB_GETLBTEXT).empty());
}

TEST_F(ConfigDialog, ChecksAndRadioGroups)
{
  dialog.SetCheck(IDC_CONFIG_CHECK, 1);
  EXPECT_EQ(1, dialog.GetCheck(IDC_CONFIG_CHECK));
  dialog.SetCheck(IDC_CONFIG_CHECK, 0);
  EXPECT_EQ(0, dialog.GetCheck(IDC_CONFIG_CHECK));

  EXPECT_EQ(-1, dialog.GetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2));
  dialog.SetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2, 2);
  EXPECT_EQ(2, dialog.GetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2));
  dialog.SetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2, 1);
  EXPECT_EQ(1, dialog.GetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2));
  EXPECT_EQ(-1, dialog.GetRadioGroup(IDC_CONFIG_RADIO2, IDC_CONFIG_RADIO0));
  // Buttons the dialog does not have.
  EXPECT_EQ(-1, dialog.GetRadioGroup(1031, 1033));
}

TEST_F(ConfigDialog, CommandsReachOnCommand)
{
  SendMessageA(dialog.GetHWnd(), WM_COMMAND, MAKEWPARAM(IDC_CONFIG_CHECK, BN_CLICKED),
               reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_CONFIG_CHECK)));
  SendMessageA(dialog.GetHWnd(), WM_COMMAND, CAudConfigDialog::HelpCommand, 0);
  // The edit field's own notices may come first.
  ASSERT_FALSE(dialog.commands.empty());
  EXPECT_EQ(IDC_CONFIG_CHECK, dialog.commands.back());
  EXPECT_EQ(dialog.commands.end(),
            std::find(dialog.commands.begin(), dialog.commands.end(), CAudConfigDialog::HelpCommand));
  EXPECT_EQ(1, dialog.helpKeys);
}

TEST_F(ConfigDialog, EnterIdleIsPassedToTheParentOnly)
{
  TestDialog child(dialog.GetHWnd());
  ASSERT_NE(nullptr, child.Create());
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  SendMessageA(child.GetHWnd(), WM_ENTERIDLE, MSGF_DIALOGBOX, 0);
  ASSERT_TRUE(PeekMessageA(&message, dialog.GetHWnd(), WM_ENTERIDLE, WM_ENTERIDLE, PM_REMOVE));
  EXPECT_EQ(static_cast<WPARAM>(MSGF_DIALOGBOX), message.wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(child.GetHWnd()), message.lParam);

  // Without a parent nothing is posted: a message to the thread would wake
  // the idle dialog and bring WM_ENTERIDLE back at once.
  SendMessageA(dialog.GetHWnd(), WM_ENTERIDLE, MSGF_DIALOGBOX, 0);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_ENTERIDLE, WM_ENTERIDLE, PM_REMOVE));
  DestroyWindow(child.GetHWnd());
}

TEST(ConfigDialogModal, F1ReachesTheHelpKeyOnlyWithTheHookAndNeitherShiftNorCtrl)
{
  const struct
  {
    int f1Help;
    bool shift, control;
    int helpKeys;
  } cases[] = {
      {1, false, false, 1},
      {1, true, false, 0},
      {1, false, true, 0},
      {0, false, false, 0},
  };
  for (const auto& c : cases) {
    TestDialog dialog;
    dialog.pressF1 = true;
    dialog.shift = c.shift;
    dialog.control = c.control;
    EXPECT_EQ(7, dialog.DoModal(c.f1Help));
    EXPECT_EQ(c.helpKeys, dialog.helpKeys) << c.f1Help << c.shift << c.control;
  }
}

TEST(ConfigDialogModal, ANestedDialogWithoutAHookOfItsOwnGetsF1ThroughTheEnclosingOne)
{
  TestDialog inner;
  inner.pressF1 = true;
  TestDialog outer;
  outer.nested = &inner;
  EXPECT_EQ(7, outer.DoModal(1));
  EXPECT_EQ(7, outer.nestedResult);
  EXPECT_EQ(1, inner.helpKeys);
  EXPECT_EQ(0, outer.helpKeys);
}

// Shots of the dialog as a user sees it: filled by the helpers, and with a
// refused number field holding the focus and its text selected. The base
// class itself runs it (the test dialog above scripts itself to an end).
TEST(ConfigDialogShots, FilledAndWithARefusedField)
{
  CAudConfigDialog dialog(GetModuleHandleA(nullptr), IDD_CONFIG_TEST, nullptr);
  HWND window = dialog.Create();
  ASSERT_NE(nullptr, window);
  char units[] = "|msec|samples|bytes";
  dialog.FillComboBox(IDC_CONFIG_COMBO, units);
  SendMessageA(dialog.GetDlgItem(IDC_CONFIG_COMBO), CB_SETCURSEL, 1, 0);
  char items[] = "|11025 Hz|22050 Hz|44100 Hz|48000 Hz";
  dialog.FillListBox(IDC_CONFIG_LIST, items);
  dialog.SetCheck(IDC_CONFIG_CHECK, 1);
  dialog.SetRadioGroup(IDC_CONFIG_RADIO0, IDC_CONFIG_RADIO2, 2);
  dialog.SetEditInt(IDC_CONFIG_EDIT, 64);
  ShowWindow(window, SW_SHOW);
  EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"config-dialog-base").empty());

  dialog.SetEditText(IDC_CONFIG_EDIT, "999");
  int value = 0;
  EXPECT_FALSE(dialog.GetEditInt(IDC_CONFIG_EDIT, &value, 1, 65));
  EXPECT_EQ(dialog.GetDlgItem(IDC_CONFIG_EDIT), GetFocus());
  EXPECT_FALSE(vlwtest::SaveWindowShot(window, L"config-dialog-base-refused").empty());
  DestroyWindow(window);
}

}  // namespace
