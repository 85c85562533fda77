// One zoom-and-scroll direction of the audio view: a ratio of pixels per
// units with its limits, a scroll origin with its steps, and the scroll bar
// that shows them. The time direction counts samples; the row direction
// counts 1/32768 of a row. The controller itself holds no window: what it
// does to the scroll bar and the panes goes through ZoomScrollWindows, so
// its rules are tested as plain tables.
#pragma once

// What a controller does to windows: the view's implementation talks to the
// scroll bar and the two panes, a test's records the calls.
struct ZoomScrollWindows
{
    virtual ~ZoomScrollWindows() = default;
    // The pane's client width (time) or height (rows) in pixels.
    virtual int PanePixels() = 0;
    virtual void SetScrollRange(int range) = 0;
    virtual void SetThumb(int position) = 0;
    virtual void EnableScrollBar(bool enable) = 0;
    // Moves the pane's and the companion pane's pixels by shift.
    virtual void ScrollPanes(int shift) = 0;
    virtual void InvalidatePanes() = 0;
};

class ZoomScrollAxis
{
public:
    ZoomScrollAxis(int num, int den, int minTotalPixels, int maxRatio);

    void SetWindows(ZoomScrollWindows* windows) { m_windows = windows; }

    // px(v) = v * num / den over a 64-bit product.
    long long Pixels(long long units) const;
    // The pane coordinate of a unit position, within -32767..32767.
    int UnitToPixel(long position) const;
    // The unit at a pane coordinate.
    long PixelToUnit(int coordinate) const;
    // px(a) - px(b), at most 32767.
    int PixelDistance(long a, long b) const;

    // 1 when the ratio changed, 0 when refused.
    int ZoomIn(int factor);
    int ZoomOut(int factor);
    int SetRatio(int num, int den);

    void UpdateScrollBar();
    // Scroll-bar codes as in WM_HSCROLL / WM_VSCROLL.
    void OnScroll(int code, int position);
    void SetOrigin(long origin, bool redraw);

    // The sample ruler's label spacing and tick spacing in units: powers
    // of ten that grow with the denominator.
    void GetSampleRulerSpacing(long* labels, long* ticks) const;

    int Num() const { return m_num; }
    int Den() const { return m_den; }
    int MaxRatio() const { return m_maxRatio; }
    long Origin() const { return m_origin; }
    long Extent() const { return m_extent; }
    long MaxOrigin() const { return m_maxOrigin; }
    long LineStep() const { return m_lineStep; }
    long PageStep() const { return m_pageStep; }
    int ScrollRange() const { return m_scrollRange; }
    int MinTotalPixels() const { return m_minTotalPixels; }

    void SetExtent(long extent) { m_extent = extent; }
    void SetMinTotalPixels(int pixels) { m_minTotalPixels = pixels; }
    // The pointer read-out's last shown position (-1: none yet).
    long lastReadOut = -1;

private:
    static int Clamp(long long value);

    int m_num;
    int m_den;
    int m_minTotalPixels;
    int m_maxRatio;
    long m_origin = 0;
    long m_pageStep = 0;
    long m_lineStep = 0;
    long m_maxOrigin = 0;
    long m_extent = 0;
    int m_scrollRange = 0;
    ZoomScrollWindows* m_windows = nullptr;
};
