// The waveforms of audio events inside the clips pane's clips: one bar per
// pixel column from the smallest to the largest sample, taken from the
// view's picture cache, or a checker placeholder while the audio engine is
// still computing the picture (or while the transport runs and pictures
// are not computed then); such rows wait in the pending set for a redraw.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"

namespace {

// The cache's view of an audio event.
class AudEventWaveSource : public IClipWaveSource
{
public:
    explicit AudEventWaveSource(CAudEvent* ev) : m_ev(ev) {}
    const void* Body() const override { return m_ev->GetImp(); }
    long Duration() const override { return m_ev->GetDuration(); }
    long Sharers() const override { return m_ev->GetRefCount(); }
    int Picture(long from, long end, int16_t* pairs, long count, void** pending) const override
    {
        CFileRef* waiting = nullptr;
        const int ok = m_ev->GetWavePicture(from, end, reinterpret_cast<uint32_t*>(pairs), count, &waiting);
        *pending = waiting;
        return ok;
    }

private:
    CAudEvent* m_ev;
};

} // namespace

bool CTrackView::TransportBusy() const
{
    return g_bPlaying || g_bRecording;
}

bool CTrackView::PictureReady(void* handle)
{
    return CAudEvent::IsPictureReady(static_cast<CFileRef*>(handle)) != 0;
}

void CTrackView::DrawWavePicture(HDC dc, const RECT* rc, long startSample, CAudEvent* ev, int cxWhole,
                                 long firstSample, long endSample)
{
    if (cxWhole < 0 || !ev)
        return;
    const int cx = rc->right - rc->left;
    if (endSample - firstSample < cx || cx <= 0)
        return;
    const int hh = rc->bottom - rc->top;
    const ClipsGeometry g = Geometry();
    const int n = g.TrackAtY((rc->top + rc->bottom) / 2);
    if (m_bDrawPlayingAudio || !TransportBusy())
    {
        void* pending = nullptr;
        const int16_t* p = m_pictures.GetPicture(AudEventWaveSource(ev), cxWhole, firstSample - startSample,
                                                 endSample - startSample, cx, &pending);
        if (pending)
        {
            DrawPendingPicture(dc, rc);
            m_pending.Add(n, pending);
            return;
        }
        if (!p)
            return;
        const int mid = rc->top + hh / 2;
        HBRUSH ink = ::CreateSolidBrush(::GetTextColor(dc));
        for (int X = rc->left; X < rc->right; ++X, p += 2)
        {
            const int y1 = mid - ((p[0] * hh) >> 16);
            const int y2 = mid - ((p[1] * hh) >> 16);
            RECT bar = {X, std::min(y1, y2), X + 1, std::max(y1, y2)};
            ::FillRect(dc, &bar, ink);
        }
        ::DeleteObject(ink);
        return;
    }
    DrawPendingPicture(dc, rc);
    m_pending.Add(n, nullptr);
}

void CTrackView::DrawPendingPicture(HDC dc, const RECT* rc)
{
    const COLORREF old = ::SetBkColor(dc, GetElementColor(18));
    RECT r = *rc;
    const int quarter = (r.bottom - r.top) / 4;
    r.top += quarter;
    r.bottom -= quarter;
    if (m_hPatternBrush && r.top < r.bottom)
        ::FillRect(dc, &r, m_hPatternBrush);
    ::SetBkColor(dc, old);
}
