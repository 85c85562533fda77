/*
 * Shows a view's pages on screen as a full-frame mode with two windows: a frame with buttons and
 * scroll bars, and the page inside it. PrintPreview resets the shared state g, makes an
 * information context for the printer, brackets the mode with PrintBegin and PrintEnd, and stays
 * in RunFullFrame until Leave asks for the end. The callback draws in printer pixels, which
 * SetMapping scales to the page window. Scrolling, zooming and page turning change g and
 * invalidate the page, and PaintPage then draws it. Pagination waits for the first paint.
 */
#include "src32/wnx/shell/print/PrintPreview.h"

#include <commdlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/print/PreviewLayout.h"
#include "src32/wnx/shell/print/PrintIds.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintSetup.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

const char kPreviewClass[] = "PRINT.1";
const char kPreviewPageClass[] = "PRINT.2";

namespace {

// MnemonicCommand walks the ids from IdClose to IdPrint, so the buttons must stay consecutive and
// the page window's id outside that run.
enum
{
    IdPage = 1,
    IdClose = 2,
    IdZoom = 3,
    IdConfigure = 4,
    IdPrint = 5
};

// State of the one preview that can be open, replaced by a fresh value at each start.
struct Preview
{
    PrintCallback callback = nullptr;
    PrintInfo info = {};
    // Owned here: MakePreviewContext deletes the old one before making another, and PrintPreview
    // deletes the last.
    HDC ic = nullptr;
    int page = 1;
    // -1 means not yet paginated, which PaintPage takes as its cue; Paginate leaves at least 1.
    int count = -1;
    bool magnified = false;
    // The page point shown at the window's top left, in printer pixels.
    int originX = 0, originY = 0;
    PreviewLayout layout = {};
    // Set while PrintJob uses the callback and pumps messages, so that a repaint in between does
    // not draw through it.
    bool printing = false;
    HWND window = nullptr;
    HWND pageWindow = nullptr;
};
Preview g;

void Status(UINT format, int a, int b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, LoadProgramString(format).c_str(), a, b);
    ShowStatusLine(text);
}

// Lets the callback use printer pixels on a screen context. A page 4000 pixels wide with a
// zoomWidth of 500 shows 8 printer pixels per screen pixel when fitted and 4 when magnified.
void SetMapping(HDC dc)
{
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, g.info.pageWidth, g.info.pageHeight, nullptr);
    if (g.magnified)
        ::SetViewportExtEx(dc, 2 * g.layout.zoomWidth, 2 * g.layout.zoomHeight, nullptr);
    else
    {
        RECT client = {};
        ::GetClientRect(g.pageWindow, &client);
        ::SetViewportExtEx(dc, std::max<int>(1, client.right), std::max<int>(1, client.bottom), nullptr);
    }
    ::SetWindowOrgEx(dc, g.originX, g.originY, nullptr);
}

void PrintPreviewLayOut()
{
    // After WM_DESTROY there is nothing to lay out.
    if (!g.window)
        return;
    RECT client = {};
    ::GetClientRect(g.window, &client);
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    PreviewMetrics m = {client.right,
                        client.bottom,
                        ::GetSystemMetrics(SM_CYHSCROLL),
                        cw,
                        ch,
                        ::GetSystemMetrics(SM_CXBORDER),
                        ::GetSystemMetrics(SM_CYBORDER),
                        g.info.pageWidth,
                        g.info.pageHeight,
                        g.info.pixelsPerInchX,
                        g.info.pixelsPerInchY,
                        g.magnified};
    g.layout = LayOutPreview(m);
    const RECT& r = g.layout.pageWindow;
    ::MoveWindow(g.pageWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Windows hides a scroll bar whose limits are equal, so a single page still gets the range 1 to 2;
// GoToPage refuses the extra position. The range is set without redrawing because the position
// call redraws.
void ShowPageStatus()
{
    ::SetScrollRange(g.window, SB_VERT, 1, std::max(g.count, 2), FALSE);
    ::SetScrollPos(g.window, SB_VERT, g.page, TRUE);
    Status(IDS_PREVIEW_PAGE_OF, g.page, g.count);
}

// A page context that draws nothing, for laying out.
HDC ClippedPageContext()
{
    // The caller must release the context to g.pageWindow. The mapping is still set, since the
    // callback may measure in page units even though the empty clip region hides its output.
    HDC dc = ::GetDC(g.pageWindow);
    SetMapping(dc);
    // SelectClipRgn works on a copy, so the region can be deleted right away.
    HRGN nothing = ::CreateRectRgn(0, 0, 0, 0);
    ::SelectClipRgn(dc, nothing);
    ::DeleteObject(nothing);
    return dc;
}

void Leave()
{
    RunFullFrame(nullptr);
    // The mode's loop looks at the request after its next message.
    if (FrameWindow)
        ::PostMessageA(FrameWindow, WM_NULL, 0, 0);
}

void GoToPage(int page)
{
    if (page < 1 || page > g.count || page == g.page)
    {
        ::MessageBeep(0);
        return;
    }
    HDC dc = ClippedPageContext();
    // The target page is laid out before it becomes current and is drawn, the same order in which
    // PrintJob calls the callback.
    g.callback(PrintPrepare, page, dc, &g.info);
    ::ReleaseDC(g.pageWindow, dc);
    g.page = page;
    ::InvalidateRect(g.pageWindow, nullptr, TRUE);
    ShowPageStatus();
}

// Moves one coordinate within its limits. When clamping leaves it where it was, the beep tells the
// user that the edge is reached and no repaint is made.
void MoveOrigin(int* origin, int by, int low, int high)
{
    const int moved = std::min(high, std::max(low, *origin + by));
    if (moved == *origin)
    {
        ::MessageBeep(0);
        return;
    }
    *origin = moved;
    ::InvalidateRect(g.pageWindow, nullptr, TRUE);
}

// The same bar and keys serve two purposes: moving over a magnified page, or turning pages when
// the page is fitted. The thumb position counts only in the second.
void VerticalScroll(int code, int thumb)
{
    if (g.magnified)
    {
        // A quarter of the view per step keeps three quarters of the old picture visible.
        const int step = g.layout.viewHeight / 4;
        switch (code)
        {
        case SB_LINEUP:
        case SB_PAGEUP: MoveOrigin(&g.originY, -step, g.layout.minY, g.layout.maxY); break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN: MoveOrigin(&g.originY, step, g.layout.minY, g.layout.maxY); break;
        // The distance is chosen to land exactly on the limit: from origin 300 with minY at -37 it
        // is -337.
        case SB_TOP: MoveOrigin(&g.originY, g.layout.minY - g.originY, g.layout.minY, g.layout.maxY); break;
        case SB_BOTTOM: MoveOrigin(&g.originY, g.layout.maxY - g.originY, g.layout.minY, g.layout.maxY); break;
        default: break;
        }
        return;
    }
    switch (code)
    {
    case SB_LINEUP:
    case SB_PAGEUP: GoToPage(g.page - 1); break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: GoToPage(g.page + 1); break;
    // Clamped because the bar of a one-page document reaches to 2; that position becomes page 1.
    case SB_THUMBPOSITION: GoToPage(std::min(g.count, std::max(1, thumb))); break;
    case SB_TOP: GoToPage(1); break;
    case SB_BOTTOM: GoToPage(g.count); break;
    default: break;
    }
}

void HorizontalScroll(int code)
{
    if (!g.magnified)
        return;
    const int step = g.layout.viewWidth / 4;
    switch (code)
    {
    case SB_LINELEFT:
    case SB_PAGELEFT: MoveOrigin(&g.originX, -step, g.layout.minX, g.layout.maxX); break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: MoveOrigin(&g.originX, step, g.layout.minX, g.layout.maxX); break;
    case SB_LEFT: MoveOrigin(&g.originX, g.layout.minX - g.originX, g.layout.minX, g.layout.maxX); break;
    case SB_RIGHT: MoveOrigin(&g.originX, g.layout.maxX - g.originX, g.layout.minX, g.layout.maxX); break;
    default: break;
    }
}

// Entering magnification keeps the origin that Click or MnemonicCommand has just set. Leaving it
// clears the origin, since SetMapping applies it to the fitted page too and would shift it.
void Zoom()
{
    g.magnified = !g.magnified;
    if (!g.magnified)
        g.originX = g.originY = 0;
    ::ShowScrollBar(g.window, SB_HORZ, g.magnified);
    ::SetScrollRange(g.window, SB_HORZ, 1, g.magnified ? 100 : 1, FALSE);
    ::SetScrollPos(g.window, SB_HORZ, 1, TRUE);
    // Comes after the horizontal bar is shown or hidden, because that changes the client height
    // the layout reads.
    PrintPreviewLayOut();
    ::InvalidateRect(g.pageWindow, nullptr, TRUE);
}

void Configure()
{
    HDC dc = ::GetDC(g.pageWindow);
    SetMapping(dc);
    const int changed = g.callback(PrintOptions, 0, dc, &g.info);
    ::ReleaseDC(g.pageWindow, dc);
    if (changed)
    {
        // Changed options invalidate the view's layout, so its document is closed and begun again
        // before the pages are recounted.
        g.callback(PrintEnd, 0, nullptr, &g.info);
        g.callback(PrintBegin, 0, g.ic, &g.info);
        Paginate();
    }
    ::InvalidateRect(g.pageWindow, nullptr, TRUE);
}

void PrintFromPreview()
{
    // PrintJob sends its own PrintBegin and PrintEnd to the same callback, so the preview's pair
    // is closed first and opened again afterwards.
    g.callback(PrintEnd, 0, nullptr, &g.info);
    g.printing = true;
    // True means that a setup dialog was confirmed, so printer and page size may differ. Otherwise
    // g.info still holds and a new PrintBegin is enough.
    if (PrintJob(g.callback, g.page))
    {
        // A new printer or paper: lay out again for it.
        if (!MakePreviewContext() || !g.callback(PrintBegin, 0, g.ic, &g.info))
            Leave();
        else
        {
            PrintPreviewLayOut();
            Paginate();
        }
    }
    else if (!g.callback(PrintBegin, 0, g.ic, &g.info))
        Leave();
    g.printing = false;
    ::InvalidateRect(g.pageWindow, nullptr, TRUE);
}

void Command(int id)
{
    switch (id)
    {
    case IdClose: Leave(); break;
    case IdZoom: Zoom(); break;
    case IdConfigure: Configure(); break;
    case IdPrint: PrintFromPreview(); break;
    default: break;
    }
    // A clicked button has taken the focus; the preview window needs it back to receive the keys.
    // Leaving may already have destroyed the window.
    if (g.window)
        ::SetFocus(g.window);
}

// A button whose text marks key with '&'.
bool MnemonicCommand(WPARAM key)
{
    // Both sides are lowered, so "Co&nfigure..." answers to N in either case. "Close" has no
    // marked letter and is passed over.
    const int lower = std::tolower(static_cast<unsigned char>(key));
    for (int id = IdClose; id <= IdPrint; ++id)
    {
        HWND button = ::GetDlgItem(g.window, id);
        char text[64] = "";
        ::GetWindowTextA(button, text, sizeof text);
        const char* amp = std::strchr(text, '&');
        if (!amp || std::tolower(static_cast<unsigned char>(amp[1])) != lower)
            continue;
        if (!::IsWindowEnabled(button))
        {
            ::MessageBeep(0);
            // A disabled button still uses up its key, so KeyDown does not see it.
            return true;
        }
        // Zoom by key shows the page's top left corner.
        if (id == IdZoom && !g.magnified)
        {
            // Set before the posted command arrives, because Zoom keeps the origin when it
            // switches magnification on.
            g.originX = g.layout.minX;
            g.originY = g.layout.minY;
        }
        ::PostMessageA(g.window, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return true;
    }
    return false;
}

// Turns keys into the scroll codes of the two bars, so the keyboard follows the same limits and
// beeps. Escape ends the mode.
void KeyDown(WPARAM key)
{
    switch (key)
    {
    case VK_ESCAPE: Leave(); break;
    case VK_PRIOR:
    case VK_UP: VerticalScroll(SB_PAGEUP, 0); break;
    case VK_NEXT:
    case VK_DOWN: VerticalScroll(SB_PAGEDOWN, 0); break;
    case VK_HOME: VerticalScroll(SB_TOP, 0); break;
    case VK_END: VerticalScroll(SB_BOTTOM, 0); break;
    case VK_LEFT: HorizontalScroll(SB_PAGELEFT); break;
    case VK_RIGHT: HorizontalScroll(SB_PAGERIGHT); break;
    case VK_F1: ::PostMessageA(FrameWindow, WM_COMMAND, 452, 0); break;
    default: break;
    }
}

void CreateChildren(HWND window)
{
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    // Positions are in character widths: each button is 12 wide and the next starts 13 further on,
    // leaving a gap of one.
    const struct
    {
        int id, x;
        const char* text;
    } buttons[] = {{IdPrint, 0, "&Print..."}, {IdZoom, 13, "&Zoom"}, {IdConfigure, 26, "Co&nfigure..."},
                   {IdClose, 39, "Close"}};
    for (const auto& b : buttons)
    {
        HWND button = ::CreateWindowA("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.x * cw, 0, 12 * cw,
                                      3 * ch / 2, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)),
                                      g_hInstance, nullptr);
        ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), 0);
    }
    ::EnableWindow(::GetDlgItem(window, IdConfigure), g.callback(PrintHasOptions, 0, g.ic, &g.info) != 0);
    // The size is provisional; PrintPreviewLayOut moves the window into place right after the
    // children exist.
    g.pageWindow = ::CreateWindowA(kPreviewPageClass, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10,
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdPage)), g_hInstance,
                                   nullptr);
    ::ShowScrollBar(window, SB_VERT, TRUE);
    ::ShowScrollBar(window, SB_HORZ, FALSE);
}

void PaintPreview(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    const int ch = ShellLineHeight();
    RECT client = {};
    ::GetClientRect(window, &client);
    // Two one-pixel lines under the buttons: with a line height of 16 the buttons fill rows 0 to
    // 23, black is row 24 and the shadow row 25.
    const int y = 3 * ch / 2 + 1;
    RECT shadow = {0, y, client.right, y + 1}, black = {0, y - 1, client.right, y};
    ::FillRect(dc, &shadow, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::FillRect(dc, &black, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::EndPaint(window, &paint);
}

void PaintPage(HWND window)
{
    // Counting at the first paint, not at creation, because Paginate needs the page window. It
    // runs before BeginPaint, as it takes a context of its own.
    if (g.count == -1)
        Paginate();
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    if (!g.printing && g.callback)
    {
        SetMapping(dc);
        const int pw = g.info.pageWidth, ph = g.info.pageHeight;
        if (g.magnified)
        {
            HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
            const int big = 4 * std::max(pw, ph);
            // Four overlapping strips grey everything right of, below, left of and above the page,
            // as the magnified view can show some of its surroundings. They are in page units and
            // reach far past the window.
            RECT outside[4] = {{pw, -big, big, big}, {-big, ph, big, big}, {-big, -big, 0, big}, {-big, -big, big, 0}};
            for (const RECT& r : outside)
                ::FillRect(dc, &r, face);
            ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, 0, 0, pw, ph);
            ::IntersectClipRect(dc, 0, 0, pw, ph);
        }
        HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        g.callback(PrintDraw, g.page, dc, &g.info);
        ::SetCursor(old);
    }
    ::EndPaint(window, &paint);
    if (!g.printing)
        ShowPageStatus();
}

// Turns a click on the page into a zoom around that point. The spot is converted to page
// coordinates under the old mapping and back to the screen under the new one.
void Click(int x, int y)
{
    HDC dc = ::GetDC(g.pageWindow);
    SetMapping(dc);
    POINT spot = {x, y};
    ::DPtoLP(dc, &spot, 1);
    ::ReleaseDC(g.pageWindow, dc);
    if (!g.magnified)
    {
        // Centres the view on the spot, within the scroll limits: a spot at 1000 with a viewWidth
        // of 800 asks for origin 600.
        g.originX = std::min(g.layout.maxX, std::max(g.layout.minX, static_cast<int>(spot.x) - g.layout.viewWidth / 2));
        g.originY =
            std::min(g.layout.maxY, std::max(g.layout.minY, static_cast<int>(spot.y) - g.layout.viewHeight / 2));
    }
    ::SendMessageA(g.window, WM_COMMAND, IdZoom, 0);
    // The clicked spot stays under the pointer.
    dc = ::GetDC(g.pageWindow);
    // The zoom was sent, not posted, so g already holds the new origin and scale here.
    SetMapping(dc);
    ::LPtoDP(dc, &spot, 1);
    ::ReleaseDC(g.pageWindow, dc);
    ::ClientToScreen(g.pageWindow, &spot);
    ::SetCursorPos(spot.x, spot.y);
}

LRESULT HandlePreview(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // Stored first because PrintPreviewLayOut does nothing while g.window is null.
        g.window = window;
        CreateChildren(window);
        PrintPreviewLayOut();
        return 0;
    case WM_SIZE:
        PrintPreviewLayOut();
        return 0;
    case WM_PAINT:
        PaintPreview(window);
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        VerticalScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        HorizontalScroll(LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        // Function keys skip the button letters. Other keys are tried as a letter first and reach
        // KeyDown only when no button claims them.
        if (wParam >= VK_F1 && wParam <= VK_F24)
            KeyDown(wParam);
        else if (!MnemonicCommand(::MapVirtualKeyA(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR)))
            KeyDown(wParam);
        return 0;
    case WM_DESTROY:
        // The null handles turn later calls for layout, pagination and state into early returns.
        g.window = nullptr;
        g.pageWindow = nullptr;
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT HandlePage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        PaintPage(window);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts restore the sign of the coordinates, which LOWORD and HIWORD drop.
        Click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

// Tells whether the remembered printer is still among the installed ones. Without names, or if
// they cannot be locked, it answers true, so the preview is not closed on a mere doubt.
bool PrinterListed()
{
    PrinterSettings& printer = RememberedPrinter();
    if (!printer.devNames)
        return true;
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(printer.devNames));
    if (!names)
        return true;
    const std::string device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
    ::GlobalUnlock(printer.devNames);
    char listed[81] = "";
    ::GetProfileStringA("devices", device.c_str(), "", listed, sizeof listed);
    // An installed printer's entry has the form driver,port, so a comma tells it from the empty
    // default.
    return std::strchr(listed, ',') != nullptr;
}

} // namespace

// Tries the remembered printer, then the default one, then the setup dialog. On success g.ic and
// g.info describe the same printer; on failure g.ic is null.
bool MakePreviewContext()
{
    if (g.ic)
        ::DeleteDC(g.ic);
    g.ic = nullptr;
    ValidatePrinterSettings();
    PrinterSettings& printer = RememberedPrinter();
    if (!printer.devNames)
    {
        PRINTDLGA dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = FrameWindow;
        // Fetches the default printer without showing a dialog. This flag requires both handles to
        // be null on entry, which the zeroed structure provides.
        dialog.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
        if (::PrintDlgA(&dialog))
        {
            // The default printer thereby becomes the remembered one, and its handles pass to
            // those settings.
            printer.devMode = dialog.hDevMode;
            printer.devNames = dialog.hDevNames;
            g.ic = dialog.hDC;
        }
        else
            PrintSetup(FrameWindow);
    }
    // Reached with names remembered earlier or just chosen in PrintSetup, when no context came
    // with them.
    if (!g.ic && printer.devNames)
    {
        const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(printer.devNames));
        const char* base = reinterpret_cast<const char*>(names);
        auto* mode = static_cast<DEVMODEA*>(printer.devMode ? ::GlobalLock(printer.devMode) : nullptr);
        g.ic = ::CreateICA(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
        if (mode)
            ::GlobalUnlock(printer.devMode);
        ::GlobalUnlock(printer.devNames);
    }
    if (!g.ic)
        return false;
    FillPrintInfo(g.ic, &g.info);
    return true;
}

// Finds the page count without drawing. If the callback cannot tell, pages are prepared until one
// is refused: with 4 refused the count is 3.
void Paginate()
{
    if (!g.callback || !g.pageWindow)
        return;
    HDC dc = ClippedPageContext();
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    int count = g.callback(PrintPageCount, 0, dc, &g.info);
    if (count == 0)
    {
        // A bound, so a callback that never refuses cannot hang the preview.
        for (int page = 1; page <= 9999 && g.callback(PrintPrepare, page, dc, &g.info); ++page)
        {
            Status(IDS_PRINT_PAGINATING, page);
            count = page;
        }
    }
    ::SetCursor(old);
    ::ReleaseDC(g.pageWindow, dc);
    // At least 1, so that an empty document does not look unpaginated. The current page is then
    // pulled back if the document shrank: page 7 of a new total of 4 becomes 4.
    g.count = std::max(1, count);
    g.page = std::min(g.page, g.count);
}

void PrintPreview(PrintCallback callback)
{
    if (!callback)
        return;
    // Clears the previous session's page, zoom and count before anything reads them.
    g = Preview();
    g.callback = callback;
    if (!MakePreviewContext())
        return;
    if (callback(PrintBegin, 0, g.ic, &g.info))
    {
        // Returns once Leave has ended the mode, so the document is closed after the last paint.
        RunFullFrame(kPreviewClass);
        callback(PrintEnd, 0, nullptr, &g.info);
    }
    ::DeleteDC(g.ic);
    g.ic = nullptr;
    // With no callback, Paginate and PaintPage no longer call into the view.
    g.callback = nullptr;
    ShowStatusLine(nullptr);
}

// Can be called repeatedly: a class already registered is left alone. Returns 0 as soon as a
// registration fails, otherwise 1.
int RegisterPreviewClasses()
{
    const HINSTANCE instance = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(instance, kPreviewClass, &wc))
    {
        // A change of size repaints the whole window, since its lines span the full width.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = GuardedWindowProc<HandlePreview>;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kPreviewClass;
        if (!::RegisterClassA(&wc))
            return 0;
    }
    if (!::GetClassInfoA(instance, kPreviewPageClass, &wc))
    {
        // Cleared so that the redraw styles and other fields of the first class do not carry over.
        wc = {};
        wc.lpfnWndProc = GuardedWindowProc<HandlePage>;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorA(instance, "MAGNIFY");
        if (!wc.hCursor)
            wc.hCursor = ::LoadCursor(nullptr, IDC_CROSS);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kPreviewPageClass;
        if (!::RegisterClassA(&wc))
            return 0;
    }
    return 1;
}

void PreviewPrinterListChanged()
{
    // A change in the list matters only when it removes the printer this preview was made for.
    if (g.window && !PrinterListed())
        Leave();
}

bool GetPreviewState(PreviewState* state)
{
    // Without an open preview the caller's structure is left untouched.
    if (!g.window)
        return false;
    *state = {g.page,          g.count,         g.magnified,     g.originX,      g.originY,
              g.layout.minX,   g.layout.maxX,   g.layout.minY,   g.layout.maxY};
    return true;
}
