// Answers message boxes and modal dialogs that the code under test opens on
// the test's own thread. A thread timer runs inside the box's modal loop,
// finds the newest enabled dialog window of the thread, records its caption
// and text and presses the button the test chose. Nothing waits by sleeping:
// the answer comes from within the loop that shows the box.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace vlwtest {

// One box the answerer met.
struct SeenBox
{
    std::string caption;
    std::string text;   // the message text of a message box, else empty
    int answer = 0;     // the command id it pressed
};

class BoxAnswerer
{
public:
    // answer(box window, seen) returns the command id to press (IDOK, IDYES,
    // ...), or 0 to leave the window alone for now. It may post commands to
    // the window; it must not run a modal loop itself (the answerer does not
    // look again until it returns).
    using Chooser = std::function<int(HWND window, const SeenBox& seen)>;

    // Presses the given ids in turn, one per message box met (other dialogs
    // are left alone); past the end of the list, IDCANCEL.
    explicit BoxAnswerer(std::vector<int> answers);
    explicit BoxAnswerer(Chooser chooser);
    ~BoxAnswerer();

    const std::vector<SeenBox>& Seen() const { return m_seen; }

    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Look();

    std::vector<int> m_answers;
    size_t m_next = 0;
    Chooser m_chooser;
    std::vector<SeenBox> m_seen;
    std::vector<HWND> m_answered;
    UINT_PTR m_timer = 0;
    BoxAnswerer* m_outer = nullptr;
    bool m_looking = false;
};

// The text of a window, as ANSI.
std::string WindowText(HWND window);

} // namespace vlwtest
