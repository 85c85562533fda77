// The clips pane "TV.4", for now without clips: its header strip and row
// rules in line with the track list, the time geometry that follows the
// song (Now, a new song, a new timebase) and its context menu.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"

namespace {

void PaintClips(CTrackView* view, HWND pane)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(pane, &ps);
    RECT client = {};
    ::GetClientRect(pane, &client);
    RECT header = {0, 0, client.right, view->m_yRows};
    ::FillRect(dc, &header, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = {0, view->m_yRows - 1, client.right, view->m_yRows};
    ::FillRect(dc, &edge, ::GetSysColorBrush(COLOR_BTNSHADOW));
    HBRUSH rules = ::CreateSolidBrush(GetElementColor(2));
    const int R = std::max(1, view->RowHeight());
    for (int y = view->m_yRows + R; y < client.bottom; y += R)
    {
        RECT line = {0, y, client.right, y + 1};
        ::FillRect(dc, &line, rules);
    }
    ::DeleteObject(rules);
    ::EndPaint(pane, &ps);
}

void OnClipsHint(CTrackView* view, HWND pane, unsigned code, LPARAM value)
{
    switch (code)
    {
    case HINT_NOW:
        view->m_tNow = static_cast<long>(value);
        return;
    case HINT_SONG_NEW:
        if (CurrentSeq)
        {
            view->m_snap.RescaleGrid(view->m_nPPQ, CurrentSeq->GetPPQ());
            view->m_nPPQ = CurrentSeq->GetPPQ();
            view->m_tLeft = view->m_tNow = CurrentSeq->GetNow();
        }
        view->m_setClipTracks.RemoveAll();
        view->UpdateTimeScrollBar();
        break;
    case HINT_TIMEBASE:
    {
        const int oldPPQ = static_cast<int>(value & 0xFFFF);
        const int newPPQ = static_cast<int>((value >> 16) & 0xFFFF);
        if (oldPPQ > 0 && newPPQ > 0)
        {
            view->m_snap.RescaleGrid(oldPPQ, newPPQ);
            view->m_tLeft = static_cast<long>(static_cast<long long>(view->m_tLeft) * newPPQ / oldPPQ);
            view->m_nPPQ = newPPQ;
        }
        break;
    }
    case HINT_SELECTION: return;
    default: break;
    }
    ::InvalidateRect(pane, nullptr, TRUE);
}

} // namespace

LRESULT CTrackView::OnClipsMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: PaintClips(this, pane); return 0;
    case WM_RBUTTONDOWN:
    {
        if (::GetCapture())
            return 0;
        POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(pane, &screen);
        ShowContextMenu("MeasureRButton", screen);
        return 0;
    }
    case WM_UPDATEHINT: OnClipsHint(this, pane, static_cast<unsigned>(wParam), lParam); return 0;
    default: break;
    }
    return ::DefWindowProcA(pane, message, wParam, lParam);
}

LRESULT TrackClipsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackView* view = CTrackView::FromPaneHandle(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    return view->OnClipsMessage(window, message, wParam, lParam);
}
