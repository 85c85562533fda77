/*
 * Gives each test a private registry, INI file and message box recorder, and puts the process back
 * afterwards. SetUp makes three keys under the real HKEY_CURRENT_USER and remaps the predefined
 * roots to them, so code under test and the static registry helpers reach the same private trees
 * without knowing it. Boxes go to a plain function that stores them in static members, which Shown
 * searches later. TearDown must lift the remapping before it deletes the keys by their real path.
 */
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "util/settings/RegKeyBase.h"

// These are static because the box function is a plain function pointer with no fixture to refer
// to. They carry over between tests, so SetUp resets all three.
std::vector<ShellSandbox::Box> ShellSandbox::s_boxes;
int ShellSandbox::s_answer = IDNO;
int ShellSandbox::s_okCancelAnswer = IDOK;

namespace {

// Opens the key if it exists, otherwise creates it with any missing parents. The result is null on
// failure, and the caller must close it.
HKEY createKey(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

} // namespace

// Friend-free access to the recorder: a plain function that the sink calls.
struct BoxRecorder : ShellSandbox
{
    static int Record(HWND, const char* text, const char* caption, UINT type)
    {
        s_boxes.push_back({text ? text : "", caption ? caption : "", type});
        // The button type is a number, not a set of flags: MB_OKCANCEL is 1, and that bit is also
        // set in MB_YESNOCANCEL, 3. So the icon and other bits are masked off and the whole type
        // is compared.
        if ((type & MB_TYPEMASK) == MB_OKCANCEL)
            return s_okCancelAnswer;
        return (type & MB_YESNO) ? s_answer : IDOK;
    }
};

void ShellSandbox::SetUp()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two runs of the same test at the same time from sharing a key or an INI
    // file.
    const std::string id = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                           std::to_string(::GetCurrentProcessId());
    m_base = "Software\\Norvanta Music Software\\NxShellTests\\" + id;
    // A run that died before TearDown may have left this key behind, and process ids are used
    // again.
    CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
    // All three must be created while HKEY_CURRENT_USER is still the real one. After the remapping
    // the same path would land inside the sandbox.
    m_user = createKey(HKEY_CURRENT_USER, m_base + "\\HKCU");
    m_machine = createKey(HKEY_CURRENT_USER, m_base + "\\HKLM");
    m_classes = createKey(HKEY_CURRENT_USER, m_base + "\\HKCR");
    ASSERT_TRUE(m_user && m_machine && m_classes);
    ASSERT_EQ(ERROR_SUCCESS, ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_classes));
    ASSERT_EQ(ERROR_SUCCESS, ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine));
    ASSERT_EQ(ERROR_SUCCESS, ::RegOverridePredefKey(HKEY_CURRENT_USER, m_user));

    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    m_ini = std::string(temp) + "nxshell-" + id + ".ini";
    ::DeleteFileA(m_ini.c_str());
    SetIniPath(m_ini.c_str(), nullptr);

    g_hInstance = ::GetModuleHandleA(nullptr);
    s_boxes.clear();
    s_answer = IDNO;
    s_okCancelAnswer = IDOK;
    SetShellMessageBoxFunction(BoxRecorder::Record);
}

void ShellSandbox::TearDown()
{
    // The application selection lives as long as its song: the program lets
    // it go when the song closes. A fixture that put a song of its own in
    // CurrentSeq and destroyed it must have let it go too; left behind, the
    // next test's swap of a snapshot (an Overwrite, an Auto Punch) reads the
    // destroyed song through it. Only the pointer is compared here.
    if (CTrkEvtSelection* selection = FindAppSelection())
    {
        // A selection over the song that is still current is left alone. Otherwise the test fails,
        // and the selection is dropped so that the next test does not inherit it.
        if (selection->GetSeq() != CurrentSeq)
        {
            ADD_FAILURE() << "the test left the application selection over a song that is not the current one";
            DestroyAppSelection();
        }
    }
    SetShellMessageBoxFunction(nullptr);
    // Undoes the DisableAll of a safe mode test, which would otherwise make later tests read only
    // defaults.
    CRegKeyBase::EnableAll();
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    // A handle is null if SetUp could not create its key. The roots are already restored here, as
    // the deletion below needs: m_base is a path under the real HKEY_CURRENT_USER.
    for (HKEY key : {m_user, m_machine, m_classes})
        if (key)
            ::RegCloseKey(key);
    // Only the test's own key goes; the shared parent stays.
    CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
    ::DeleteFileA(m_ini.c_str());
}

std::string ShellSandbox::Text(UINT id)
{
    return LoadProgramString(id);
}

bool ShellSandbox::Shown(UINT id)
{
    const std::string text = Text(id);
    // The whole text must match, so a message with a name or number filled into it is not found by
    // its string id.
    for (const Box& box : s_boxes)
        if (box.text == text)
            return true;
    return false;
}

std::string ShellSandbox::StringValue(HKEY root, const std::string& path, const char* name)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    char text[1024] = "";
    // One byte is held back so that the zeroed buffer still ends the text if the stored string has
    // no terminator.
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        text[0] = 0;
    ::RegCloseKey(key);
    return text;
}

bool ShellSandbox::KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

void ShellSandbox::SetDwordValue(HKEY root, const std::string& path, const char* name, DWORD value)
{
    HKEY key = createKey(root, path);
    // A failed assertion leaves only this helper. The calling test goes on, already marked as
    // failed.
    ASSERT_NE(nullptr, key);
    ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
}

DWORD ShellSandbox::DwordValue(HKEY root, const std::string& path, const char* name, DWORD missing)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return missing;
    DWORD value = missing, size = sizeof value, type = 0;
    // The query can succeed for another type and copy its bytes into value, as short text such as
    // "0" fits in four bytes. So value is set back to missing in that case too.
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        value = missing;
    ::RegCloseKey(key);
    return value;
}
