// SRK.EXE started beside the test program, and the means to drive it from
// outside as a user does: its windows found by class and caption, keys
// posted to the control that has its focus, text typed into fields. Every
// wait is bounded, so a program that stops answering fails the test
// instead of holding it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class SrkProcess
{
public:
    SrkProcess() = default;
    // Ends the program if it still runs.
    ~SrkProcess();
    SrkProcess(const SrkProcess&) = delete;
    SrkProcess& operator=(const SrkProcess&) = delete;

    // Starts SRK.EXE of the test's folder with this command line.
    bool Start(const std::string& commandLine);

    // A message box met before the main window: its caption and text.
    struct Box
    {
        std::string caption, text;
    };
    // Waits until the main window is up and answers; the message boxes shown
    // before it are answered by answer (the id of the button to press) and
    // recorded. Null when the program ends or nothing comes within the
    // bound.
    HWND WaitForMain(const std::function<int(const Box&)>& answer);
    const std::vector<Box>& BoxesBeforeMain() const { return m_boxes; }

    // The visible, enabled dialog of the program whose caption is caption
    // and that holds the control id (0: any), once it shows; null after
    // the bound.
    HWND WaitForDialog(const char* caption, int id = 0);
    // Waits until window is gone; false after the bound.
    bool WaitUntilGone(HWND window);
    // Waits until test() holds, looking again whenever the program has
    // handled what was posted to it; false after the bound.
    bool WaitUntil(const std::function<bool()>& test);
    // The program's exit code once it has ended; 0xFFFFFFFF after the bound.
    DWORD WaitForExit();

    // The control of window's thread that has the keyboard focus.
    static HWND FocusOf(HWND window);
    // A key pressed and released on window, as the keyboard sends it.
    static void PressKey(HWND window, UINT key);
    // The characters typed into window, one by one.
    static void Type(HWND window, const std::string& text);
    static std::string Text(HWND window);

    DWORD Id() const { return m_process.dwProcessId; }

private:
    struct Found
    {
        DWORD thread;
        const char* cls;
        const char* caption;
        int id;
        HWND window;
    };
    static BOOL CALLBACK FindWindowOfThread(HWND window, LPARAM data);
    HWND Find(const char* cls, const char* caption, int id) const;
    // One turn of a wait: false once the bound has passed or the program
    // has ended.
    bool Turn(DWORD start, DWORD bound) const;

    PROCESS_INFORMATION m_process = {};
    std::vector<Box> m_boxes;
};
