// The fixture of the tests that play KSCAPE32.EXE with real input: the
// program started and made the active window by a click that plays nothing,
// its keyboard laid out as the program lays it out, and points on its keys.
#pragma once

#include "src32/kscape/logic/KeyboardLayout.h"
#include "src32/kscape/tests/KeyboardProgramFixture.h"
#include "src32/kscape/tests/XdoInput.h"

namespace kscape_test {

inline uint32_t NoteOn(int note, int velocity = 100)
{
    return 0x90u | static_cast<uint32_t>(note) << 8 | static_cast<uint32_t>(velocity) << 16;
}

inline uint32_t NoteOff(int note)
{
    return 0x90u | static_cast<uint32_t>(note) << 8;
}

// Handles the messages of the test's own windows: another program that
// activates or raises windows sends them some and waits for the answer.
inline void Pump()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&message);
}

// The first visible top-level window from the top of the z-order.
inline HWND TopVisibleWindow()
{
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

// Waits (bounded) until the window is the top one.
inline bool ComesToTheTop(HWND window)
{
    for (int turn = 0; turn < 200; ++turn) {
        Pump();
        if (TopVisibleWindow() == window)
            return true;
        ::Sleep(50);
    }
    return false;
}

const uint32_t kSustainUp = 0x000040B0u;

// Height of "Xy" in the keyboard's font for a key width, measured as the
// program measures it.
inline int TextHeightFor(int keyWidth)
{
    kscape::KeyboardLayout layout;
    layout.keyWidth = keyWidth;
    HFONT font = ::CreateFontA(layout.FontHeight(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "Xy", 2, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return size.cy > 0 ? size.cy : layout.FontHeight();
}

// The figures the program lays its keyboard control out by.
inline kscape::KeyboardLayout LayoutOf(HWND keys, int keyWidth, int scroll = 0)
{
    RECT client;
    ::GetClientRect(keys, &client);
    kscape::KeyboardLayout layout;
    layout.keyWidth = keyWidth;
    layout.scrollPos = scroll;
    layout.vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    layout.Layout(client.right, client.bottom, TextHeightFor(keyWidth));
    return layout;
}

// A point beside the note line: a click there makes the program the active
// one, as a user's first click would, and plays nothing.
inline std::string BesideTheNoteLine(HWND keys, const kscape::KeyboardLayout& layout)
{
    return MoveTo(keys, layout.keyboardLeft + layout.octaveWidth + 40, layout.margin + 2);
}

class RealInput : public KeyboardProgram {
protected:
    void SetUp() override
    {
        KeyboardProgram::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_main = MainWindow();
        ASSERT_NE(m_main, nullptr);
        ASSERT_GE(m_listener.WaitFor(2).size(), 2u);
        UpdateLayout(m_keyWidth);
        ASSERT_TRUE(Xdo(BesideTheNoteLine(m_keys, m_layout) + "click 1"));
        ASSERT_TRUE(Settle());
    }
    void TearDown() override
    {
        Xdo("mouseup 1 keyup q keyup shift keyup Insert");
        KeyboardProgram::TearDown();
    }

    // The figures the program lays its keyboard out by.
    void UpdateLayout(int keyWidth, int scroll = 0) { m_layout = LayoutOf(m_keys, keyWidth, scroll); }

    // A point on the key: low on a white key, in the middle of a black one.
    std::string OnKey(int note)
    {
        kscape::KeyBox box;
        m_layout.KeyRect(note, box);
        const int x = (box.left + box.right) / 2;
        const int y = kscape::IsBlackKey(note) ? box.top + m_layout.blackLength / 2
                                               : box.top + m_layout.blackLength + m_layout.keyWidth;
        return MoveTo(m_keys, x, y);
    }

    // Sustain down and up; true once the release has arrived.
    bool Settle()
    {
        const size_t from = m_listener.Count();
        return Xdo("key ctrl") && m_listener.WaitForMessage(kSustainUp, from) >= 0;
    }

    std::vector<uint32_t> Since(size_t from)
    {
        std::vector<uint32_t> all = m_listener.Messages();
        return std::vector<uint32_t>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    int m_keyWidth = 10;
    HWND m_main = nullptr;
    kscape::KeyboardLayout m_layout;
};

} // namespace kscape_test
