// The arithmetic of the knob's dial and the slider's track, kept apart from
// drawing so that it can be checked by tables: the angle of a value, the
// value under a pointer, and the pixel of a value along a track.
#pragma once

#include "src32/wnx/panels/model/PanelRect.h"

// Multiplies and divides in 64 bits, rounding half away from zero; -1 when
// the divisor is 0 or the result leaves the 32-bit range (the Windows
// function's answers).
int PanelMulDiv(int number, int numerator, int denominator);

// The value a knob of the range low..high takes for a pointer at (x, y)
// around the centre (cx, cy): 270 degrees clockwise from the lower left,
// with a dead zone at the bottom that belongs to the nearer end.
int KnobValueOfPoint(int low, int high, int cx, int cy, int x, int y);
// The centre of a knob's face, which the pointer turns around.
void KnobCentre(const PanelRect& face, int* cx, int* cy);
// Where an unavailable knob points: half the range above the low end's
// number, before the pointer is held inside the range.
int KnobRestingValue(int low, int high);
// The tip of the knob's pointer for a value, on a radius r around the
// centre.
void KnobPointerTip(int low, int high, int value, int cx, int cy, int r, int* x, int* y);

// A slider's track: the face, the slot the thumb runs along, and whether it
// runs across (a face wider than tall) or upwards.
struct SliderTrack
{
    PanelRect face;
    PanelRect track;
    int thickness = 13;
    bool horizontal = false;
};

// Lays the track out in a face; pictureWidth/Height are the fore face's
// size when it is shown, else 0.
SliderTrack LayoutSliderTrack(const PanelRect& face, int pictureWidth, int pictureHeight);
// The pixel along the track of a value (not clamped).
int SliderPositionOfValue(const SliderTrack& track, int low, int high, int value);
// The value of a pointer coordinate along the track (x across, y upwards).
int SliderValueOfCoordinate(const SliderTrack& track, int low, int high, int coordinate);

// How far a bar meter's lit part reaches into a face of this length (the
// face's width across or height upwards) at a value of low..high.
int MeterLitLength(int length, int low, int high, int value);
