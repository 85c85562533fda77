// The modeless "REALAUDIO_PROGRESS" dialog shown while formats are encoded:
// a label naming the file being written, the progress bar that the library
// moves itself, and Cancel.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <string>

class NetcastProgress
{
public:
    // Shows the dialog over owner; onCancel runs when Cancel is pressed.
    NetcastProgress(HWND owner, std::function<void()> onCancel);
    ~NetcastProgress();
    NetcastProgress(const NetcastProgress&) = delete;
    NetcastProgress& operator=(const NetcastProgress&) = delete;

    HWND Window() const { return m_window; }
    HWND Bar() const;
    void SetLabel(const std::string& text);

private:
    static INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::function<void()> m_onCancel;
};
