// Helpers of the dialog toolkit's tests: the control classes registered
// once, a plain host window, actions run on a modal dialog once its loop
// is idle (a zero-delay timer of the thread, so no test waits on a clock),
// and the messages a window was sent.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

void RegisterClassesOnce();

// A visible top-level window of a plain class that records what it gets.
struct RecordedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
HWND CreateHost(const char* title, int width, int height);
std::vector<RecordedMessage>& Recorded(HWND host);
// Dispatches every queued message.
void Pump();
// Makes the window the active one and dispatches messages until the
// system agrees (the desktop's focus events come in their own time);
// false when it did not within a few seconds.
bool Activate(HWND window);

// Runs action once the thread's message loop is idle with an enabled
// dialog (class "#32770") of this thread on screen; the action gets it.
void OnDialog(std::function<void(HWND)> action);
// The same for whatever the next idle moment holds (no dialog needed).
void OnIdle(std::function<void()> action);

// Text of a control.
std::string TextOf(HWND window);
// Saves a shot as NAME.bmp (T:\shots); a failure only logs.
void Shot(HWND window, const char* name);

// Clicks a button by id (BM_CLICK).
void Click(HWND dialog, int id);

} // namespace uitest
