// The program's own control classes: "SemiStatic" (a static text that can
// be clicked), "ChkBit" (a two-state push button with a bitmap or a text),
// "SpinCtrl" (the up/down control beside numeric fields) and "EnvCtl" (the
// envelope editor). Registered once at start-up.
#pragma once

#include <windows.h>

bool RegisterSemiStatic();
bool RegisterChkBit();
bool RegisterSpinCtrl();
bool RegisterEnvCtl();
// Nothing more to do at application start; kept as the start-up's steps.
inline bool InitSemiStatic() { return true; }
inline bool InitChkBit() { return true; }
inline bool InitSpinCtrl() { return true; }
inline bool InitEnvCtl() { return true; }

// All four; false when any class could not be registered.
bool RegisterControlClasses();

// The module whose resources (bitmaps, cursors) the controls load.
void SetControlResourceModule(HINSTANCE module);
HINSTANCE GetControlResourceModule();

// Copies text leaving out every '&' with the character after it (a final
// '&' is copied): "SNAPTO&n" gives "SNAPTO". Returns the length + 1.
int StripMnemonicPairs(const char* text, char* out, int size);

// Registers one of the program's control classes: arrow cursor, one
// pointer-sized window word; true also when it was registered before.
bool RegisterControlClass(const char* name, WNDPROC procedure, UINT style, HBRUSH background);

// The step key a spin control's scroll code stands for ('+', '-', ']',
// '['), or 0.
int SpinStepKey(int scrollCode);

// Sunken frame over a bordered control's whole window instead of the
// system's border (WM_NCPAINT of the program's controls).
void PaintSunkenBorder(HWND window);
// WM_NCPAINT of the program's controls: true when the window has a border
// and it was painted sunken (the message is then handled).
bool PaintSunkenBorderIfAny(HWND window);
