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

// "mousemove X Y" for a point of a window's client area, in screen pixels.
inline std::string MoveTo(HWND window, int x, int y)
{
    POINT point = {x, y};
    ::ClientToScreen(window, &point);
    return "mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " ";
}

} // namespace kscape_test
