// "Initialization File Settings" over the test's own INI file: lines of
// section "DerIdod" as key=value, Set and Delete written to the file and
// seen again after reopening, the option edit finding its key's line, and
// a value longer than a list line shown and written back whole.
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include <string>
#include <vector>

#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Asks for the length first, because a value here can be 300 characters long. The buffer has one
// character more for the terminating null, which the resize drops again.
std::string ControlText(HWND dialog, int id)
{
    const int length = ::GetWindowTextLengthA(::GetDlgItem(dialog, id));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetDlgItemTextA(dialog, id, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// An index without a line gives "(none)" instead of a failure. LB_GETTEXT takes no buffer size, so
// the text must be sized from LB_GETTEXTLEN beforehand, with room for the null.
std::string Line(HWND dialog, int index)
{
    HWND list = ::GetDlgItem(dialog, IDC_INI_LIST);
    const LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return "(none)";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::vector<std::string> Lines(HWND dialog)
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_INI_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        lines.push_back(Line(dialog, i));
    return lines;
}

// LB_ERR, which is -1, when no line is selected.
int Selected(HWND dialog)
{
    return static_cast<int>(::SendDlgItemMessageA(dialog, IDC_INI_LIST, LB_GETCURSEL, 0, 0));
}

// Reads the entry through the settings functions and not from the dialog, so it shows what Set and
// Delete really stored. The default text "(missing)" tells a deleted key from one with an empty
// value.
std::string IniValue(const char* key)
{
    std::vector<char> text(4096);
    GetIniString(nullptr, key, "(missing)", text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Fixture that writes three known entries and then drives the dialog with scripted steps. The
// steps mostly copy what the controls show into the test's variables, and the test compares these
// with the expected lines and with the stored entries once the dialog has closed.
class IniFilesDialog : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_long.clear();
        // The letters run from a to z and start again, 300 in all, well past the 128 characters of
        // a list line. Changing letters make a shifted or cut copy compare unequal.
        for (int i = 0; i < 300; ++i)
            m_long += static_cast<char>('a' + i % 26);
        PutIniString(nullptr, "Alpha", "1");
        PutIniString(nullptr, "Beta", "two");
        PutIniString(nullptr, "Long", m_long.c_str());
    }

    // The script has to exist before the command opens the dialog, and its last step has to close
    // the dialog so that the command returns. Gives false when the script stalled; a wrong number
    // of finished steps is reported as well.
    static bool Run(std::vector<DialogScript::Step> steps, size_t expected)
    {
        DialogScript script(std::move(steps));
        IniFilesCommand();
        EXPECT_EQ(expected, script.Done());
        return !script.Stalled();
    }

    std::string m_long;
};

const char kCaption[] = "Initialization File Settings";

TEST_F(IniFilesDialog, SetDeleteAndReopenShowWhatTheFileHolds)
{
    std::vector<std::string> opened, afterSet, afterDelete, reopened;
    std::string firstOption, firstValue, foundValue;
    // -1 is no valid line, so a step that never ran cannot pass for a selection.
    int selectedAfterSet = -1, selectedAfterDelete = -1;
    ASSERT_TRUE(Run({{kCaption,
                      [&](HWND d) {
                          opened = Lines(d);
                          firstOption = ControlText(d, IDC_INI_OPTION);
                          firstValue = ControlText(d, IDC_INI_VALUE);
                          EXPECT_FALSE(vlwtest::SaveWindowShot(d, L"settings-ini-files").empty());
                          // Leaving the option edit finds the key's line.
                          ::SetDlgItemTextA(d, IDC_INI_OPTION, "beta");
                          // Setting the text moves no focus, so the notification is sent by hand.
                          // The lower-case "beta" must still find the line of "Beta", which the
                          // next step checks.
                          DialogScript::Command(d, IDC_INI_OPTION, EN_KILLFOCUS);
                      }},
                     {kCaption,
                      [&](HWND d) {
                          foundValue = ControlText(d, IDC_INI_VALUE);
                          EXPECT_EQ(1, Selected(d));
                          ::SetDlgItemTextA(d, IDC_INI_OPTION, "Gamma");
                          ::SetDlgItemTextA(d, IDC_INI_VALUE, "three");
                          // Gamma is not in the list yet, so Set has to add a line and not change
                          // the selected one.
                          DialogScript::Command(d, IDC_INI_SET);
                      }},
                     {kCaption,
                      [&](HWND d) {
                          afterSet = Lines(d);
                          selectedAfterSet = Selected(d);
                          DialogScript::SelectItem(d, IDC_INI_LIST, 1);
                      }},
                     {kCaption,
                      [&](HWND d) {
                          EXPECT_EQ("Beta", ControlText(d, IDC_INI_OPTION));
                          DialogScript::Command(d, IDC_INI_DELETE);
                      }},
                     {kCaption,
                      [&](HWND d) {
                          afterDelete = Lines(d);
                          selectedAfterDelete = Selected(d);
                          DialogScript::Command(d, IDOK);
                      }}},
                    5));
    // A list line shows at most 128 characters: "Long=" takes 5 of them, which leaves 123 of the
    // 300 in the value.
    EXPECT_EQ((std::vector<std::string>{"Alpha=1", "Beta=two", ("Long=" + m_long).substr(0, 128)}), opened);
    EXPECT_EQ("Alpha", firstOption);
    EXPECT_EQ("1", firstValue);
    EXPECT_EQ("two", foundValue);
    ASSERT_EQ(4u, afterSet.size());
    // The new line stands between Beta and Long, although its key was set last.
    EXPECT_EQ("Gamma=three", afterSet[2]);
    EXPECT_EQ(2, selectedAfterSet);
    EXPECT_EQ(3u, afterDelete.size());
    EXPECT_EQ(0, selectedAfterDelete) << "the line before the deleted one";
    EXPECT_EQ("three", IniValue("Gamma"));
    EXPECT_EQ("(missing)", IniValue("Beta"));

    // A second dialog fills its list afresh, so this shows what was stored and not what the first
    // list still held.
    ASSERT_TRUE(Run({{kCaption,
                      [&](HWND d) {
                          reopened = Lines(d);
                          DialogScript::Command(d, IDCANCEL);
                      }}},
                    1));
    EXPECT_EQ((std::vector<std::string>{"Alpha=1", "Gamma=three", ("Long=" + m_long).substr(0, 128)}), reopened);
}

TEST_F(IniFilesDialog, AValueLongerThanAListLineIsShownAndSetWhole)
{
    std::string line, shown;
    ASSERT_TRUE(Run({{kCaption, [](HWND d) { DialogScript::SelectItem(d, IDC_INI_LIST, 2); }},
                     {kCaption,
                      [&](HWND d) {
                          line = Line(d, 2);
                          shown = ControlText(d, IDC_INI_VALUE);
                          // Set with nothing edited: had the edit been filled from the cut list
                          // line, this would store only 123 characters.
                          DialogScript::Command(d, IDC_INI_SET);
                      }},
                     {kCaption, [](HWND d) { DialogScript::Command(d, IDOK); }}},
                    3));
    EXPECT_EQ(128u, line.size());
    EXPECT_EQ(m_long, shown);
    EXPECT_EQ(m_long, IniValue("Long")) << "Set wrote the whole value back";
}

} // namespace
