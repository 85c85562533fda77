// What the audio view's tests read back of the screen and how they answer
// its context menu: a pane's pixels as its window drew them, the thread's
// queued messages run, and a thread timer that, once the pop-up menu is up,
// records its items and picks one by its mnemonic (or closes it).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

// A window's client pixels as its own surface holds them (another
// program's window over it does not count).
struct PanePixels
{
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const PanePixels& o) const { return width == o.width && height == o.height && pixels == o.pixels; }

    static PanePixels Of(HWND window)
    {
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PanePixels picture;
        RECT r = {};
        ::GetClientRect(window, &r);
        picture.width = r.right;
        picture.height = r.bottom;
        if (picture.width <= 0 || picture.height <= 0)
            return PanePixels();
        HDC source = ::GetDC(window);
        HDC memory = ::CreateCompatibleDC(source);
        HBITMAP bitmap = ::CreateCompatibleBitmap(source, picture.width, picture.height);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
        // DIB pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
        for (COLORREF& p : picture.pixels)
            p = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, source);
        return picture;
    }
};

// Runs every message queued for this thread.
inline void PumpAudioViewMessages()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Answers the next pop-up menu of this thread: records its items, then
// picks the item whose mnemonic is key (0 closes the menu unchosen).
class AudioMenuAnswer
{
public:
    struct Item
    {
        UINT id;
        std::string text; // empty for a separator
        bool enabled;
    };

    explicit AudioMenuAnswer(char key) : m_key(key)
    {
        s_answer = this;
        m_timer = ::SetTimer(nullptr, 0, 20, onTimer);
    }
    ~AudioMenuAnswer()
    {
        ::KillTimer(nullptr, m_timer);
        s_answer = nullptr;
    }
    AudioMenuAnswer(const AudioMenuAnswer&) = delete;
    AudioMenuAnswer& operator=(const AudioMenuAnswer&) = delete;

    bool Shown() const { return m_shown; }
    const std::vector<Item>& Items() const { return m_items; }
    const Item* Find(UINT id) const
    {
        for (const Item& item : m_items)
            if (item.id == id && !item.text.empty())
                return &item;
        return nullptr;
    }

private:
    static BOOL CALLBACK findMenu(HWND window, LPARAM found)
    {
        char name[16] = "";
        ::GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32768" && ::IsWindowVisible(window))
        {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        AudioMenuAnswer* self = s_answer;
        if (!self || self->m_shown)
            return;
        HWND menuWindow = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), findMenu, reinterpret_cast<LPARAM>(&menuWindow));
        if (!menuWindow)
            return;
        self->m_shown = true;
        const UINT MnGetHMenu = 0x01E1;
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MnGetHMenu, 0, 0));
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i)
        {
            char text[128] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            const UINT id = ::GetSubMenu(menu, i) ? 0 : ::GetMenuItemID(menu, i);
            self->m_items.push_back({id, (state & MF_SEPARATOR) ? std::string() : std::string(text),
                                     !(state & (MF_GRAYED | MF_DISABLED))});
        }
        if (self->m_key)
            ::PostMessageA(menuWindow, WM_CHAR, static_cast<WPARAM>(self->m_key), 1);
        else
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
    }

    static inline AudioMenuAnswer* s_answer = nullptr;
    char m_key;
    UINT_PTR m_timer = 0;
    bool m_shown = false;
    std::vector<Item> m_items;
};
