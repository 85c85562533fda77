#include "src32/kscape/vlwfootl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

HINSTANCE g_instance = nullptr;
char g_resString[256];
DWORD g_lastAssertBeep = 0;
bool g_assertBeeped = false;
bool g_ntToneSounding = false;
unsigned short g_ntToneFrequency = 0;

} // namespace

void SetResourceInstance(HINSTANCE instance)
{
    g_instance = instance;
}

HINSTANCE ResourceInstance()
{
    return g_instance;
}

const char* GetResString(UINT id)
{
    if (::LoadStringA(g_instance, id, g_resString, sizeof g_resString) <= 0)
        g_resString[0] = '\0';
    return g_resString;
}

void MakeExePathName(HINSTANCE instance, char* buffer, int size, const char* name)
{
    KSCAPE_ASSERT(size > 0 && buffer != nullptr);
    KSCAPE_ASSERT(name == nullptr || name[0] != '\\');
    if (size <= 0 || !buffer)
        return;
    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(instance, module, sizeof module);
    char* slash = std::strrchr(module, '\\');
    if (!slash) {
        std::snprintf(buffer, size, "%s", name ? name : "");
        return;
    }
    slash[1] = '\0';
    std::snprintf(buffer, size, "%s%s", module, name ? name : "");
}

HFONT MakeFont(const char* face, int height, int width, bool bold, bool italic)
{
    return ::CreateFontA(height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                         ANSI_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                         VARIABLE_PITCH, face ? face : "Arial");
}

void SpeakerTone(unsigned short frequency, bool windowsNT)
{
    // The Windows 95 line programs the PC timer directly; this build runs
    // on the NT family only, where the beep service makes the tone.
    if (!windowsNT)
        return;
    if (frequency != 0) {
        if (g_ntToneSounding)
            return;
        ::Beep(frequency, 0xFFFFFFFF);
        g_ntToneSounding = true;
        g_ntToneFrequency = frequency;
    } else if (g_ntToneSounding) {
        ::Beep(g_ntToneFrequency, 0xFFFFFFFF);
        g_ntToneSounding = false;
    }
}

void DebugPrintf(const char* format, ...)
{
    // A text longer than the buffer is cut to its first 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ::OutputDebugStringA(text);
}

void ReportAssertFailure(const char* file, int line)
{
    DebugPrintf("Assertion failed %s %d\r\n", file, line);
    const DWORD now = ::GetTickCount();
    if (!g_assertBeeped || now - g_lastAssertBeep >= 1000) {
        ::MessageBeep(0);
        g_lastAssertBeep = now;
        g_assertBeeped = true;
    }
    // Without a debugger a break would end the program.
    if (::IsDebuggerPresent())
        ::DebugBreak();
}
