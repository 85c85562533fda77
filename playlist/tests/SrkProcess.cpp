/*
 * Runs the program as a process of its own and drives it through its windows. Start fills
 * m_process: the waits rest on its process handle and the window searches on its first thread's
 * id, so Start must succeed before them. A polling wait looks, then lets Turn pause on the process
 * handle, until it finds what it wants, the program ends or kBound runs out. Keys and text are
 * posted, so PressKey and Type return before the program has handled them and a test has to wait
 * for the effect.
 */
#include "playlist/tests/SrkProcess.h"

namespace {

// Long enough for a step on a busy machine; a wait only ever ends early.
const DWORD kBound = 20000;

std::string ProgramBesideTest()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The last backslash is kept: C:\t\a.exe becomes C:\t\. With no backslash, npos + 1 wraps to 0
    // and the whole string goes, leaving the bare program name.
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + "SRK.EXE";
}

} // namespace

SrkProcess::~SrkProcess()
{
    if (!m_process.hProcess)
        return;
    // A wait of 0 ms only asks whether the process has already ended.
    if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
        ::TerminateProcess(m_process.hProcess, 3);
    ::CloseHandle(m_process.hProcess);
    ::CloseHandle(m_process.hThread);
}

bool SrkProcess::Start(const std::string& commandLine)
{
    // With no application name given, CreateProcess takes the program from this line, so the
    // quotes keep a folder with spaces in one piece.
    std::string line = "\"" + ProgramBesideTest() + "\" " + commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process) != 0;
}

// TRUE goes on to the next window and FALSE stops at the first match. A null caption or an id of 0
// leaves out that test. The caption comes late because Text sends a message to the other process
// and may wait for it.
BOOL CALLBACK SrkProcess::FindWindowOfThread(HWND window, LPARAM data)
{
    Found* found = reinterpret_cast<Found*>(data);
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window))
        return TRUE;
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, found->cls) != 0)
        return TRUE;
    if (found->caption && Text(window) != found->caption)
        return TRUE;
    if (found->id && !::GetDlgItem(window, found->id))
        return TRUE;
    found->window = window;
    return FALSE;
}

HWND SrkProcess::Find(const char* cls, const char* caption, int id) const
{
    Found found = {m_process.dwThreadId, cls, caption, id, nullptr};
    ::EnumThreadWindows(m_process.dwThreadId, FindWindowOfThread, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

bool SrkProcess::Turn(DWORD start, DWORD bound) const
{
    // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // present count of 0x10 give 32 ms.
    if (::GetTickCount() - start > bound)
        return false;
    // The pause between two looks is the program's own end, if it comes.
    return ::WaitForSingleObject(m_process.hProcess, 50) != WAIT_OBJECT_0;
}

HWND SrkProcess::WaitForMain(const std::function<int(const Box&)>& answer)
{
    const DWORD start = ::GetTickCount();
    while (Turn(start, kBound))
    {
        // A box before the main window has no owner; the program's own
        // dialogs made while the window is created have it as theirs.
        HWND box = Find("#32770", nullptr, 0);
        if (box && !::GetWindow(box, GW_OWNER))
        {
            // The posted answer is handled later, so the next look may meet the same box again.
            // The property marks it, and without it the box would be recorded and answered twice.
            // A new box has no such property.
            if (::GetPropA(box, "SrkTestAnswered"))
                continue;
            ::SetPropA(box, "SrkTestAnswered", reinterpret_cast<HANDLE>(1));
            // 0xFFFF is the id of the static control that holds a message box's text.
            const Box seen = {Text(box), Text(::GetDlgItem(box, 0xFFFF))};
            m_boxes.push_back(seen);
            ::PostMessageA(box, WM_COMMAND, answer(seen), 0);
            continue;
        }
        HWND main = Find("Songrack", nullptr, 0);
        DWORD_PTR result = 0;
        // Once the window answers a message its creation is over.
        if (main && ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
            return main;
    }
    return nullptr;
}

HWND SrkProcess::WaitForDialog(const char* caption, int id)
{
    const DWORD start = ::GetTickCount();
    while (Turn(start, kBound))
        if (HWND dialog = Find("#32770", caption, id))
            return dialog;
    return nullptr;
}

bool SrkProcess::WaitUntilGone(HWND window)
{
    // A window that is only hidden counts as gone too.
    return WaitUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); });
}

bool SrkProcess::WaitUntil(const std::function<bool()>& test)
{
    const DWORD start = ::GetTickCount();
    // The test comes before the first pause, so a condition that already holds returns at once,
    // even if the program has ended.
    do
    {
        if (test())
            return true;
    } while (Turn(start, kBound));
    // A last look, since the condition may have come true during the final pause or through the
    // program's end.
    return test();
}

DWORD SrkProcess::WaitForExit()
{
    DWORD code = 0xFFFFFFFF;
    if (::WaitForSingleObject(m_process.hProcess, kBound) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

HWND SrkProcess::FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // With no focus in that thread the window itself is returned, so a key still has a target.
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return window;
    return info.hwndFocus;
}

void SrkProcess::PressKey(HWND window, UINT key)
{
    // Bits 16 to 23 hold the scan code and the low 1 is the repeat count; 0xC0000000 marks the key
    // as down before and now released. Enter, scan code 0x1C, gives 0x001C0001 and then
    // 0xC01C0001.
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageA(window, WM_KEYDOWN, key, scan | 1);
    ::PostMessageA(window, WM_KEYUP, key, scan | 1 | 0xC0000000);
}

void SrkProcess::Type(HWND window, const std::string& text)
{
    // Without the cast a signed char such as 0xE4 would be widened to 0xFFFFFFE4.
    for (char c : text)
        ::PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

std::string SrkProcess::Text(HWND window)
{
    // Asked by the message itself: GetWindowText does not ask a window of
    // another process, so a field's typed text would not show.
    char text[1024] = "";
    DWORD_PTR length = 0;
    if (window)
        ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                              &length);
    return text;
}
