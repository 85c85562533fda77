// The shapes of Fade/Envelope and Crossfade: the built-in fades a dialog
// offers, the shape each uses now, and the conversions between a fade's
// segments and the envelope's points (x 0..10000 over the length, y
// 0..10000 as the level).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "audio/engine/effects/stock/AudFxStock.h"

struct FadeShape
{
    int stockIndex;
    UINT nameId;
};

enum FadeDialogKind
{
    FadeKindEnvelope = 0,
    FadeKindCrossfade = 1
};

// The shapes a dialog lists, in order; count through *count.
const FadeShape* GetFadeShapes(FadeDialogKind kind, int* count);
// The built-in fade in use (initially linear in for the fade, linear out
// for the crossfade); kept for the program's run.
int GetFadeShapeInUse(FadeDialogKind kind);
void SetFadeShapeInUse(FadeDialogKind kind, int stockIndex);

// The points of a built-in fade: one per segment start and one at the end.
std::vector<POINT> FadePointsFromShape(int stockIndex);
// One segment per pair of neighbouring points (weight the x distance,
// levels the y values over 10000), ended by a segment of weight 0;
// inverted takes the levels as 10000 - y.
std::vector<AudFadeParams> FadeSegmentsFromPoints(const std::vector<POINT>& points, bool inverted);
