// A vertical slider drawn inside the keyboard window: a label column and a
// track with a thumb; its value changes are reported to the keyboard.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CVertSlider {
public:
    static const int kNoReset = -1;

    CVertSlider(UINT labelId, int minimum, int maximum, int resetValue);

    // Stores the value and tells the keyboard; nothing when unchanged
    // unless forced.
    void SetValue(int value, bool force);
    int Value() const { return m_value; }
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    bool TrackContains(int x, int y) const;
    void DrawWithLabel(HDC dc) const;

private:
    RECT LabelRect() const;
    RECT TrackRect() const;

    UINT m_labelId;
    int m_minimum;
    int m_maximum;
    int m_resetValue;
    int m_value;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

// The keyboard's side of a slider change.
void OnSliderChanged(CVertSlider* slider, int value);
