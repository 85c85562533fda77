/*
 * Sets up and clears away the surroundings of one test. SetUp makes a registry key and a folder,
 * resets g_srk and puts RecordBox in SrkBoxSink; TearDown takes these away in an order that
 * matters. RecordBox is a plain function without a fixture at hand, so the boxes and the answer
 * are static and SetUp has to reset them. Lines and SetLines work on the list box that
 * MakeListPlaylist creates, so it comes first.
 */
#include "playlist/tests/SrkSandbox.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"
#include "tests/support/files/RemoveTestFolder.h"
#include "util/settings/RegKeyBase.h"

std::vector<SrkSandbox::Box> SrkSandbox::s_boxes;
int SrkSandbox::s_answer = IDNO;

namespace {

int RecordBox(HWND, const char* text, const char*, UINT style, int stringId)
{
    SrkSandbox::s_boxes.push_back({stringId, text ? text : "", style});
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24 and
    // leaves 0x04, MB_YESNO.
    const UINT type = style & MB_TYPEMASK;
    if (type == MB_YESNOCANCEL || type == MB_YESNO)
        return SrkSandbox::s_answer;
    // Cancel, because answering Retry could repeat a failing action without end.
    if (type == MB_RETRYCANCEL)
        return IDCANCEL;
    return IDOK;
}

} // namespace

bool SrkSandbox::Shown(int stringId)
{
    for (const Box& box : s_boxes)
        if (box.stringId == stringId)
            return true;
    return false;
}

void SrkSandbox::SetUp()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two runs of the same test at the same time apart.
    const std::string id = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                           std::to_string(::GetCurrentProcessId());
    m_base = "Software\\Norvanta Music Software\\SrkTests\\" + id;
    // Clears what an earlier process with the same id may have left. It has to come before the
    // remapping, while m_base is still found under the real HKEY_CURRENT_USER.
    CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
    ::RegCreateKeyExA(HKEY_CURRENT_USER, m_base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_user, nullptr);
    ASSERT_NE(nullptr, m_user);
    ASSERT_EQ(ERROR_SUCCESS, ::RegOverridePredefKey(HKEY_CURRENT_USER, m_user));

    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    m_folder = std::string(temp) + "srk-" + id;
    RemoveTestFolder(m_folder);
    ::CreateDirectoryA(m_folder.c_str(), nullptr);
    ::GetCurrentDirectoryA(sizeof m_oldDirectory, m_oldDirectory);

    g_srk = SrkState();
    g_srk.instance = ::GetModuleHandleA(nullptr);
    snprintf(g_srk.caption, sizeof g_srk.caption, "%s", SrkString(IDS_CAPTION));
    s_boxes.clear();
    s_answer = IDNO;
    SrkBoxSink = RecordBox;
}

void SrkSandbox::TearDown()
{
    delete m_playlist;
    // The global is cleared only if it points to the playlist just deleted; another one is left
    // alone.
    if (g_srk.playlist == m_playlist)
        g_srk.playlist = nullptr;
    m_playlist = nullptr;
    // This destroys the list box as well, being a child of the host.
    if (m_host)
        ::DestroyWindow(m_host);
    m_host = m_list = nullptr;
    SrkBoxSink = nullptr;
    ::SetCurrentDirectoryA(m_oldDirectory);
    // The old current directory is restored first, because Windows does not remove a folder that
    // is a process's current directory.
    RemoveTestFolder(m_folder);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    // Null if SetUp stopped at its first assertion; googletest calls TearDown even then.
    if (m_user)
        ::RegCloseKey(m_user);
    // By now the remapping is undone, so m_base names the real key again, and the handle to it is
    // closed.
    CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, m_base.c_str());
}

CPlaylist* SrkSandbox::MakeListPlaylist()
{
    m_host = ::CreateWindowA("STATIC", "srk host", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    // Without LBS_SORT the lines stay in the order they are added, and LBS_HASSTRINGS lets Lines
    // read them back as text.
    m_list = ::CreateWindowA("LISTBOX", "Playlist", WS_CHILD | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 300, 300, m_host,
                             nullptr, nullptr, nullptr);
    m_playlist = new CPlaylist(nullptr);
    m_playlist->m_hList = m_list;
    // Code that goes through g_srk now meets the same playlist and list box as the test.
    g_srk.playlist = m_playlist;
    g_srk.list = m_list;
    return m_playlist;
}

std::vector<std::string> SrkSandbox::Lines() const
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(::SendMessageA(m_list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[1024] = "";
        ::SendMessageA(m_list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

void SrkSandbox::SetLines(const std::vector<std::string>& lines, bool withEndLine)
{
    ::SendMessageA(m_list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines)
        ::SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (withEndLine)
        m_playlist->AppendEndLine();
    ::SendMessageA(m_list, LB_SETCURSEL, 0, 0);
}

std::string SrkSandbox::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = m_folder + "\\" + name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned. Binary mode keeps \r\n as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string SrkSandbox::ReadFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    s << in.rdbuf();
    return s.str();
}
