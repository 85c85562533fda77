/*
 * Builds the meters window and paints it in passes driven by a timer. Setup sizes the per-channel
 * state, creates the child controls and starts the slow timer. Starting or stopping the input test
 * or metering changes a flag first and then restarts the timer at the fast or idle period, which
 * also runs a pass at once. DrawPass asks the engine for levels while testing or metering, lets
 * DrawMeterBar update each bar's state through a segment sink, then prints the read-outs and the
 * disk space. The timer finds the view through AudioMetersWindow, so that handle must be set
 * before ticks have any effect.
 */
#include "src32/wnx/views/audio/meters/AudioMetersView.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <cstdio>
#include <string>

#include "audio/engine/files/AudFileSys.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/meters/AudioMetersIds.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"

// Set by the window procedure only after Setup has succeeded and cleared again on WM_DESTROY, so a
// non-null handle stands for a fully built view.
HWND AudioMetersWindow = nullptr;

namespace
{

const UINT_PTR kMetersTimer = 1;
const UINT kIdlePeriod = 5000;
// Limits how often a timer pass queries the disk: at 20 ms per pass about one pass in 125 does so,
// while each 5000 ms idle pass exceeds the interval and refreshes it.
const DWORD kDiskInterval = 2500;
const int kBarWidth = 268;

int FastPeriodSetting = 20;

struct MeterColours
{
    COLORREF dark, readout, ticks;
};

// Read once at program start, as the rest of the program's colours.
const MeterColours& Colours()
{
    // Filled on the first call, which Setup makes, and kept until the program ends. Text colours,
    // by contrast, are fetched again on each pass.
    static const MeterColours colours = {::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE),
                                         ::GetSysColor(COLOR_BTNSHADOW)};
    return colours;
}

COLORREF ColourOf(MeterColour colour)
{
    switch (colour)
    {
    case MeterColour::Green: return RGB(0, 128, 0);
    case MeterColour::Yellow: return RGB(255, 255, 0);
    case MeterColour::Red: return RGB(255, 0, 0);
    case MeterColour::PeakGreen: return RGB(0, 255, 0);
    default: return Colours().dark;
    }
}

// Fills a rectangle by drawing a zero-length text with an opaque background, so no brush has to be
// created or freed. The background colour stays changed in the device context, so later text
// output must set its own.
void AudioMetersViewFillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, "", 0, nullptr);
}

// Hands a bar's segment fills to the device context.
class CDcSegmentSink : public IMeterSegmentSink
{
public:
    CDcSegmentSink(HDC dc, int top, int bottom) : m_dc(dc), m_top(top), m_bottom(bottom) {}
    void Fill(int left, int right, MeterColour colour) override
    {
        const RECT rect = {left, m_top, right, m_bottom};
        AudioMetersViewFillSolid(m_dc, rect, ColourOf(colour));
    }

private:
    HDC m_dc;
    int m_top, m_bottom;
};

std::string MetersText(int id)
{
    return AudioViewString(id);
}

SIZE TextSize(HDC dc, const char* text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size;
}

HWND MakeChild(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int id, int x, int y,
               int width, int height)
{
    HWND child = ::CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AudioViewResources(), nullptr);
    if (child && UiFont)
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
    return child;
}

// Takes nothing from its arguments but looks the view up afresh on each tick, so a tick that
// arrives when no meters window is published does nothing.
void CALLBACK MetersTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    // No exception may leave a timer procedure.
    try
    {
        if (CAudioMetersView* view = GetAudioMetersView())
            view->OnScheduleTick();
    }
    catch (...)
    {
    }
}

bool TransportPlays()
{
    return g_bPlaying != 0;
}

} // namespace

const char kAudioMetersClass[] = "AM.1";

// Gives null both for a closed window and for a handle whose object is not a meters view; callers
// have to test the result.
CAudioMetersView* GetAudioMetersView()
{
    if (!AudioMetersWindow)
        return nullptr;
    return dynamic_cast<CAudioMetersView*>(CBaseWindow::FromHandle(AudioMetersWindow));
}

int CAudioMetersView::FastPeriod()
{
    return FastPeriodSetting;
}

void ReadAudioMeterPeriod()
{
    // The lower bound keeps the period usable as a timer interval and as the input of
    // MeterUpdatesPerSecond, which needs at least 2 ms: a setting of 0 or -5 becomes 2.
    FastPeriodSetting = std::max(GetIniInt(nullptr, "AudioMeterFreq", 20), 2);
}

CAudioMetersView::CAudioMetersView(HWND window)
{
    Attach(window);
}

CAudioMetersView::~CAudioMetersView()
{
    Detach();
}

// Runs inside WM_CREATE. A return of 0, from failed allocation or a missing timer, makes the
// window procedure delete the view and refuse the window. The texts are measured before any
// control is made because each column's position depends on the widest label.
int CAudioMetersView::Setup()
{
    // The larger count gives enough rows for either source, so switching between inputs and
    // outputs needs no new controls.
    const int n = std::max(CAudChannels::GetInputMeterCount(), CAudChannels::GetOutputMeterCount());
    try
    {
        m_bars.assign(n, MeterBarState());
        // The engine writes into this buffer directly, so it must not be smaller than what it
        // fills: 8 channels give 18 entries. DrawPass shows the first n of them.
        m_levels.assign(2 * static_cast<size_t>(n) + 2, 0);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    Colours();

    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
    int labelWidth = 0, textHeight = 0;
    for (int i = 0; i < n; ++i)
    {
        const SIZE size = TextSize(dc, CAudChannels::GetInputDescription(i));
        labelWidth = std::max<int>(labelWidth, size.cx);
        textHeight = std::max<int>(textHeight, size.cy);
    }
    const std::string check = MetersText(IDS_AM_SHOW_OUTPUTS);
    const SIZE checkSize = TextSize(dc, check.c_str());
    textHeight = std::max<int>(textHeight, checkSize.cy);
    const int checkWidth = checkSize.cx;
    labelWidth = std::max(labelWidth, checkWidth + 12);
    // Measured with a text as long as any two-digit negative reading plus one digit, so "-96" fits
    // with room to spare.
    const int readoutWidth = TextSize(dc, "-100").cx;
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
    const int rowHeight = textHeight + 2;

    MakeChild(m_hWnd, "BUTTON", check.c_str(), BS_AUTOCHECKBOX | WS_TABSTOP, 0, IDC_AM_SHOW_OUTPUTS, 12, 4,
              checkWidth + 12 + ::GetSystemMetrics(SM_CXMENUCHECK), checkSize.cy);
    int y = 20;
    for (int i = 0; i < n; ++i)
    {
        MakeChild(m_hWnd, "STATIC", CAudChannels::GetInputDescription(i), SS_LEFT, 0, -1, 12, y + 1, labelWidth,
                  textHeight);
        // The owner-drawn statics supply only an edge and a rectangle; DrawPass paints their
        // insides on the parent's device context. Giving the parent WS_CLIPCHILDREN would cut that
        // painting off.
        MakeChild(m_hWnd, "STATIC", "", SS_OWNERDRAW, WS_EX_STATICEDGE, IDC_AM_BAR_FIRST + i, labelWidth + 24, y,
                  kBarWidth, rowHeight);
        // The bar starts at labelWidth + 24 and is 268 wide, so 298 leaves a gap of 6. The
        // read-out's right edge, labelWidth + 298 + readoutWidth, is also where the separator and
        // the disk bar end, and the buttons begin 12 further on.
        MakeChild(m_hWnd, "STATIC", "", SS_OWNERDRAW, WS_EX_STATICEDGE, IDC_AM_READOUT_FIRST + i, labelWidth + 298,
                  y, readoutWidth, rowHeight);
        y += rowHeight + 4;
    }
    MakeChild(m_hWnd, "STATIC", "", SS_SUNKEN, 0, -1, 12, y + 1, readoutWidth + labelWidth + 286, 2);
    y += 12;
    MakeChild(m_hWnd, "STATIC", "", SS_LEFT, 0, IDC_AM_DISK_TEXT, 12, y, labelWidth + 280, textHeight);
    y += rowHeight;
    MakeChild(m_hWnd, "STATIC", "", SS_OWNERDRAW, WS_EX_STATICEDGE, IDC_AM_DISK_BAR, 12, y,
              readoutWidth + labelWidth + 286, rowHeight);
    y += rowHeight + 4;

    const int buttonHeight = ::GetSystemMetrics(SM_CYVSCROLL) + 6;
    const int buttonX = readoutWidth + labelWidth + 310;
    int buttonY = 8;
    MakeChild(m_hWnd, "BUTTON", MetersText(IDS_AM_TEST).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, IDC_AM_TEST, buttonX,
              buttonY, 3 * buttonHeight, buttonHeight);
    buttonY += buttonHeight + 4;
    MakeChild(m_hWnd, "BUTTON", MetersText(IDS_AM_CLOSE).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, IDC_AM_CLOSE, buttonX,
              buttonY, 3 * buttonHeight, buttonHeight);
    buttonY += buttonHeight + 4;

    // Neither an input test nor a change of source can be started by hand while the transport
    // plays, so a window opened during playback begins with both controls disabled.
    const BOOL enable = TransportPlays() ? FALSE : TRUE;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_TEST), enable);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), enable);

    // The window's size follows its contents.
    RECT frame = {0, 0, buttonX + 3 * buttonHeight + 12, std::max(buttonY, y) + 4};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Set directly rather than through StartTimer, which would also draw a pass straight away.
    m_timer = ::SetTimer(m_hWnd, kMetersTimer, kIdlePeriod, MetersTimerProc);
    return m_timer != 0;
}

// Gives a child's rectangle in this window's client coordinates. A shrink of 1 steps inside the
// static edge, so a 268 pixel bar offers 266 pixels to paint; a missing child gives an empty
// rectangle.
RECT CAudioMetersView::ChildRect(int id, int shrink) const
{
    RECT rect = {};
    HWND child = ::GetDlgItem(m_hWnd, id);
    if (!child)
        return rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::InflateRect(&rect, -shrink, -shrink);
    return rect;
}

// Replaces the running timer and draws one pass immediately, so a change of mode shows without
// waiting up to 5 s. Callers must set m_testing or m_metering beforehand, because that pass
// already depends on them. If the old timer can't be killed, it keeps its period and no pass is
// drawn.
void CAudioMetersView::StartTimer(UINT period)
{
    if (m_timer && !::KillTimer(m_hWnd, kMetersTimer))
        return;
    m_timer = ::SetTimer(m_hWnd, kMetersTimer, period, MetersTimerProc);
    OnScheduleTick();
}

void CAudioMetersView::StopTimer()
{
    if (m_timer)
    {
        ::KillTimer(m_hWnd, kMetersTimer);
        m_timer = 0;
    }
    OnScheduleTick();
}

int CAudioMetersView::OnScheduleTick()
{
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return 0;
    DrawPass(dc, false);
    ::ReleaseDC(m_hWnd, dc);
    return 0;
}

void CAudioMetersView::DrawScale(HDC dc)
{
    // Ticks under every 6 dB of the first bar's scale, above each bar.
    ::SetBkColor(dc, Colours().ticks);
    for (int j = 0; j < ChannelCount(); ++j)
    {
        const RECT bar = ChildRect(IDC_AM_BAR_FIRST + j, 1);
        const int width = bar.right - bar.left;
        // Three levels of 2 dB make one 6 dB step: 7, 10, 13 and so on up to 31, nine ticks in
        // all.
        for (long level = kMeterLowestLit; level <= kMeterFullScale; level += 3)
        {
            const int x = bar.left + MeterLitWidth(width, level) - 1;
            // The ticks lie in the 4 pixel gap above a row. For the first row at y = 20 the inner
            // top is 21, so they cover 17 and 18 and stay clear of the control's edge.
            const RECT tick = {x, bar.top - 4, x + 1, bar.top - 2};
            ::ExtTextOutA(dc, tick.left, tick.top, ETO_OPAQUE, &tick, "", 0, nullptr);
        }
    }
}

// A full pass, for painting and after metering stops, adds the scale and redraws whole bars and
// the disk space; a timer pass leaves the scale alone and lets the bars update in part.
void CAudioMetersView::DrawPass(HDC dc, bool full)
{
    if (full)
        DrawScale(dc);
    MeterPass pass;
    pass.full = full;
    pass.updatesPerSecond = MeterUpdatesPerSecond(FastPeriod());
    // Without a test or metering nothing refills the buffer, so the zeros are what an idle pass
    // shows instead of the last reading.
    std::fill(m_levels.begin(), m_levels.end(), 0);
    if (m_testing)
    {
        // Unlike metering, the test pumps the engine itself before reading. It reads the inputs
        // whatever m_showOutputs says.
        CAudTransport::PumpData();
        CAudChannels::GetInputMeters(m_levels.data());
        pass.reading = true;
    }
    else if (m_metering)
    {
        if (m_showOutputs)
            CAudChannels::GetOutputMeters(m_levels.data());
        else
            CAudChannels::GetInputMeters(m_levels.data());
        pass.reading = true;
    }
    if (::IsIconic(m_hWnd))
    {
        // The state still follows the levels so that a restore starts even.
        return;
    }
    HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
    for (int j = 0; j < ChannelCount(); ++j)
    {
        MeterBarState& state = m_bars[j];
        // Levels outside the scale are pulled to its ends: 40 becomes 31 and -3 becomes 0.
        state.level = std::clamp(m_levels[j], 0L, static_cast<long>(kMeterFullScale));
        const RECT bar = ChildRect(IDC_AM_BAR_FIRST + j, 1);
        CDcSegmentSink sink(dc, bar.top, bar.bottom);
        DrawMeterBar(bar.left, bar.right, pass, &state, &sink);

        const RECT readout = ChildRect(IDC_AM_READOUT_FIRST + j, 1);
        // Must come after DrawMeterBar, which updates the state this text is made from.
        const std::string text = MeterReadout(state.held);
        const bool clipped = state.held == kMeterFullScale;
        ::SetTextColor(dc, clipped ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, clipped ? RGB(255, 0, 0) : Colours().readout);
        ::ExtTextOutA(dc, readout.left, readout.top - 1, ETO_OPAQUE | ETO_CLIPPED, &readout, text.c_str(),
                      static_cast<UINT>(text.size()), nullptr);
    }
    const DWORD now = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 100 it
    // gives 356 ms. A full pass draws the disk space without storing the time, so repaints don't
    // put off the next timed refresh.
    if (full || now - m_lastDiskTime > kDiskInterval)
    {
        if (!full)
            m_lastDiskTime = now;
        DrawDiskSpace(dc);
    }
    if (oldFont)
        ::SelectObject(dc, oldFont);
}

void CAudioMetersView::DrawDiskSpace(HDC dc)
{
    __int64 total = -1, freeBytes = -1;
    // A failed query resets both values, which then shows as 0 MB, 0% and a red colour choice.
    if (!CAudFileSys::GetDiskFree(&total, &freeBytes))
        total = freeBytes = -1;
    // Multiplying first keeps the fraction that whole-number division would lose: 3 free of 40
    // gives 300 / 40 = 7. The test for a positive total also prevents a division by zero.
    const int percent = total > 0 && freeBytes >= 0 ? static_cast<int>(freeBytes * 100 / total) : 0;
    const long megabytes = freeBytes > 0 ? static_cast<long>(freeBytes / 1048576) : 0;
    char text[128];
    std::snprintf(text, sizeof text, MetersText(IDS_AM_DISK_SPACE).c_str(), megabytes);
    ::SetDlgItemTextA(m_hWnd, IDC_AM_DISK_TEXT, text);

    const RECT bar = ChildRect(IDC_AM_DISK_BAR, 1);
    // Whole percents decide: 11 and up is green, 2 to 10 yellow, 0 and 1 red.
    const COLORREF colour = percent > 10 ? RGB(0, 128, 0) : percent > 1 ? RGB(255, 255, 0) : RGB(255, 0, 0);
    RECT filled = bar;
    // The bar is split at the free share; 200 pixels at 7% put the border 14 pixels from the left.
    // The label is then drawn twice from the same origin, each time clipped to one part, so it
    // reads as one text over two backgrounds.
    filled.right = bar.left + MulDiv32(bar.right - bar.left, percent, 100);
    RECT rest = bar;
    rest.left = filled.right;
    char label[16];
    std::snprintf(label, sizeof label, "%d%%", percent);
    const UINT length = static_cast<UINT>(std::strlen(label));
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    // One text running across both parts.
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, bar.left + 2, bar.top - 1, ETO_OPAQUE | ETO_CLIPPED, &filled, label, length, nullptr);
    ::SetBkColor(dc, Colours().readout);
    ::ExtTextOutA(dc, bar.left + 2, bar.top - 1, ETO_OPAQUE | ETO_CLIPPED, &rest, label, length, nullptr);
}

// Prefers the command's menu text and falls back to the view's own title when that is null or
// empty. A suffix id of 0 gives the plain title.
void CAudioMetersView::SetTitle(int suffixId)
{
    const char* menu = GetCommandMenuText(CMD_VIEW_AUDIO_METERS);
    std::string title = menu && *menu ? menu : MetersText(IDS_AM_TITLE);
    if (suffixId)
        title += " - " + MetersText(suffixId);
    ::SetWindowTextA(m_hWnd, title.c_str());
}

void CAudioMetersView::StartInputTest()
{
    if (TransportPlays())
        return;
    CAudChannels::EnableInputMonitor(1);
    ::SetDlgItemTextA(m_hWnd, IDC_AM_TEST, MetersText(IDS_AM_STOP).c_str());
    // Has to precede StartTimer, whose immediate pass would otherwise be an idle one.
    m_testing = true;
    StartTimer(static_cast<UINT>(FastPeriod()));
    SetTitle(IDS_AM_TITLE_TEST);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), FALSE);
}

void CAudioMetersView::StopInputTest()
{
    // Also while the transport starts: the input monitor must not stay on.
    m_testing = false;
    CAudChannels::EnableInputMonitor(0);
    ::SetDlgItemTextA(m_hWnd, IDC_AM_TEST, MetersText(IDS_AM_TEST).c_str());
    // With the flag already cleared, the immediate pass is no reading and so clears the bars.
    StartTimer(kIdlePeriod);
    SetTitle(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), TRUE);
}

// A second call while metering changes nothing, so the timer isn't restarted. The source is chosen
// by m_showOutputs, which must be set before.
void CAudioMetersView::StartMetering()
{
    if (m_metering)
        return;
    m_metering = true;
    StartTimer(static_cast<UINT>(FastPeriod()));
    SetTitle(m_showOutputs ? IDS_AM_TITLE_OUTPUT : IDS_AM_TITLE_INPUT);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), FALSE);
}

void CAudioMetersView::StopMetering()
{
    m_metering = false;
    StartTimer(kIdlePeriod);
    SetTitle(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), TRUE);
    // StartTimer has just drawn a partial idle pass; this full one also restores the scale and
    // redraws the bars completely.
    HDC dc = ::GetDC(m_hWnd);
    if (dc)
    {
        DrawPass(dc, true);
        ::ReleaseDC(m_hWnd, dc);
    }
}

// Can be called repeatedly: each stop clears its own flag, so a further call finds nothing to end.
void CAudioMetersView::EndAll()
{
    if (m_testing)
        StopInputTest();
    if (m_metering)
        StopMetering();
}

void CAudioMetersView::OnCommand(int id, int code)
{
    // Posted rather than sent, so that the window is closed after this method has returned;
    // destroying it deletes the view.
    if (id == IDC_AM_CLOSE)
    {
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (id == IDC_AM_TEST && code == BN_CLICKED)
    {
        if (TransportPlays())
        {
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_TEST), FALSE);
            return;
        }
        if (m_testing)
            StopInputTest();
        else if (!CAudTransport::IsRecording())
            StartInputTest();
        ::SetFocus(m_hWnd);
        return;
    }
    if (id == IDC_AM_SHOW_OUTPUTS && code == BN_CLICKED)
    {
        if (m_testing)
        {
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_AM_SHOW_OUTPUTS), FALSE);
            return;
        }
        // Metering is stopped around the switch so that the old source's bars are cleared and
        // StartMetering picks the title and levels of the new one.
        const bool wasMetering = m_metering;
        if (wasMetering)
            StopMetering();
        m_showOutputs = !m_showOutputs;
        ::CheckDlgButton(m_hWnd, IDC_AM_SHOW_OUTPUTS, m_showOutputs ? BST_CHECKED : BST_UNCHECKED);
        if (wasMetering)
            StartMetering();
        ::SetFocus(m_hWnd);
        return;
    }
    // Other notifications from these two controls end here instead of being passed to the frame
    // window like unknown ids.
    if (id == IDC_AM_TEST || id == IDC_AM_SHOW_OUTPUTS)
        return;
    if (FrameWindow)
        ::SendMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

void CAudioMetersView::OnLeftButtonDown(int x, int y)
{
    // Without channels there is no first or last read-out to measure.
    if (ChannelCount() == 0)
        return;
    const RECT first = ChildRect(IDC_AM_READOUT_FIRST, 0);
    const RECT last = ChildRect(IDC_AM_READOUT_FIRST + ChannelCount() - 1, 0);
    // Spans from the top of the first read-out to the bottom of the last, gaps between rows
    // included, so a click anywhere in the column resets all held readings.
    const RECT column = {first.left, first.top, first.right, last.bottom};
    const POINT point = {x, y};
    if (!::PtInRect(&column, point))
        return;
    for (MeterBarState& bar : m_bars)
        bar.held = 0;
    ::InvalidateRect(m_hWnd, &column, FALSE);
}

LRESULT CAudioMetersView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        DrawPass(dc, true);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // Mouse coordinates are signed 16-bit values; without the cast, -1 would arrive as 65535.
        OnLeftButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_CHAR:
        if (!::GetCapture())
            DispatchMnemonic(m_hWnd, static_cast<int>(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        EndAll();
        return 1;
    case WM_UPDATEHINT:
        if (wParam == HINT_SONG_CLOSED)
            EndAll();
        return 0;
    case WM_GETAPPVIEW:
        // The class has several bases, so the pointer must be converted to CAppView before it
        // becomes a plain number; the address of that base may differ from this.
        return reinterpret_cast<LRESULT>(static_cast<CAppView*>(this));
    default:
        return DefViewWindowProc(m_hWnd, message, wParam, lParam);
    }
}

int CAudioMetersView::SaveState(CFile* file)
{
    AudioMetersRecord record = {};
    // GetWindowPlacement requires the length to be filled in before the call.
    record.placement.length = sizeof record.placement;
    ::GetWindowPlacement(m_hWnd, &record.placement);
    record.showOutputs = m_showOutputs ? 1 : 0;
    return file->Write(&record, sizeof record) == static_cast<long>(sizeof record);
}

int CAudioMetersView::LoadState(CFile* file, const GUID*, long length, int)
{
    AudioMetersRecord record = {};
    // A record of another size or a short read is refused before anything in the view changes.
    if (length != static_cast<long>(sizeof record) ||
        file->Read(&record, sizeof record) != static_cast<long>(sizeof record))
        return 0;
    // The size follows the contents: only the saved position is kept.
    WINDOWPLACEMENT current = {};
    current.length = sizeof current;
    if (::GetWindowPlacement(m_hWnd, &current))
    {
        // Moves the saved corner but keeps the present size: a saved left of 100 and a current
        // width of 400 give a right of 500.
        RECT& r = record.placement.rcNormalPosition;
        r.right = r.left + (current.rcNormalPosition.right - current.rcNormalPosition.left);
        r.bottom = r.top + (current.rcNormalPosition.bottom - current.rcNormalPosition.top);
    }
    RestorePlacement(&record.placement);
    // Must be restored before StartMetering, which takes both title and source from it. A view
    // loaded during playback starts metering at once.
    m_showOutputs = record.showOutputs != 0;
    ::CheckDlgButton(m_hWnd, IDC_AM_SHOW_OUTPUTS, m_showOutputs ? BST_CHECKED : BST_UNCHECKED);
    if (TransportPlays())
        StartMetering();
    return 1;
}
