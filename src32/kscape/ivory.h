// The keyboard control: three sliders (pitch wheel, modulation, velocity)
// and 120 piano keys in the window class "VLWIvory", played with the mouse
// and the computer keyboard; every note goes out through the loopback port.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/kscape/logic/KeyMap.h"
#include "src32/kscape/logic/KeyboardLayout.h"
#include "src32/kscape/slider.h"

#include <bitset>

// Ties a window's mouse, scroll bar and keyboard input to the notes it sends and draws. Windows
// enters through the static WndProc, while the owner can drive notes, sliders and zoom through the
// public calls. Both routes meet in the state kept here: the layout, the key list, the notes
// sounding and the hold counts.
class CIvory {
public:
    CIvory(HWND parent, HINSTANCE instance, const RECT* rect);
    ~CIvory();

    HWND Window() const { return m_window; }

    void PressNote(int note);
    void ReleaseNote(int note);
    void AllNotesOff();
    void SetControllerValue(int index, int value, bool redraw);
    void SetSpeaker(bool on, int durationMs);
    void SetRegisterOctave(int octave, int row);
    void SendSustain(bool down);
    // Key width one pixel wider or narrower; the main window is fitted,
    // the cursor held relative to its bottom-right corner with cursorFlag.
    void Zoom(bool in, bool cursorFlag);
    bool FitFrame(bool cursorFlag);
    void ResizeTo(const RECT& client);
    void GetMinTrackSize(int& width, int& height) const;
    void GetZoomState(int& keyWidth, int& scroll) const;
    void SetZoomState(int keyWidth, int scroll);
    void SyncHeldKeys();
    void OnSliderChanged(CSlider* slider, int value);

    // Static because Windows calls it through a plain function pointer, with no object.
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Destroy();
    void Layout(const RECT* client);
    void Paint(HDC dc);
    void DrawNoteDisplay(HDC dc);
    void DrawSoundingMark(HDC dc, int note, bool sounding);
    void RedrawNote(int note);
    void RedrawNoteLine();
    bool OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y, WPARAM keyFlags);
    void OnLButtonUp(int x, int y, WPARAM keyFlags);
    void OnCancelMode();
    int GlideCandidate(int x, int y);
    int OctaveRowHit(int x, int y, bool set, bool dragging);
    RECT RowRect(int row, int octave) const;
    void DrawRowMarker(HDC dc, int row);
    void OnHScroll(int code, int position);
    void ScrollTo(int position);
    void ScrollIntoView(int note);
    void SoundNote(int note, int velocity);
    void SendNote(int note, int velocity);
    void AddHold(int note, bool down);
    void SetHoldFlags(bool set, unsigned mask);
    void LoadKeyMaps();
    // Except for fixed keys, a key's place in the text becomes its value when parsed, the third
    // number getting 2, so the order written must be kept.
    void SaveKeyMaps();
    void OnKeyDown(int virtualKey);
    void OnKeyUp(int virtualKey);
    void Press(kscape::CKeyMapEntry& entry);
    void Release(kscape::CKeyMapEntry& entry);
    void DoSpecial(int function, bool down);

    HWND m_window = nullptr;
    HWND m_parent = nullptr;
    HWND m_scrollBar = nullptr;
    HWND m_zoomIn = nullptr;
    HWND m_zoomOut = nullptr;
    CVertSlider* m_sliders[3] = {};
    int m_controllers[3] = {0, 1, 0};
    int m_sliderValues[3] = {9999, 9999, 9999};
    int m_capturedSlider = -1;
    int m_capturedSliderValue = 0;
    int m_octaveDragRow = -1;
    int m_octaveDragStart = 0;
    HFONT m_font = nullptr;
    int m_textHeight = 16;
    int m_velocity = 100;
    int m_registerOctaves[2] = {5, 4};
    unsigned m_holdFlags = 0;
    // Starts at -1, since 0 is itself a valid MIDI note and could not mean none.
    int m_mouseNote = -1;
    int m_anchorNote = -1;
    int m_displayedNote = -1;
    bool m_speaker = false;
    int m_speakerDuration = 0;
    kscape::KeyboardLayout m_layout;
    // Find returns the first entry with a given virtual key, so for a key listed twice the one
    // parsed earlier wins.
    kscape::KeyMapList m_keys;
    // ParseKeyList appends without clearing, so a second load into the same list would double its
    // entries.
    bool m_keysLoaded = false;
    char m_labels[4][64] = {};
    // Indexes run from 0 to 127 here and in the hold counts; neither checks a plain subscript, so
    // -1 must not reach them.
    std::bitset<128> m_sounding;
    unsigned char m_holdCounts[128] = {};
};
