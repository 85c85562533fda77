// Screenshots of the program's windows, taken by test programs as artifacts
// of a test run. The test prefix runs a virtual desktop, so Wine draws every
// window whole (frame and caption included) into its own surface, from
// which the shot is read back.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace vlwtest {

// The folder the shots land in: %VLW_SHOT_DIR% when set, else T:\shots.
std::wstring ShotFolder();

// Paints the window and its children now and writes it, frame included, as
// a 24-bit BMP named NAME.bmp into ShotFolder(). Returns the path written,
// or an empty string if the window could not be read back or written.
std::wstring SaveWindowShot(HWND window, const std::wstring& name);

// A shot read back from its file, so that a test checks what the picture
// shows; empty (width 0) when the file is not a shot.
class ShotPicture {
public:
    explicit ShotPicture(const std::wstring& path);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour at x, y from the window's top-left corner (frame
    // included); CLR_INVALID outside the picture.
    COLORREF At(int x, int y) const;
    // Whether the rectangle, in the same coordinates, holds a pixel of the
    // colour, or (Differs) one of another colour.
    bool Holds(const RECT& area, COLORREF colour) const;
    bool Differs(const RECT& area, COLORREF colour) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_bits;
};

// child's client rectangle in the coordinates of the shot of top.
RECT ShotRect(HWND top, HWND child);

} // namespace vlwtest
