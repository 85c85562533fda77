/*
 * Draws the song's tempo map as a stepped graph and lets tools edit it, in a window with child
 * panes for graph, ruler and value scale. Each window class has a small procedure that finds the
 * view through tempoGridViewOf and forwards messages to it. WM_CREATE makes the view object and
 * WM_DESTROY saves and deletes it, while TempoViewWindow names the open window for the factory.
 * Changes elsewhere in the program arrive as update hints, which OnHint turns into scrolling and
 * repainting.
 */
#include "src32/wnx/views/track/tempo/TempoGridView.h"

#include <algorithm>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/track/grid/GridTools.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "src32/wnx/views/track/tempo/TempoSteps.h"
#include "src32/wnx/views/track/tempo/TempoTools.h"
#include "src32/wnx/views/track/tempo/TempoViewRecord.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"

// Set once the panes exist and cleared in WM_DESTROY, so it is null while no view is open.
HWND TempoViewWindow = nullptr;

namespace {

const char kTempoGridViewClass[] = "TEMPO.1";
const char kGraphClass[] = "TEMPO.2";
const char kRulerClass[] = "TEMPO.3";
const char kScaleClass[] = "TEMPO.4";
const int kValuesElement = 4;
const UINT kTempoGridViewCommand = 306;

HINSTANCE tempoGridViewResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

// A missing string becomes an empty one, so callers can pass the result on without a null test.
const char* tempoGridViewResourceString(int id)
{
    const char* text = LoadStringPtr(tempoGridViewResourceModule(), id);
    return text ? text : "";
}

// Null when the window has no view or one of another type. Windows get messages before the view is
// made, so callers must test the result.
CTempoGridView* tempoGridViewOf(HWND window)
{
    return dynamic_cast<CTempoGridView*>(GridViewFromWindow(window));
}

// Without a song the answer is the highest tempo, which makes CenterOnValue put the graph at the
// top of its range.
int tempoGridViewTempoInForceAt(long tick)
{
    if (!CurrentSeq)
        return kHighestTempo;
    const CTempoMap& map = *CurrentSeq->GetTempoMap();
    return map.GetAt(map.IndexForTime(tick)).GetBPM();
}

struct ToolButton
{
    int id;
    int captionId;
    int tipId;
};
const ToolButton kToolButtons[] = {
    {GridToolSelect, IDS_GRID_BUTTON_SELECT, IDS_GRID_TIP_SELECT},
    {GridToolDraw, IDS_GRID_BUTTON_DRAW, IDS_GRID_TIP_DRAW},
    {GridToolLine, IDS_GRID_BUTTON_LINE, IDS_GRID_TIP_LINE},
    {GridToolErase, IDS_GRID_BUTTON_ERASE, IDS_GRID_TIP_ERASE},
};
// bitmapId is the id of a string, not of a bitmap. The string becomes the button's text, and
// without its mnemonic marks it is the name of the bitmap resource to draw.
struct ZoomButton
{
    int id;
    int bitmapId;
    int tipId;
};
const ZoomButton kZoomButtons[] = {
    {GridZoomOutVertical, IDS_GRID_SMALL_MAGNIFIER, IDS_GRID_ZOOM_OUT_VERTICAL},
    {GridZoomInVertical, IDS_GRID_BIG_MAGNIFIER, IDS_GRID_ZOOM_IN_VERTICAL},
    {GridZoomOutTime, IDS_GRID_SMALL_MAGNIFIER, IDS_GRID_ZOOM_OUT_TIME},
    {GridZoomInTime, IDS_GRID_BIG_MAGNIFIER, IDS_GRID_ZOOM_IN_TIME},
};

LRESULT tempoGridViewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTempoGridView* view = tempoGridViewOf(window);
    switch (message)
    {
    case WM_CREATE:
    {
        auto* made = new CTempoGridView(window);
        // The answer -1 makes the window's creation fail. The half-built view is deleted first,
        // and TempoViewWindow has not been set yet.
        if (!made->CreatePanes())
        {
            delete made;
            return -1;
        }
        TempoViewWindow = window;
        break;
    }
    case WM_DESTROY:
        if (view)
        {
            // A parent gets WM_DESTROY before its children do, so the tool buttons still exist and
            // SaveState can ask them which tool is current.
            view->SaveViewData();
            delete view;
        }
        if (TempoViewWindow == window)
            TempoViewWindow = nullptr;
        break;
    case WM_SIZE:
        if (view)
            view->LayoutPanes(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_QUERYENDSESSION: return 1;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        char caption[64] = "", name[64] = "";
        ::GetWindowTextA(item->hwndItem, caption, sizeof caption);
        // The owner-drawn zoom buttons carry their bitmap's name as window text, so the caption
        // without its mnemonic marks selects the picture.
        StripMnemonicPairs(caption, name, sizeof name);
        DrawBitmapButton(tempoGridViewResourceModule(), name, item);
        return TRUE;
    }
    case WM_KEYDOWN:
        if (view)
            view->OnKeyDown(static_cast<int>(wParam));
        return 0;
    case WM_COMMAND:
        if (view)
            view->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (view)
            view->OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VSCROLL:
        if (view)
            view->OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MDIACTIVATE:
        // lParam is the window being activated. The comparison therefore yields true on activation
        // and false when another child takes over.
        if (view)
            view->OnActivate(reinterpret_cast<HWND>(lParam) == window);
        break;
    case WM_UPDATEHINT:
        if (view)
            view->OnHint(static_cast<unsigned>(wParam), lParam);
        return 0;
    // The receiver gets a bare integer and reads it as a CAppView pointer, so the conversion to
    // that base is done before the type is lost.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(view ? static_cast<CAppView*>(view) : nullptr);
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

LRESULT graphMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTempoGridView* view = tempoGridViewOf(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // While the mouse is captured it can be left of or above the pane. The cast keeps such
    // positions negative: 0xFFFB becomes -5 instead of 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintGraph(window); return 0;
    case WM_CANCELMODE: view->OnGraphCancelMode(window); return 0;
    case WM_MOUSEMOVE: view->OnGraphMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONDOWN:
        view->OnGraphLButtonDown(window, x, y, keys);
        // Set just when the press led to a capture by this pane with the select tool current.
        // PaintGraph then takes the band from the tool's range instead of the application's
        // selection.
        view->m_bSelecting = ::GetCapture() == window && view->CurrentToolButton() == GridToolSelect;
        return 0;
    case WM_LBUTTONUP:
        view->OnGraphLButtonUp(window, x, y, keys);
        view->m_bSelecting = 0;
        return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT tempoGridViewRulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CTempoGridView* view = tempoGridViewOf(window))
        return view->RulerMessage(window, message, wParam, lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT scaleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTempoGridView* view = tempoGridViewOf(window);
    if (view && message == WM_PAINT)
    {
        view->PaintScale(window);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// The factory.

void CTempoGridViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x604AF580, 0x6980, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
}

CAppView* CTempoGridViewFactory::CreateOrActivate()
{
    if (TempoViewWindow && ::IsWindow(TempoViewWindow))
        return ActivateAppView(TempoViewWindow);
    const char* title = GetCommandMenuTitle(kTempoGridViewCommand);
    CAppView* made = CreateViewWindow(kTempoGridViewClass, title && *title ? title : "Tempo", 0, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
    // Centring needs the height of the graph pane, so it waits until the window and its panes
    // exist. A failed creation gives null here and skips it.
    if (auto* view = dynamic_cast<CTempoGridView*>(made))
        view->CenterOnValue(tempoGridViewTempoInForceAt(CurrentSeq ? CurrentSeq->GetNow() : 0));
    return made;
}

int CTempoGridViewFactory::IsOpen()
{
    return TempoViewWindow && ::IsWindow(TempoViewWindow) ? 1 : 0;
}

int CTempoGridViewFactory::RegisterClasses()
{
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    // The chain stops at the first class that fails and then returns 0. The graph class has
    // neither cursor nor background: the tools are given the cursors, and PaintGraph gets its
    // background from BeginPaintBackground.
    return RegisterViewClass(kTempoGridViewClass, GuardedWindowProc<tempoGridViewMessage>, 0, arrow, face,
                             ::LoadIconA(tempoGridViewResourceModule(), "TmpoView")) &&
           RegisterViewClass(kGraphClass, GuardedWindowProc<graphMessage>, 0, nullptr, nullptr, nullptr) &&
           RegisterViewClass(kRulerClass, GuardedWindowProc<tempoGridViewRulerMessage>, CS_HREDRAW, nullptr, face, nullptr) &&
           RegisterViewClass(kScaleClass, GuardedWindowProc<scaleMessage>, 0, arrow, face, nullptr);
}

// Sets the button size that grid views share. It starts from the scroll bar thickness and grows to
// fit the big magnifier: a bar 17 wide and a bitmap 20 wide give 20 + 3 = 23. If the bitmap does
// not load, the scroll bar's measures stand.
int CTempoGridViewFactory::Init()
{
    CGridView::s_cxButton = ::GetSystemMetrics(SM_CXVSCROLL);
    CGridView::s_cyButton = ::GetSystemMetrics(SM_CYHSCROLL);
    char name[64] = "";
    StripMnemonicPairs(tempoGridViewResourceString(IDS_GRID_BIG_MAGNIFIER), name, sizeof name);
    if (HBITMAP bitmap = ::LoadBitmapA(tempoGridViewResourceModule(), name))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        CGridView::s_cxButton = std::max<int>(info.bmWidth, CGridView::s_cxButton) + 3;
        CGridView::s_cyButton = std::max<int>(info.bmHeight, CGridView::s_cyButton) + 3;
        ::DeleteObject(bitmap);
    }
    return 1;
}

CTempoGridViewFactory& GetTempoGridViewFactory()
{
    static CTempoGridViewFactory factory;
    return factory;
}

// The view.

CTempoGridView::CTempoGridView(HWND window)
{
    Attach(window);
    // The graph opens with Now at its left edge.
    m_tickLeft = CurrentSeq ? CurrentSeq->GetNow() : 0;
    m_tickNow = m_tickLeft;
    m_nZoomTime = kTempoDefaultZoom;
    m_nValuePerPixel = kTempoDefaultValueStep;
    m_nTopValue = kHighestTempo;
    // Without a song, 480 ticks per quarter note serve as the time base.
    m_nPPQ = CurrentSeq ? CurrentSeq->GetPPQ() : 480;
    // CreatePanes checks the matching button. switchTool deletes this tool when it installs
    // another.
    m_pTool = new CGridToolSelect(::LoadCursor(nullptr, IDC_ARROW));
}

CTempoGridView::~CTempoGridView()
{
    Detach();
    m_toolTip.Destroy();
}

// The scroll bars and panes are required, and a failure here makes WM_CREATE fail. The size grip,
// buttons and tool tips are not: a button that cannot be made is left out along with its tip.
bool CTempoGridView::CreatePanes()
{
    if (!CreateVertScrollBar(GridVertScroll) || !CreateHorzScrollBar(GridHorzScroll) ||
        !CreateRulerPane(GridRulerPane, kRulerClass) || !CreateScalePane(GridScalePane, kScaleClass) ||
        !CreateGraphPane(GridGraphPane, kGraphClass))
        return false;
    m_toolTip.Create(m_hWnd, tempoGridViewResourceModule(), Settings.toolTips);
    const HINSTANCE module = tempoGridViewResourceModule();
    // The children start with no size; LayoutPanes is called on WM_SIZE, when the space is known.
    auto child = [&](const char* cls, const char* text, DWORD style, int id) {
        return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
    };
    child("SCROLLBAR", "", SBS_SIZEGRIP, GridSizeGrip);
    for (const ZoomButton& b : kZoomButtons)
        if (HWND button = child("BUTTON", tempoGridViewResourceString(b.bitmapId), BS_OWNERDRAW, b.id))
            m_toolTip.Add(button, tempoGridViewResourceString(b.tipId));
    // The checked state of these buttons is the record of the current tool, which
    // CurrentToolButton reads. Select is checked afterwards to agree with the tool made in the
    // constructor.
    for (const ToolButton& b : kToolButtons)
        if (HWND button = child("ChkBit", tempoGridViewResourceString(b.captionId), 0, b.id))
            m_toolTip.Add(button, tempoGridViewResourceString(b.tipId));
    ::SendDlgItemMessageA(m_hWnd, GridToolSelect, BM_SETCHECK, BST_CHECKED, 0);
    return true;
}

int CTempoGridView::GetMaxValue()
{
    return kHighestTempo;
}

// Walks the button ids from Select to Erase, which must therefore be consecutive, and answers -1
// when none is checked.
int CTempoGridView::CurrentToolButton() const
{
    for (int id = GridToolSelect; id <= GridToolErase; ++id)
        if (::SendDlgItemMessageA(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return id;
    return -1;
}

// An id that names no tool returns before anything changes. Otherwise the new tool is complete
// before the old one is deleted, so an exception while making it leaves the old tool in place.
void CTempoGridView::switchTool(int id)
{
    const HINSTANCE module = tempoGridViewResourceModule();
    CTool* tool = nullptr;
    switch (id)
    {
    case GridToolSelect: tool = new CGridToolSelect(::LoadCursor(nullptr, IDC_ARROW)); break;
    case GridToolDraw: tool = new CTempoToolFreeDraw(::LoadCursorA(module, "PENCIL")); break;
    case GridToolLine: tool = new CTempoToolLineDraw(::LoadCursor(nullptr, IDC_CROSS)); break;
    case GridToolErase: tool = new CTempoToolErase(::LoadCursorA(module, "ERASER")); break;
    default: return;
    }
    CTool::RefreshCursor();
    delete m_pTool;
    m_pTool = tool;
    // The buttons are set as a group, so exactly the chosen one ends up checked, even when the
    // change did not come from a click.
    for (int button = GridToolSelect; button <= GridToolErase; ++button)
        ::SendDlgItemMessageA(m_hWnd, button, BM_SETCHECK, button == id ? BST_CHECKED : BST_UNCHECKED, 0);
    if (m_hwndGraph)
        ::InvalidateRect(m_hwndGraph, nullptr, FALSE);
}

// Tool buttons react to double clicks too, so the second of two quick clicks is not lost. The
// focus then returns to the view's window, where WM_KEYDOWN is handled.
void CTempoGridView::OnCommand(int id, int notification)
{
    if (id >= GridZoomOutVertical && id <= GridZoomInTime)
        OnZoomButton(id, notification);
    else if (id >= GridToolSelect && id <= GridToolErase &&
             (notification == BN_CLICKED || notification == BN_DOUBLECLICKED))
        switchTool(id);
    ::SetFocus(m_hWnd);
}

// Scrolls so that value lies in the middle of the graph. With 30 per pixel and a height of 200,
// 6000 is visible; for 12010 the top becomes 15010, rounded down to 15000.
void CTempoGridView::CenterOnValue(int value)
{
    RECT graph = {};
    if (m_hwndGraph)
        ::GetClientRect(m_hwndGraph, &graph);
    const int u = m_nValuePerPixel;
    const int visible = u * graph.bottom;
    if (visible < kHighestTempo)
    {
        int top = value + visible / 2;
        // The top is kept a multiple of the value step, so that pixel rows fall on the same values
        // after each centring.
        top -= top % u;
        if (top > kHighestTempo)
            top = kHighestTempo;
        if (top < 1)
            top = 0;
        m_nTopValue = top;
    }
    else
    {
        // The whole range fits, so the top belongs at the highest tempo. If it is there already,
        // nothing moves and the repaint is skipped.
        if (m_nTopValue == kHighestTempo)
            return;
        m_nTopValue = kHighestTempo;
    }
    // The scroll bar is updated once m_nTopValue has its new value, and the panes are repainted
    // after that.
    UpdateVertScrollBar();
    for (HWND pane : {m_hwndScale, m_hwndGraph, m_hwndRuler})
        if (pane)
            ::InvalidateRect(pane, nullptr, TRUE);
}

void CTempoGridView::OnHint(unsigned code, LPARAM value)
{
    auto invalidate = [this] {
        for (HWND pane : {m_hwndScale, m_hwndGraph, m_hwndRuler})
            if (pane)
                ::InvalidateRect(pane, nullptr, TRUE);
    };
    switch (code)
    {
    case HINT_MARKERS:
    case HINT_METER:
    case HINT_SELECTION:
    case HINT_COLORS: invalidate(); break;
    // The hint's value is the tick of the edit, and the tempo there is brought to the middle.
    // CenterOnValue can return without repainting, so the panes are invalidated here as well.
    case HINT_TEMPO:
        CenterOnValue(tempoGridViewTempoInForceAt(static_cast<long>(value)));
        invalidate();
        break;
    case HINT_NOW: OnNowChanged(static_cast<long>(value)); break;
    case HINT_TIMEBASE:
    {
        // Old and new ticks per quarter note; a hint naming 0 for either
        // cannot rescale anything and is ignored.
        const int oldPpq = LOWORD(value);
        const int newPpq = HIWORD(value);
        if (oldPpq == 0 || newPpq == 0)
            break;
        // Keeps the same musical position at the left edge: going from 480 to 960 ticks turns 1920
        // into 3840.
        m_tickLeft = MulDiv32(m_tickLeft, newPpq, oldPpq);
        m_nPPQ = newPpq;
        invalidate();
        break;
    }
    case HINT_SONG_NEW:
        CenterOnValue(tempoGridViewTempoInForceAt(CurrentSeq ? CurrentSeq->GetNow() : 0));
        invalidate();
        break;
    default: break;
    }
}

void CTempoGridView::PaintGraph(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    const int W = client.right;
    const long right = XToTick(W);
    const int u = m_nValuePerPixel;
    // m_nTopValue / u is the pixel row of value 0, and nothing is drawn below it. With a top of
    // 24000 and 100 per pixel that is row 240, so painting stops at 241.
    const int bottom = std::min<int>(ps.rcPaint.bottom, m_nTopValue / u + 1);
    if (ps.rcPaint.top < bottom && CurrentSeq)
    {
        DrawGrid(dc, ps.rcPaint, 20, right);
        DrawMarkerLines(dc, ps.rcPaint, right);

        const CTempoMap& map = *CurrentSeq->GetTempoMap();
        HPEN valuesPen = ::CreatePen(PS_SOLID, 2, GetElementColor(kValuesElement));
        HGDIOBJ oldPen = ::SelectObject(dc, valuesPen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        // Marks a change with a black square of 3 by 3 pixels; Rectangle leaves out the right and
        // bottom edges, hence the + 2. The values pen is put back so that the lines after it keep
        // their colour.
        auto handle = [&](int hx, int hy) {
            HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            ::Rectangle(dc, hx - 1, hy - 1, hx + 2, hy + 2);
            ::SelectObject(dc, pen);
        };
        // Drawing starts with the change in force at the left edge, so the line begins at x 0 even
        // when that change lies further left. It gets a handle just when it is not before the
        // edge.
        int i = map.IndexForTime(m_tickLeft);
        int x = 0;
        int y = ValueToY(map.GetAt(i).GetBPM());
        ::MoveToEx(dc, 0, y, nullptr);
        if (map.GetAt(i).GetTime() >= m_tickLeft)
            handle(x, y);
        const int count = map.GetLength();
        // Each pass draws the vertical step to the current tempo and then the level run to the
        // next change; the new height is drawn by the pass after it. Starting at change 0 of 2,
        // the first pass runs to change 1, and the second finds no further change, runs to the
        // right edge and ends the loop.
        while (i < count)
        {
            ++i;
            int nx, ny;
            bool beyond = false;
            if (i < count)
            {
                const CTempo change = map.GetAt(i);
                ny = ValueToY(change.GetBPM());
                nx = TickToX(change.GetTime());
                // As an unsigned number a negative x is huge, so one comparison catches both
                // sides. A change outside the pane gets no handle, and the line runs to the right
                // edge.
                if (static_cast<unsigned>(nx) < static_cast<unsigned>(W))
                    handle(nx, ny);
                else
                    nx = W;
                // The changes are in order of time, so none after this one can be visible.
                beyond = change.GetTime() > right;
            }
            else
            {
                nx = W;
                ny = y;
            }
            ::LineTo(dc, x, y);
            ::LineTo(dc, nx, y);
            if (beyond)
                break;
            x = nx;
            y = ny;
        }
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(valuesPen);

        long from = 0, thru = 0;
        auto* select = dynamic_cast<CGridToolSelect*>(m_pTool);
        // During a drag the band follows the range held by the select tool; otherwise it shows the
        // application's selection.
        if (m_bSelecting && select)
        {
            from = select->m_tickFrom;
            thru = select->m_tickThru;
        }
        else if (CTrkEvtSelection* selection = GetAppSelection())
        {
            from = selection->GetFrom();
            thru = selection->GetThru();
        }
        // The range is cut to the visible ticks before it is turned into pixels. Inverting works
        // on what is already there, so it has to follow the grid and the graph.
        if (m_tickLeft <= thru && from < right)
        {
            RECT band = {TickToX(std::max(from, m_tickLeft)), ps.rcPaint.top, TickToX(std::min(thru, right)), bottom};
            ::InvertRect(dc, &band);
        }
        // The Now line comes last and lies on top of the band; at the right edge itself it is not
        // drawn.
        if (m_tickLeft <= m_tickNow && m_tickNow < right)
            DrawNowLine(window, dc, m_tickNow);
    }
    ::EndPaint(window, &ps);
}

int CTempoGridView::SaveState(CFile* file)
{
    // The record is written raw, so its layout is the saved format. Starting from zeros keeps
    // stray memory out of the file.
    TempoViewRecord record = {};
    record.placement.length = sizeof record.placement;
    ::GetWindowPlacement(m_hWnd, &record.placement);
    record.zoomTime = m_nZoomTime;
    record.valuePerPixel = m_nValuePerPixel;
    record.reserved = 0;
    record.toolId = CurrentToolButton();
    return file->Write(&record, sizeof record) == static_cast<long>(sizeof record);
}

int CTempoGridView::LoadState(CFile* file, const GUID*, long length, int)
{
    TempoViewRecord record = {};
    // A record of another size is refused before reading, and the view keeps its present zoom,
    // placement and tool.
    if (length != static_cast<long>(sizeof record) ||
        file->Read(&record, sizeof record) != static_cast<long>(sizeof record))
        return 0;
    // This comes before the fields are used, because CenterOnValue and PaintGraph divide by
    // valuePerPixel and a 0 from the file would stop them.
    SanitizeTempoViewRecord(record);
    m_nZoomTime = record.zoomTime;
    m_nValuePerPixel = record.valuePerPixel;
    // The zoom is set first, so that any sizing or painting caused by the new placement already
    // works with it.
    RestorePlacement(&record.placement);
    // Only a tool button may be pressed by a record: other ids would zoom.
    if (record.toolId >= GridToolSelect && record.toolId <= GridToolErase && ::GetDlgItem(m_hWnd, record.toolId))
        OnCommand(record.toolId, BN_CLICKED);
    return 1;
}
