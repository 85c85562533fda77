// The vertical sliders drawn inside the keyboard window (pitch wheel,
// modulation, velocity): a label column and a track whose thumb follows
// the value; value changes are reported to the keyboard. Also the "ChkBit"
// bitmap button used for the zoom buttons.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// A slider that draws into its owner's window; the bottom of the track is
// the minimum.
class CSlider {
public:
    static const int kNoReset = -1;

    CSlider(UINT labelId, int minimum, int maximum, int resetValue);
    virtual ~CSlider() = default;

    virtual void SetPosition(int x, int y);
    virtual void SetSize(int width, int height);
    virtual void Draw(HDC dc) = 0;
    virtual void DrawValueChange(HDC dc, int oldValue, int newValue);
    virtual void ButtonDown(HWND window, int x, int y) = 0;
    virtual void Drag(HWND window, int x, int y, WPARAM keyFlags) = 0;
    virtual void ButtonUp(HWND window, int x, int y, WPARAM keyFlags) = 0;

    // Stores the value and tells the keyboard; nothing when unchanged
    // unless forced.
    void SetValue(int value, bool force);
    int Value() const { return m_value; }
    void DrawWithLabel(HDC dc);
    void DrawLabel(HDC dc);
    const RECT& Track() const { return m_track; }

protected:
    UINT m_labelId;
    RECT m_frame = {};
    RECT m_label = {};
    RECT m_track = {};
    int m_value;
    int m_minimum;
    int m_maximum;
    int m_resetValue;
};

class CVertSlider : public CSlider {
public:
    CVertSlider(UINT labelId, int minimum, int maximum, int resetValue);

    void SetPosition(int x, int y) override;
    void SetSize(int width, int height) override;
    void Draw(HDC dc) override;
    void DrawValueChange(HDC dc, int oldValue, int newValue) override;
    void ButtonDown(HWND window, int x, int y) override;
    void Drag(HWND window, int x, int y, WPARAM keyFlags) override;
    void ButtonUp(HWND window, int x, int y, WPARAM keyFlags) override;

    // Where the thumb's centre stands for a value.
    int ThumbY(int value) const;

private:
    static const int kNoDrag = static_cast<int>(0x80000000);

    void DrawTrackBackground(HDC dc) const;
    void DrawThumb(HDC dc, int centreY) const;

    RECT m_groove = {};
    int m_dragAnchor = kNoDrag;
};

// The keyboard's side of a slider change.
void OnSliderChanged(CSlider* slider, int value);

// The "ChkBit" window class: a button that shows the bitmap its window text
// names and tells its parent of each press; its check state only shows.
bool RegisterChkBitClass(HINSTANCE instance);
