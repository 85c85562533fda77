// Real input for the program under test: xdotool, run on the X display the
// test prefix draws on, moves the pointer and presses buttons and keys as a
// user would, so the program gets them through the window system.
#pragma once

#include <windows.h>

#include <string>

namespace kscape_test {

// Runs one xdotool command chain (e.g. "mousemove 10 20 click 1") and
// returns once it has finished; false when it could not be run. xdotool is
// a Linux program: it is started by its Unix path, and it marks its end
// with a file on the test drive, whose Unix folder the environment names.
inline bool Xdo(const std::string& commands)
{
    char drive[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive))
        return false;
    static int serial = 0;
    const std::string name = "kscape-xdo-" + std::to_string(::GetCurrentProcessId()) + "-"
                             + std::to_string(++serial) + ".done";
    const std::string done = std::string("T:\\") + name;
    ::DeleteFileA(done.c_str());
    std::string line = "\\\\?\\unix\\bin\\sh -c \"xdotool " + commands + " >/dev/null 2>&1; : > '"
                       + drive + "/" + name + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Wine hands back no handle of a Linux process: its end is the file.
    if (process.hProcess) {
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    for (int turn = 0; turn < 1500; ++turn) {
        if (::GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ::DeleteFileA(done.c_str());
            return true;
        }
        ::Sleep(20);
    }
    return false;
}

// "windowfocus --sync ID " for the X window that Wine draws the top-level
// window in, or "" where the window has none. Keys typed through xdotool go
// to the X focus; Wine moves it to a window it activates by a request of its
// own, which may reach the X server only after keys typed at once. Typing
// after this waits until the focus is there.
inline std::string FocusOn(HWND window)
{
    const HWND top = ::GetAncestor(window, GA_ROOT);
    const auto id = reinterpret_cast<ULONG_PTR>(::GetPropA(top ? top : window, "__wine_x11_whole_window"));
    return id ? "windowfocus --sync " + std::to_string(id) + " " : std::string();
}

// "mousemove X Y" for a point of a window's client area, in screen pixels.
inline std::string MoveTo(HWND window, int x, int y)
{
    POINT point = {x, y};
    ::ClientToScreen(window, &point);
    return "mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " ";
}

} // namespace kscape_test
