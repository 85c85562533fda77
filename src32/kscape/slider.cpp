#include "src32/kscape/slider.h"

#include "src32/kscape/vlwfootl.h"

#include <cstring>

CVertSlider::CVertSlider(UINT labelId, int minimum, int maximum, int resetValue)
    : m_labelId(labelId), m_minimum(minimum), m_maximum(maximum), m_resetValue(resetValue),
      m_value(minimum)
{
}

void CVertSlider::SetValue(int value, bool force)
{
    if (value == m_value && !force)
        return;
    KSCAPE_ASSERT(value >= m_minimum && value <= m_maximum);
    m_value = value;
    OnSliderChanged(this, value);
}

void CVertSlider::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CVertSlider::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

RECT CVertSlider::LabelRect() const
{
    RECT rect = {m_x, m_y, m_x + 14, m_y + m_height};
    return rect;
}

RECT CVertSlider::TrackRect() const
{
    RECT rect = {m_x + 14, m_y, m_x + m_width, m_y + m_height};
    return rect;
}

bool CVertSlider::TrackContains(int x, int y) const
{
    const RECT track = TrackRect();
    return x >= track.left && x < track.right && y >= track.top && y < track.bottom;
}

void CVertSlider::DrawWithLabel(HDC dc) const
{
    const RECT label = LabelRect();
    ::FillRect(dc, &label, ::GetSysColorBrush(COLOR_BTNFACE));
    // The label reads downwards, one character a line.
    const char* text = GetResString(m_labelId);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "X", 1, &size);
    const int count = static_cast<int>(std::strlen(text));
    const int lineHeight = size.cy > 0 ? size.cy : 1;
    const int fits = m_height / lineHeight;
    const int shown = count < fits ? count : fits;
    int y = label.top + (m_height - shown * lineHeight) / 2;
    for (int i = 0; i < shown; ++i, y += lineHeight) {
        SIZE one = {};
        ::GetTextExtentPoint32A(dc, text + i, 1, &one);
        ::TextOutA(dc, label.left + 6 - one.cx / 2, y, text + i, 1);
    }

    RECT track = TrackRect();
    ::FillRect(dc, &track, ::GetSysColorBrush(COLOR_BTNFACE));
    const int centre = (track.left + track.right) / 2;
    RECT groove = {centre - 2, track.top + 4, centre + 2, track.bottom - 4};
    ::FillRect(dc, &groove, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const int span = m_maximum - m_minimum;
    const int travel = (track.bottom - 4) - (track.top + 4);
    const int thumbY = track.bottom - 4 - (span > 0 ? (m_value - m_minimum) * travel / span : 0);
    RECT thumb = {track.left + 2, thumbY - 4, track.right - 2, thumbY + 4};
    ::FillRect(dc, &thumb, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::FrameRect(dc, &thumb, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}
