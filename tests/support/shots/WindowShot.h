// Screenshots of the program's windows, taken by test programs as artifacts
// of a test run. The test prefix runs a virtual desktop, so Wine draws every
// window whole (frame and caption included) into its own surface, from
// which the shot is read back.
#pragma once
#include <windows.h>
#include <string>

namespace vlwtest {

// The folder the shots land in: %VLW_SHOT_DIR% when set, else T:\shots.
std::wstring ShotFolder();

// Paints the window and its children now and writes it, frame included, as
// a 24-bit BMP named NAME.bmp into ShotFolder(). Returns the path written,
// or an empty string if the window could not be read back or written.
std::wstring SaveWindowShot(HWND window, const std::wstring& name);

} // namespace vlwtest
