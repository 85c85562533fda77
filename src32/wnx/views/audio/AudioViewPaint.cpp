// Painting of the audio view's panes: the wave pane (clips with their
// waveforms from the picture cache, markers, Now line), the ruler with its
// marker strip and time scale, and the track headers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/pictures/WaveClipSource.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "util/containers/RangeSet.h"
#include "util/module/MulDiv32.h"
#include "util/window/CheckerDimmer.h"

namespace
{

// Indices handed to GetElementColor. The gaps in the numbering matter, since each value picks an
// entry in the colour table, so a new element needs its table index and not simply the next free
// number. Several entries serve twice: ElementText is also the fill of a selected clip part, and
// ElementMajorRules also colours the volume-line preview and the pulse marks.
enum ColorElement
{
    ElementBackground = 0,
    ElementText = 1,
    ElementMajorRules = 3,
    ElementEvents = 16,
    ElementMarkers = 19
};

// Fills by letting ExtTextOut paint its opaque rectangle with zero characters, so no brush has to
// be created or deleted. The DC's background colour is put back for the text drawn afterwards.
void FillSolid(HDC dc, const RECT& r, COLORREF color)
{
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    ::SetBkColor(dc, old);
}

// LineTo leaves out the end pixel, so callers pass an end one past the last pixel they want. A
// vertical line from band.top to band.bottom thus ends on row band.bottom - 1.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

// The y offset of a sample value in a row of h pixels: a full-scale sample
// reaches about half the row.
int Scale(int value, int h)
{
    // With h = 100, 32767 gives 49 and -32768 gives -50. A sample boosted by Gained can reach
    // twice that, which is why PaintClip clamps the result to half the row.
    return (value * h) >> 16;
}

// A sample value under a volume-line gain (16384 unity), kept within twice
// full scale so that the scaling cannot overflow.
int Gained(int value, long gain)
{
    // Unity gain is the common case and returns the sample unchanged, without the 64-bit
    // arithmetic.
    if (gain == 0x4000)
        return value;
    // The product is formed in 64 bits because long has 32 bits on Windows. A gain of 0x8000
    // doubles the sample, so 20000 becomes 40000.
    const long long v = static_cast<long long>(value) * gain / 0x4000;
    return static_cast<int>(std::clamp<long long>(v, -65536, 65536));
}

} // namespace

// Paints row by row: clips first, then the dimmed selection gaps, and on top of these the markers
// and the Now line. The last two combine with the pixels already there, so they have to follow
// everything they cross.
void CAudioView::PaintWavePane(HWND pane)
{
    PAINTSTRUCT ps = {};
    HDC dc = ::BeginPaint(pane, &ps);
    if (!dc)
        return;
    // Everything inside the update rectangle is drawn anew, whether or not
    // the invalidation asked for an erase: a scroll leaves the strip it
    // uncovers as it was, and the old Now line would stay there.
    ::FillRect(dc, &ps.rcPaint, GetBackgroundBrush());
    // Stale rows are rebuilt before the visible row range is worked out, because that range is
    // limited by the size of m_rowList. The headers draw from the same list and so are invalidated
    // with it.
    if (m_rowsStale)
    {
        RebuildRows(-1);
        ::InvalidateRect(m_headers, nullptr, TRUE);
        m_rowsStale = false;
    }
    // A paint that arrives while another is running stops with only the background drawn. It still
    // has to call EndPaint to match its BeginPaint.
    if (m_painting)
    {
        ::EndPaint(pane, &ps);
        return;
    }
    m_painting = true;
    RECT client = {};
    ::GetClientRect(pane, &client);
    const RECT& update = ps.rcPaint;
    HFONT oldFont = static_cast<HFONT>(::SelectObject(dc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT)));
    // The update rectangle in samples. The extra 1 makes the end exclusive, so the sample under
    // the right edge still counts as visible.
    const long from = m_time.PixelToUnit(update.left);
    const long to = m_time.PixelToUnit(update.right) + 1;
    const long firstRow = m_rows.PixelToUnit(update.top) / kRowUnits;
    // Rounds up so that a partly uncovered last row is painted too: a bottom edge one unit into
    // row 3 gives an end of 4. The next line keeps the end within the row list.
    long endRow = (m_rows.PixelToUnit(update.bottom) + kRowUnits - 1) / kRowUnits;
    endRow = std::min<long>(endRow, static_cast<long>(m_rowList.size()));
    // The selection: clips of selected tracks show their selected part
    // inverted, and the selected time where such a row has no clip is
    // dimmed. The pattern keeps to the song's time and rows as they scroll.
    CTrkEvtSelection* selection = FindAppSelection();
    const long selectedFrom = selection ? selection->GetFromSample() : 0;
    // Without a selection the range is 0 to -1, which the test against selectedFrom below treats
    // as empty.
    const long selectedThru = selection ? selection->GetThruSample() : -1;
    // The max keeps the pattern at least one pixel high when the pane has no height. The negated
    // pixel positions of time 0 and row 0 tie the pattern to the song.
    CCheckerDimmer dimmer(dc, 64, std::max(1, std::min<int>(client.bottom, 512)), -m_time.UnitToPixel(0),
                          -m_rows.UnitToPixel(0), CCheckerDimmer::eCheckerboard);
    for (long r = std::max(0L, firstRow); r < endRow; ++r)
    {
        const CAudViewTrk& row = m_rowList[r];
        const bool rowSelected = selection && selection->CheckTrackSelected(row.number, 0);
        // Starts as the whole selected time and loses each clip's extent in the loop below; what
        // is left is the selected time with no clip on it. The selection's end is inclusive and
        // the range's is exclusive, hence the + 1.
        CRangeSet gaps;
        if (rowSelected && selectedThru >= selectedFrom)
            gaps.Include(selectedFrom, selectedThru + 1);
        const RECT band = RowBand(static_cast<int>(r));
        for (const AudioRowClip& c : row.clips)
        {
            const long end = c.start + c.clip->GetDuration();
            gaps.Exclude(c.start, end);
            // Stopping here relies on the row's clips being in order of start time. Later clips
            // are then not taken out of the gaps, but they lie right of the update rectangle,
            // where the gaps are cut off anyway.
            if (c.start >= to)
                break;
            if (end < from)
                continue;
            AudioClipSelection part;
            if (rowSelected)
                part.selected = selection->IsEventSelected(c.stream, c.index, 2, &part.from, &part.thru) != 0;
            // The box is the part of the clip inside the update rectangle, while the band keeps
            // the row's full height. PaintClip needs both, to limit its work and still place the
            // waveform and edges by the whole row.
            RECT box = band;
            box.left = std::max<long>(update.left, m_time.UnitToPixel(std::max(c.start, from)));
            box.right = std::min<long>(update.right, m_time.UnitToPixel(std::min(end, to)));
            PaintClip(dc, box, band, c, static_cast<int>(r), part);
        }
        if (!rowSelected)
            continue;
        const COLORREF oldBack = ::SetBkColor(dc, GetElementColor(ElementBackground));
        for (int i = 0; i < gaps.GetCount(); ++i)
        {
            const Range* gap = gaps.GetAt(i);
            RECT dim = {std::max<int>(m_time.UnitToPixel(gap->from), 0), band.top,
                        std::min<int>(m_time.UnitToPixel(gap->to), client.right), band.bottom};
            RECT shown = {};
            if (::IntersectRect(&shown, &dim, &update))
                dimmer.Draw(dc, shown);
        }
        ::SetBkColor(dc, oldBack);
    }
    // Markers.
    if (CurrentSeq && CurrentSeq->GetMarkerMap()->GetLength() > 0)
    {
        const CTempoMap* tempos = CurrentSeq->GetTempoMap();
        const CMarkerMap* markers = CurrentSeq->GetMarkerMap();
        HPEN pen = ::CreatePen(PS_SOLID, 1, GetElementColor(ElementMarkers));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        // This mode gives the pen's colour over white and its inverse over black, so a marker line
        // stays visible across clips and selected parts.
        const int oldRop = ::SetROP2(dc, R2_NOTXORPEN);
        // Markers are kept in ticks and the pane in samples, so the limit is converted through the
        // tempo map. The extra tick allows for rounding in that conversion.
        const long lastTick = tempos->Sample2Tick(to, m_sampleRate) + 1;
        // The max covers a negative index. The search starts at the view's origin and not at the
        // update rectangle, and the paint DC clips away lines that fall outside it.
        for (int i = std::max(0, markers->IndexForTime(tempos->Sample2Tick(m_time.Origin(), m_sampleRate)));
             i < markers->GetLength(); ++i)
        {
            const long tick = markers->GetTickTime(markers->GetAt(i));
            if (tick > lastTick)
                break;
            const int x = m_time.UnitToPixel(tempos->Tick2Sample(tick, m_sampleRate));
            Line(dc, x, update.top, x, update.bottom);
        }
        ::SetROP2(dc, oldRop);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
    // Pulse marks of the timing extraction, until the next repaint.
    m_pulseMarks.clear();
    // Drawn last, so that it inverts the finished picture. With R2_NOT the pen's colour plays no
    // part, and inverting the same pixels again would restore them.
    if (m_nowShown && m_now >= from && m_now < to)
    {
        const int x = m_time.UnitToPixel(m_now);
        const int oldRop = ::SetROP2(dc, R2_NOT);
        Line(dc, x, update.top, x, update.bottom);
        ::SetROP2(dc, oldRop);
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, oldFont);
    m_painting = false;
    ::EndPaint(pane, &ps);
}

// Draws one clip from back to front: background and edges, selected fill, centre line, waveform,
// volume knob, name. A waveform the cache can't deliver yet is noted in m_pending with its row,
// and the rest of the clip is drawn without it.
void CAudioView::PaintClip(HDC dc, const RECT& box, const RECT& band, const AudioRowClip& c, int row,
                           const AudioClipSelection& part)
{
    // Leaves before any pen is created, so there is nothing to release.
    if (box.right <= box.left)
        return;
    const long duration = c.clip->GetDuration();
    const long end = c.start + duration;
    const long visibleFrom = std::max(c.start, m_time.PixelToUnit(box.left));
    const long visibleTo = std::min(end, m_time.PixelToUnit(box.right));
    // Two pixels of the row go to the top and bottom edge lines. For a band from 20 to 62, h is
    // 40, half is 20 and mid is 40.
    const int h = band.bottom - band.top - 2;
    const int half = h / 2;
    const int mid = band.top + h / 2;
    HPEN wave = ::CreatePen(PS_SOLID, 1, GetElementColor(ElementText));
    // The events pen is only borrowed and must not be deleted here. The wave and preview pens
    // belong to this call and are deleted at the end, once the old pen is back in the DC.
    HPEN selectionPen = GetEventsPen() ? GetEventsPen() : wave;
    HPEN previewPen = nullptr;
    HGDIOBJ oldPen = ::SelectObject(dc, wave);
    FillSolid(dc, box, GetElementColor(ElementEvents));
    Line(dc, box.left, band.top, box.right, band.top);
    Line(dc, box.left, band.bottom - 1, box.right, band.bottom - 1);
    const int x0 = m_time.UnitToPixel(c.start);
    const int x1 = m_time.UnitToPixel(end);
    // The side edges are drawn only where the clip's own ends fall in the box. Otherwise a partial
    // repaint would leave a false edge where the update rectangle cuts the clip.
    if (x0 >= box.left)
        Line(dc, x0, band.top, x0, band.bottom);
    if (x1 - 1 < box.right)
        Line(dc, x1 - 1, band.top, x1 - 1, band.bottom);
    // The selected part: filled with the selection colour, its waveform
    // drawn in the clip's background colour.
    int selectedLeft = 0, selectedRight = 0;
    if (part.selected)
    {
        selectedLeft = m_time.UnitToPixel(part.from);
        selectedRight = m_time.UnitToPixel(part.thru);
        // The fill is limited to the box, as the selected part may begin or end outside the area
        // being painted.
        const RECT fill = {std::max<int>(selectedLeft, box.left), band.top, std::min<int>(selectedRight, box.right),
                           band.bottom};
        if (fill.right > fill.left)
            FillSolid(dc, fill, GetElementColor(ElementText));
    }
    auto inSelection = [&](int x) { return part.selected && selectedLeft <= x && x < selectedRight; };
    // The pen for column x: the preview's inside the volume line's range,
    // else the selection's inside the selected part.
    HGDIOBJ current = wave;
    auto penFor = [&](int x, bool preview) {
        HGDIOBJ wanted = wave;
        if (preview)
        {
            // Created at the first column that needs it, since few clips have a preview; a null
            // pen at the end means there is none to delete.
            if (!previewPen)
                previewPen = ::CreatePen(PS_SOLID, 1, GetElementColor(ElementMajorRules));
            wanted = previewPen;
        }
        else if (inSelection(x))
            wanted = selectionPen;
        if (wanted != current)
        {
            ::SelectObject(dc, wanted);
            current = wanted;
        }
    };
    if (duration <= 0)
    {
        penFor(box.left, false);
        Line(dc, box.left, mid, box.right - 1, mid);
    }
    else
    {
        HPEN centre = ::CreatePen(PS_SOLID, 1, GetElementColor(ElementMarkers));
        ::SelectObject(dc, centre);
        // The centre line goes in before the waveform, so the waveform covers it. It is also what
        // remains visible when there is no picture to draw.
        Line(dc, box.left, mid, box.right, mid);
        ::SelectObject(dc, wave);
        current = wave;
        ::DeleteObject(centre);
        const EngineClipSource source(c.clip);
        CFileRef* pending = nullptr;
        const int columns = box.right - box.left;
        // While drawing is held back the cache is not asked at all. The row is noted with a null
        // file, as there is no particular file to wait for.
        if (DrawingHeldBack())
        {
            PaintPlaceholder(dc, box, band);
            m_pending.Add(row, nullptr);
        }
        else if (columns < visibleTo - visibleFrom)
        {
            const auto* picture = static_cast<const uint32_t*>(
                m_cache.GetPicture(source, visibleFrom - c.start, visibleTo - c.start, columns, &pending));
            if (!picture)
            {
                // No picture but a pending file means the data is still to come, so the
                // placeholder marks the spot. With neither, only the background and centre line
                // are shown.
                if (pending)
                {
                    PaintPlaceholder(dc, box, band);
                    m_pending.Add(row, pending);
                }
            }
            else
            {
                for (int x = box.left; x < box.right; ++x)
                {
                    const uint32_t pair = picture[x - box.left];
                    const long sample = m_time.PixelToUnit(x);
                    penFor(x, InPreview(row, sample));
                    const long gain = PreviewGain(row, sample);
                    // The low half of the pair is the minimum and the high half the maximum; the
                    // casts to int16_t restore their signs. With h = 40 and unity gain, 0x2000C000
                    // holds -16384 and 8192, which scale to -10 and 5, so the column runs from mid
                    // - 5 to mid + 10.
                    const int lo = std::clamp(Scale(Gained(static_cast<int16_t>(pair & 0xFFFF), gain), h), -half, half);
                    const int hi = std::clamp(Scale(Gained(static_cast<int16_t>(pair >> 16), gain), h), -half, half);
                    if (lo > hi)
                        continue; // a column no sample reached
                    // Only the first column moves the pen. Each later one is joined to the bottom
                    // of the column before it, so the outline has no breaks between columns.
                    if (x == box.left)
                        ::MoveToEx(dc, x, mid - hi, nullptr);
                    else
                        ::LineTo(dc, x, mid - hi);
                    ::LineTo(dc, x, mid - lo);
                }
            }
        }
        else
        {
            // One more sample is taken on each side, within the clip, so that the steps crossing
            // the box's edges are drawn too. The DC clips what sticks out of the update rectangle.
            const long a = std::max(visibleFrom - 1, c.start);
            const long b = std::min(visibleTo + 1, end);
            const int xa = m_time.UnitToPixel(a);
            const int xb = m_time.UnitToPixel(b);
            const auto* samples =
                static_cast<const int16_t*>(m_cache.GetPicture(source, a - c.start, b - c.start, xb - xa, &pending));
            if (!samples)
            {
                if (pending)
                    m_pending.Add(row, pending);
            }
            else
            {
                // A staircase of held samples.
                const long n = b - a;
                const long w = xb - xa;
                long index = 0;
                int y = mid - std::clamp(Scale(Gained(samples[0], PreviewGain(row, a)), h), -half, half);
                penFor(xa, false);
                ::MoveToEx(dc, xa, y, nullptr);
                // Shares w columns among n samples with integer steps only: each column takes n
                // off the error, and each step to the next sample adds w. With 2 samples over 6
                // columns the error runs 4, 2, 0, so the step comes at the third column.
                long error = w - n;
                for (int x = xa; x < xb; ++x)
                {
                    penFor(x, false);
                    // The second condition keeps the index inside the n samples fetched; the last
                    // sample is held to the right end.
                    if (error < 1 && index + 1 < n)
                    {
                        ::LineTo(dc, x, y);
                        ++index;
                        // The picture is indexed from a, while the gain is looked up by song
                        // position, hence a + index.
                        y = mid - std::clamp(Scale(Gained(samples[index], PreviewGain(row, a + index)), h), -half, half);
                        ::LineTo(dc, x, y);
                        error += w;
                    }
                    error -= n;
                }
                ::LineTo(dc, xb, y);
            }
        }
    }
    ::SelectObject(dc, wave);
    const int side = AudioViewLayout.scrollHeight;
    // The knob sits at the clip's true lower left corner and not at the box's, so it scrolls with
    // the clip. It is left out when the clip is narrower or lower than the knob, when it would lie
    // wholly left of the pane or right of the box, or when there is no stream to read its value
    // from.
    if (x0 < box.right && x0 + side > 0 && x1 - x0 >= side && band.bottom - band.top >= side && c.stream)
    {
        const RECT knob = {x0, band.bottom - side, x0 + side, band.bottom};
        DrawVolumeKnob(dc, knob, c.stream->GetRefAtSamples(c.index, nullptr, nullptr).GetVel());
        ::SelectObject(dc, wave);
    }
    const char* name = c.clip->GetDescription();
    if (*name && x0 < box.right)
    {
        const UINT length = static_cast<UINT>(std::strlen(name));
        SIZE text = {};
        ::GetTextExtentPoint32A(dc, name, static_cast<int>(length), &text);
        const RECT clip = {box.left, band.top + 2, box.right, band.top + 2 + text.cy};
        // The name is placed from the clip's start and not from the visible edge, so partial
        // repaints put it at the same pixels; the box only clips it.
        const int textLeft = x0 + 2, textRight = x0 + 2 + text.cx;
        // When the selection covers the whole name the normal drawing is skipped, because the
        // inverted one below replaces all of it. Otherwise the name is drawn normally first and
        // the selected stretch is drawn over it.
        const bool wholly = part.selected && selectedLeft <= textLeft && textRight <= selectedRight;
        auto drawName = [&](const RECT& within, bool inverted) {
            const COLORREF oldText = ::SetTextColor(dc, GetElementColor(inverted ? ElementEvents : ElementText));
            const COLORREF oldBack = ::SetBkColor(dc, GetElementColor(inverted ? ElementText : ElementEvents));
            ::ExtTextOutA(dc, textLeft, band.top + 2, ETO_CLIPPED, &within, name, length, nullptr);
            ::SetTextColor(dc, oldText);
            ::SetBkColor(dc, oldBack);
        };
        if (!wholly)
            drawName(clip, false);
        if (part.selected)
        {
            // The part of the name over the selected part, inverted.
            const RECT inside = {std::max<int>(clip.left, selectedLeft), clip.top,
                                 std::min<int>(clip.right, selectedRight), clip.bottom};
            if (inside.right > inside.left)
                drawName(inside, true);
        }
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(wave);
    if (previewPen)
        ::DeleteObject(previewPen);
}

// Stands in for a waveform that isn't available yet. Without a placeholder brush it draws nothing,
// and the clip shows just its background and centre line.
void CAudioView::PaintPlaceholder(HDC dc, const RECT& box, const RECT& band)
{
    if (!m_placeholder)
        return;
    const int h = band.bottom - band.top - 2;
    // Roughly the middle half of the row: for a band from 20 to 62, h is 40 and the strip runs
    // from 30 to 52.
    RECT r = {box.left + 1, band.top + h / 4, box.right - 1, band.bottom - h / 4};
    // A monochrome pattern brush takes its two colours from the DC's text and background colours,
    // so both are set before the fill and restored after it.
    const COLORREF oldBack = ::SetBkColor(dc, GetElementColor(ElementText));
    const COLORREF oldText = ::SetTextColor(dc, GetElementColor(ElementEvents));
    ::FillRect(dc, &r, m_placeholder);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
}

// Draws straight onto the wave pane outside WM_PAINT and invalidates nothing, so the marks last
// until the pane is painted again. Only the first value of each pair is used, as a sample
// position.
void CAudioView::ShowPulseMarks(const std::vector<std::pair<long, long>>& pulses)
{
    if (!m_wave)
        return;
    // Kept so that HidePulseMarks can tell whether there is anything to remove.
    m_pulseMarks = pulses;
    HDC dc = ::GetDC(m_wave);
    if (!dc)
        return;
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    HPEN pen = ::CreatePen(PS_SOLID, 1, GetElementColor(ElementMajorRules));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    for (const auto& pulse : pulses)
    {
        const int x = m_time.UnitToPixel(pulse.first);
        if (x < client.left || x >= client.right)
            continue;
        Line(dc, x, client.top, x, client.bottom);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(m_wave, dc);
}

// The marks are removed by repainting the pane without them. If a paint has already emptied the
// list, no further repaint is asked for.
void CAudioView::HidePulseMarks()
{
    if (m_wave && !m_pulseMarks.empty())
        ::InvalidateRect(m_wave, nullptr, TRUE);
    m_pulseMarks.clear();
}

// The ruler.

void CAudioView::PaintRuler(HWND pane)
{
    PAINTSTRUCT ps = {};
    HDC dc = ::BeginPaint(pane, &ps);
    if (!dc)
        return;
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int width = client.right;
    const int bottom = client.bottom;
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, GetElementColor(ElementText));
    HFONT oldFont = static_cast<HFONT>(::SelectObject(dc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT)));
    HPEN light = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, light);
    // Each light and shadow pair on neighbouring pixels makes an etched line, as in tick3d below.
    Line(dc, 0, m.stripHeight, width, m.stripHeight);
    Line(dc, 0, 1, width, 1);
    ::SelectObject(dc, shadow);
    Line(dc, 0, bottom - 1, width, bottom - 1);
    Line(dc, 0, 0, width, 0);
    const int minor = 3 * m.buttonHeight / 8;
    // A shadow line with a highlight one pixel to its right, a pixel shorter at each end. It
    // leaves the light pen selected, so later drawing can't count on the pen it had before.
    auto tick3d = [&](int x, int y, int y2) {
        ::SelectObject(dc, shadow);
        Line(dc, x, y, x, y2);
        ::SelectObject(dc, light);
        Line(dc, x + 1, y + 1, x + 1, y2 - 1);
    };
    auto label = [&](int x, const char* text) {
        ::ExtTextOutA(dc, x + 2, m.stripHeight + 1, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
    };
    const long right = m_time.PixelToUnit(width);
    if (CurrentSeq)
    {
        const CTempoMap* tempos = CurrentSeq->GetTempoMap();
        const CMeterMap* meters = CurrentSeq->GetMeterMap();
        const CMarkerMap* markers = CurrentSeq->GetMarkerMap();
        const long firstTick = tempos->Sample2Tick(m_time.Origin(), m_sampleRate);
        const long lastTick = tempos->Sample2Tick(right, m_sampleRate) + 1;
        // Fallback sizes for when the font metrics haven't been set, so the flags and names still
        // get room.
        const int lineHeight = LineHeight > 0 ? LineHeight : 13;
        const int charWidth = AveCharWidth > 0 ? AveCharWidth : 7;
        for (int i = std::max(0, markers->IndexForTime(firstTick)); i < markers->GetLength(); ++i)
        {
            const CMarker& marker = markers->GetAt(i);
            const long tick = markers->GetTickTime(marker);
            if (tick > lastTick)
                break;
            const int x = m_time.UnitToPixel(tempos->Tick2Sample(tick, m_sampleRate));
            // With a line height of 13 and a character width of 7, the flag spans 7 pixels across
            // and rows 4 to 9, the name starts 8 pixels right of the marker, and the pole runs
            // from row 10 to the bottom.
            RECT flag = {x, lineHeight / 3, x + charWidth, lineHeight / 3 + lineHeight / 2};
            FillSolid(dc, flag, GetElementColor(ElementMarkers));
            const COLORREF oldText = ::SetTextColor(dc, GetElementColor(ElementMarkers));
            const char* name = marker.GetName() ? marker.GetName() : "";
            ::TextOutA(dc, x + 5 * charWidth / 4, lineHeight / 6, name, static_cast<int>(std::strlen(name)));
            ::SetTextColor(dc, oldText);
            RECT pole = {x, lineHeight / 3 + lineHeight / 2, x + 1, bottom};
            FillSolid(dc, pole, GetElementColor(ElementMarkers));
        }
        char text[64] = "";
        if (m_timeFormat == 0)
        {
            // Goes back to the start of the measure holding the left edge, so that ticks and
            // labels fall on measure starts however the view is scrolled.
            const long first = meters->Mbt2Tick(meters->Tick2Meas(firstTick), 1, 0);
            // The pixel width of the first measure decides the spacing for the whole ruler, even
            // if the tempo or meter changes further on.
            const int w = m_time.UnitToPixel(tempos->Tick2Sample(meters->TickNextMeas(first), m_sampleRate)) -
                          m_time.UnitToPixel(tempos->Tick2Sample(first, m_sampleRate));
            if (w < 2 * m.buttonWidth)
            {
                // The number of measures between labels, at least 1 here, so the loop below moves
                // on. With a button width of 20 and measures of 6 pixels it is 40 / 6 = 6; widths
                // under 2 count as 1, which also avoids dividing by zero.
                const int n = 2 * m.buttonWidth / (w >= 2 ? w : 1);
                for (long t = first; t < lastTick;)
                {
                    const int x = m_time.UnitToPixel(tempos->Tick2Sample(t, m_sampleRate));
                    tick3d(x, m.stripHeight - 1, bottom);
                    std::snprintf(text, sizeof text, "%d", meters->Tick2Meas(t));
                    label(x, text);
                    // Steps one measure at a time, since a meter change can make the measures
                    // differ in length.
                    for (int k = 0; k < n; ++k)
                        t = meters->TickNextMeas(t);
                }
            }
            else
            {
                // The tick at which the next measure begins. A beat that falls on it gets the
                // full-height line and the number, and the others get a short tick.
                long nextMeasure = first;
                for (long t = first; t < lastTick; t = meters->TickNextBeat(t))
                {
                    const int x = m_time.UnitToPixel(tempos->Tick2Sample(t, m_sampleRate));
                    if (t == nextMeasure)
                    {
                        tick3d(x, m.stripHeight - 1, bottom);
                        std::snprintf(text, sizeof text, "%d", meters->Tick2Meas(t));
                        label(x, text);
                        nextMeasure = meters->TickNextMeas(t);
                    }
                    else
                        tick3d(x, bottom - minor, bottom);
                }
            }
        }
        else
        {
            long labels = 0, ticks = 0;
            if (m_timeFormat == 1)
                GetSmpteRulerSpacing(&labels, &ticks);
            else
                m_time.GetSampleRulerSpacing(&labels, &ticks);
            // Starts at the last label position at or before the left edge, so labels stay at
            // fixed times while scrolling. Both spacings have to be at least 1, and the label
            // spacing a multiple of the tick spacing, or the loop would step past the labels.
            for (long s = m_time.Origin() - m_time.Origin() % labels; s < right; s += ticks)
            {
                const int x = m_time.UnitToPixel(s);
                if (s % labels == 0)
                {
                    tick3d(x, m.stripHeight - 1, bottom);
                    if (m_timeFormat == 1)
                        SampleToSmpteText(*tempos, s, m_sampleRate, text);
                    else
                        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(s));
                    label(x, text);
                }
                else
                    tick3d(x, bottom - minor, bottom);
            }
        }
    }
    // The selection's time range, inverted below the marker strip.
    if (CTrkEvtSelection* selection = FindAppSelection())
    {
        // Inverting works here because the whole ruler has just been redrawn from its background;
        // the inversion always starts from fresh pixels. An empty or wholly hidden range fails the
        // test below.
        const RECT band = {std::max<int>(0, m_time.UnitToPixel(selection->GetFromSample())), m.stripHeight + 2,
                           std::min<int>(width, m_time.UnitToPixel(selection->GetThruSample())), bottom - 1};
        if (band.right > band.left && band.bottom > band.top)
            ::InvertRect(dc, &band);
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(light);
    ::DeleteObject(shadow);
    (void)oldPen;
    ::SelectObject(dc, oldFont);
    ::EndPaint(pane, &ps);
}

// Chooses the label and tick distances, in samples, for the SMPTE ruler. In each case the label
// distance is 4, 5 or 6 times the tick distance, so PaintRuler's steps land on every label.
void CAudioView::GetSmpteRulerSpacing(long* labels, long* ticks) const
{
    const CTempoMap* tempos = CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr;
    const long fps = SmpteFramesPerSecond(tempos);
    // The number of samples that seven button widths cover at the current zoom, the measure for
    // how dense the labels may be.
    const long c = MulDiv32(7 * AudioViewLayout.buttonWidth, m_time.Den(), m_time.Num());
    const long r = m_sampleRate;
    long e = r / fps;
    if (tempos)
    {
        int hours = 0, minutes = 0, seconds = 0, frames = 0;
        // Taking off the frame number of tick 0 leaves a plain duration, free of any offset at the
        // song's start.
        const long count = tempos->Tick2Frame(tempos->Sample2Tick(c, r)) - tempos->Tick2Frame(0);
        tempos->Frame2Hmsf(count, &hours, &minutes, &seconds, &frames);
        // The base unit is the largest one that fits into that stretch: an hour, minute, second or
        // single frame. At 48000 samples a second, a c of 600000 is 12.5 seconds, so e is 48000;
        // 10 * e is the largest multiple below c, giving labels every 10 seconds and ticks every
        // 2.
        e = hours > 0 ? r * 3600 : minutes > 0 ? r * 60 : seconds > 0 ? r : r / fps;
    }
    long p, q;
    if (30 * e < c)
        p = 30 * e, q = 5 * e;
    else if (20 * e < c)
        p = 20 * e, q = 4 * e;
    else if (10 * e < c)
        p = 10 * e, q = 2 * e;
    else if (5 * e < c)
        p = 5 * e, q = e;
    else if (2 * e < c)
        q = e / 2, p = 4 * q;
    else
        q = e / 4, p = 4 * q;
    *labels = std::max(p, 1L);
    *ticks = std::max(q, 1L);
}

// The headers.

void CAudioView::PaintHeaders(HWND pane)
{
    PAINTSTRUCT ps = {};
    HDC dc = ::BeginPaint(pane, &ps);
    if (!dc)
        return;
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int width = client.right;
    ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
    HFONT oldFont = static_cast<HFONT>(::SelectObject(dc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT)));
    HPEN light = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, light);
    Line(dc, 0, 0, 0, client.bottom);
    ::SelectObject(dc, shadow);
    Line(dc, width - 1, 0, width - 1, client.bottom);
    // A row's number is inverted while the song's selection holds its track.
    CTrkEvtSelection* selection = FindAppSelection();
    const long end = m_rows.PixelToUnit(client.bottom);
    // Begins at the top of the row that holds the origin, which may lie above the pane, and goes
    // down a whole row at a time until the pane or the row list ends.
    for (long u = m_rows.Origin() - m_rows.Origin() % kRowUnits; u < end; u += kRowUnits)
    {
        const long r = u / kRowUnits;
        if (r < 0 || r >= static_cast<long>(m_rowList.size()))
            break;
        const int top = m_rows.UnitToPixel(u);
        const int bottom = m_rows.UnitToPixel(u + kRowUnits);
        const int mid = (top + bottom) / 2;
        const int number = m_rowList[r].number;
        const bool selected = selection && selection->CheckTrackSelected(number, 0);
        ::SetBkColor(dc, selected ? GetElementColor(ElementText) : ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_BTNFACE) : GetElementColor(ElementText));
        char text[16] = "";
        // Track numbers are stored from 0 and shown from 1.
        std::snprintf(text, sizeof text, "%d", number + 1);
        const int length = static_cast<int>(std::strlen(text));
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text, length, &size);
        // The box starts two pixels down to spare the divider drawn by the row above, whose shadow
        // lies at top and whose highlight lies at top + 1. Filling it gives a selected row its
        // inverted background.
        const RECT box = {0, top + 2, width, bottom};
        ::ExtTextOutA(dc, 1, mid - size.cy / 2, ETO_OPAQUE | ETO_CLIPPED, &box, text, static_cast<UINT>(length),
                      nullptr);
        ::SelectObject(dc, shadow);
        Line(dc, 0, bottom, width - 1, bottom);
        // A short divider at half height over the right fifth of the header: for a width of 100 it
        // starts at 80.
        Line(dc, 4 * width / 5, mid, width - 1, mid);
        ::SelectObject(dc, light);
        Line(dc, 1, bottom + 1, width - 1, bottom + 1);
        Line(dc, 4 * width / 5 + 1, mid + 1, width - 1, mid + 1);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(light);
    ::DeleteObject(shadow);
    ::SelectObject(dc, oldFont);
    ::EndPaint(pane, &ps);
}

// Whole frames per second for the SMPTE ruler and its labels. The result is always above 0, so
// callers may divide by it.
long SmpteFramesPerSecond(const CTempoMap* tempos)
{
    if (!tempos)
        return 30;
    // Format 2 is answered before the division below, which drops any fraction: 2997 would come
    // out as 29.
    if (tempos->GetSmpteFormat() == 2)
        return 30;
    const long fps = tempos->GetFPS100() / 100;
    return fps > 0 ? fps : 30;
}

// Writes hours, minutes, seconds and frames into text, which must have room for 32 characters.
void SampleToSmpteText(const CTempoMap& tempos, long s, long rate, char* text)
{
    const long fps = SmpteFramesPerSecond(&tempos);
    if (rate <= 0)
        rate = 44100;
    // Half a frame is added first, so a position just short of a frame boundary is shown as that
    // frame. At a rate of 48000 and 30 frames, sample 1599 becomes 2399 * 30 / 48000, just under
    // 1.5, and so frame 1. The song's frame offset is added after the conversion, as it is already
    // in frames.
    const long frames = MulDiv32(s + (rate / fps) / 2, fps, rate) + tempos.GetFrameOffset();
    int h = 0, m = 0, sec = 0, f = 0;
    tempos.Frame2Hmsf(frames, &h, &m, &sec, &f);
    std::snprintf(text, 32, "%02u:%02u:%02u:%02u", static_cast<unsigned>(h), static_cast<unsigned>(m),
                  static_cast<unsigned>(sec), static_cast<unsigned>(f));
}

// Lets code that holds no view pointer reach the active audio view. Without one the call does
// nothing, and the pulses are not kept for a view opened later.
void ShowPulseMarks(const std::vector<std::pair<long, long>>& pulses)
{
    if (ActiveAudioView)
        ActiveAudioView->ShowPulseMarks(pulses);
}

void HidePulseMarks()
{
    if (ActiveAudioView)
        ActiveAudioView->HidePulseMarks();
}

bool HasActiveAudioView()
{
    return ActiveAudioView != nullptr;
}
