/*
 * Gives the views shared helpers for measure starts, window classes, the screen size and tool
 * tips. The measure test without a meter map passes the current song's map to the other overload.
 * Resources and classes come from g_hInstance, or from the running executable while that is null.
 */
#include "src32/wnx/shell/wndbase/ViewHelpers.h"

#include <commctrl.h>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

int ScreenWidth = 0;
int ScreenHeight = 0;

namespace {

int stretchAudio = 0;

} // namespace

HINSTANCE ViewResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

int RegisterViewClass(const char* name, WNDPROC procedure, UINT style, HCURSOR cursor, HBRUSH background,
                      HICON icon, int windowExtra)
{
    WNDCLASSA wc = {};
    // Registering the same name twice would fail, so an existing class counts as success. It keeps
    // the style, procedure and cursor it was first registered with.
    if (::GetClassInfoA(ViewResourceModule(), name, &wc))
        return 1;
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = ViewResourceModule();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) != 0;
}

bool TickToMeasure(const CMeterMap& meters, long tick, int* measure)
{
    int m = 1, beat = 1, ticks = 0;
    meters.Tick2Mbt(tick, &m, &beat, &ticks);
    if (measure)
        *measure = m;
    // The tick starts a measure if the measure converts back to the same tick. In 4/4 at 480 ticks
    // per quarter, 1920 gives measure 2 and comes back as 1920; 2000 also gives measure 2 but does
    // not match.
    return meters.Mbt2Tick(m, 1, 0) == tick;
}

bool TickToMeasure(long tick, int* measure)
{
    if (!CurrentSeq || !CurrentSeq->GetMeterMap())
    {
        // Without a song or meter map, tick 0 is the one measure start and the number is 1.
        if (measure)
            *measure = 1;
        return tick == 0;
    }
    return TickToMeasure(*CurrentSeq->GetMeterMap(), tick, measure);
}

void ReadScreenSize()
{
    ScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    ScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
}

void AddToolTipTool(HWND owner, HWND tool, HWND toolTips, UINT stringId)
{
    TOOLINFOA info = {};
    info.cbSize = sizeof info;
    // TTF_IDISHWND makes uId a window handle, and TTF_SUBCLASS lets the tool-tip control watch
    // that window's mouse messages itself, so the owner need not relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.hinst = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    info.lpszText = MAKEINTRESOURCEA(stringId);
    ::SendMessageA(toolTips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

int GetStretchAudio()
{
    return 0;
}

void SetStretchAudio(int stretch)
{
    stretchAudio = stretch;
}
