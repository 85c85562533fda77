#include "src32/kscape/logic/Settings.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <vector>

#include "src32/kscape/logic/DecimalDigits.h"

namespace kscape {

namespace {

const char kSection[] = "Options";

// Reads up to five fields of blanks, an optional minus sign and digits;
// stops at the first other character. Returns how many fields were read.
int ReadFields(const char* p, bool allowSign, int* fields, int room)
{
    int count = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            break;
        bool negative = false;
        if (allowSign && *p == '-') {
            negative = true;
            ++p;
        }
        if (!(*p >= '0' && *p <= '9') && *p != ' ' && *p != '\0')
            break;
        const int value = ReadDecimalDigits(p);
        if (count < room)
            fields[count] = negative ? -value : value;
        ++count;
        if (*p != ' ' && *p != '\0')
            break;
    }
    return count < room ? count : room;
}

} // namespace

std::string Settings::ReadText(const char* key, const char* defaultText) const
{
    // The profile call reports a cut text by filling the buffer to its
    // size less one: grow until the whole value fits.
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD got = ::GetPrivateProfileStringA(kSection, key, defaultText, buffer.data(),
                                                     static_cast<DWORD>(buffer.size()),
                                                     m_path.c_str());
        if (got + 1 < buffer.size() || buffer.size() >= (1u << 20))
            return std::string(buffer.data(), got);
        buffer.resize(buffer.size() * 2);
    }
}

int Settings::ReadInt(const char* key, int defaultValue) const
{
    return static_cast<int>(::GetPrivateProfileIntA(kSection, key, defaultValue, m_path.c_str()));
}

bool Settings::WriteText(const char* key, const std::string& text) const
{
    return ::WritePrivateProfileStringA(kSection, key, text.c_str(), m_path.c_str()) != 0;
}

bool Settings::WriteInt(const char* key, int value) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteText(key, text);
}

ScreenMetrics CurrentScreenMetrics()
{
    ScreenMetrics screen;
    screen.width = ::GetSystemMetrics(SM_CXSCREEN);
    screen.height = ::GetSystemMetrics(SM_CYSCREEN);
    screen.vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    screen.captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
    screen.frameHeight = ::GetSystemMetrics(SM_CYFRAME);
    return screen;
}

bool ParsePlacement(const char* text, const ScreenMetrics& screen,
                    int& show, int& left, int& top, int& width, int& height)
{
    if (!text || !*text)
        return false;
    int fields[5] = {show, left, top, width, height};
    ReadFields(text, true, fields, 5);
    show = fields[0];
    left = fields[1];
    top = fields[2];
    width = fields[3];
    height = fields[4];
    if (show != SW_SHOWMINIMIZED && show != SW_SHOWMAXIMIZED)
        show = SW_SHOWNORMAL;
    if (left >= screen.width || top >= screen.height) {
        // Left off-screen by a changed resolution: the caption comes back
        // near the bottom-left corner.
        left = 3 * screen.vScrollWidth;
        top = screen.height - screen.captionHeight - screen.frameHeight;
    }
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    return true;
}

bool ReadPlacement(const Settings& settings, int& show, int& left, int& top,
                   int& width, int& height)
{
    const std::string text = settings.ReadText("Placement");
    return ParsePlacement(text.c_str(), CurrentScreenMetrics(), show, left, top, width, height);
}

void WritePlacement(const Settings& settings, int show, int left, int top,
                    int right, int bottom)
{
    char text[80];
    std::snprintf(text, sizeof text, "%d %d %d %d %d", show, left, top, right - left, bottom - top);
    settings.WriteText("Placement", text);
}

void ParseZoomState(const char* text, int& keyWidth, int& scroll)
{
    int fields[2] = {keyWidth, scroll};
    if (text)
        ReadFields(text, false, fields, 2);
    keyWidth = fields[0];
    scroll = fields[1];
    // A width outside the range cannot be laid out (0 divides by zero).
    if (keyWidth < kMinKeyWidth)
        keyWidth = kMinKeyWidth;
    if (keyWidth > kMaxKeyWidth)
        keyWidth = kMaxKeyWidth;
}

void ReadZoomState(const Settings& settings, int& keyWidth, int& scroll)
{
    const std::string text = settings.ReadText("ZoomState");
    ParseZoomState(text.c_str(), keyWidth, scroll);
}

void WriteZoomState(const Settings& settings, int keyWidth, int scroll)
{
    char text[40];
    std::snprintf(text, sizeof text, "%d %d", keyWidth, scroll);
    settings.WriteText("ZoomState", text);
}

} // namespace kscape
