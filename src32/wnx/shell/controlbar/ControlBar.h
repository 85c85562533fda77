// The control bar: a strip docked at the top (or bottom) of the frame with
// the Now time, a measure scroll bar, the transport, loop, record mode,
// step record and Quick Start buttons, the selection's From and Thru, the
// tempo with its spin control, the tempo ratios, the meter/key at Now and
// a Panic button. It mirrors the transport and follows Now through the
// update hints; its buttons post the frame's commands.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The control bar's window, or null while it is hidden.
extern HWND ControlBarWindow;

extern const char kControlBarClass[]; // "CPL.1"

// Registers "CPL.1"; true also when it was registered before.
bool RegisterControlBarClass();
// The dock state at creation: 17 (bottom) when "ControlBarAtBottom" under
// "Control Bar" is nonzero, else 16 (top). A value that earlier builds
// read from the product key itself counts while "Control Bar" has none.
int ReadControlBarDockState();
// Reads the dock state, computes the layout and creates the bar (hidden)
// owned by the frame; 1 on success.
int CreateControlBar(HWND frame);
// The bar's outer size for the program's font; returns the state word
// (16 docked at the top, 17 at the bottom).
int GetControlBarSize(int* width, int* height);
// Puts the bar over the top (or bottom) of the frame's client area.
void PlaceControlBar();
// The start-up step: creates the bar when the frame has none yet, places
// it and shows it. 1 when the bar is up.
int ShowControlBar();
// Raises the visible bar's drawing above the frame's again, where it is the
// first visible window. Where windows are drawn through an X server with no
// window manager (Wine's virtual desktop), a focus change into the frame
// raises the frame's drawing above the bar's, though the bar stays above
// the frame in the window order; the bar does this itself after each such
// change.
void RestackControlBar();
// Raises the bar again once the messages waiting now are handled: the
// frame calls it when it is activated (the focus then moves without the
// focus hook).
void KeepControlBarAbove();

// Redraws the displays that depend on the time: Now, the scroll position,
// the tempo, the meter/key and the tempo ratios.
void ControlBarRefreshNow(long time);
// Play and Record buttons; while either is on the Now scroll bar and the
// Step and record mode buttons are disabled.
void SetControlBarTransportState(int playing, int recording);
// The Loop button is checked when any of the three flags is set.
void SetLoopButton(int stopAt, int rewind, int restart);
// "AutoPunc", "Overwrit" or "Punch" by the record options.
void SetRecordModeButton();
// The active selection's From and Thru.
void UpdateControlBarFromThru();
// Flips the Loop button and applies it.
void ToggleLoopButton();
// Puts tempo ratio 0, 1 or 2 in effect.
void SelectTempoRatio(int index);

// The tempo spin's limits, in hundredths of a beat per minute.
enum
{
    ControlBarMinTempo = 800,
    ControlBarMaxTempo = 25000
};

// "Stretch Audio": tempo edits from the spin hand the tempo map before the
// edit to the tempo view's stretch hook, 500 ms after the last step.
extern int ControlBarStretchAudio;
// The stretch hook (old map, song's map); null until the tempo view sets
// it.
class CTempoMap;
extern void (*StretchAudioForTempoEdit)(const CTempoMap* before, const CTempoMap* after);
