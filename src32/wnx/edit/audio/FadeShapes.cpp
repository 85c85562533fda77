/*
 * Keeps the shape lists and the shape in use for each dialog kind, and converts fades both ways.
 * FadePointsFromShape spreads a segment list, ended by weight 0, over x 0..10000;
 * FadeSegmentsFromPoints turns the points back into such a list. The shape in use is shared by all
 * callers.
 */
#include "src32/wnx/edit/audio/FadeShapes.h"

#include "src32/wnx/edit/audio/AudioIds.h"
#include "util/module/MulDiv32.h"

namespace {

const FadeShape kEnvelopeShapes[] = {{4, IDS_AUDCMD_FADE_EXP_IN},     {5, IDS_AUDCMD_FADE_EXP_OUT},
                                     {6, IDS_AUDCMD_FADE_INV_EXP_IN}, {7, IDS_AUDCMD_FADE_INV_EXP_OUT},
                                     {2, IDS_AUDCMD_FADE_LINEAR_IN},  {3, IDS_AUDCMD_FADE_LINEAR_OUT}};
const FadeShape kCrossfadeShapes[] = {
    {5, IDS_AUDCMD_CROSSFADE_EXP}, {7, IDS_AUDCMD_CROSSFADE_INV_EXP}, {3, IDS_AUDCMD_CROSSFADE_LINEAR}};

// Indexed by FadeDialogKind, so the order must follow that enum: envelope first, crossfade second.
int g_inUse[2] = {AudFadeLinearIn, AudFadeLinearOut};

} // namespace

const FadeShape* GetFadeShapes(FadeDialogKind kind, int* count)
{
    if (kind == FadeKindCrossfade)
    {
        *count = static_cast<int>(sizeof kCrossfadeShapes / sizeof kCrossfadeShapes[0]);
        return kCrossfadeShapes;
    }
    *count = static_cast<int>(sizeof kEnvelopeShapes / sizeof kEnvelopeShapes[0]);
    return kEnvelopeShapes;
}

int GetFadeShapeInUse(FadeDialogKind kind)
{
    return g_inUse[kind];
}

void SetFadeShapeInUse(FadeDialogKind kind, int stockIndex)
{
    g_inUse[kind] = stockIndex;
}

std::vector<POINT> FadePointsFromShape(int stockIndex)
{
    std::vector<POINT> points;
    const AudFadeParams* stock = AudGetStockFade(stockIndex);
    if (!stock)
        return points;
    long total = 0;
    for (const AudFadeParams* s = stock; s->weight; ++s)
        total += s->weight;
    long before = 0;
    const AudFadeParams* last = nullptr;
    for (const AudFadeParams* s = stock; s->weight; ++s)
    {
        // x is the share of the weight that lies before the segment: weights 1 and 3 start at 0
        // and 2500. A start level of 1 on a scale of 2 gives y 5000.
        points.push_back({MulDiv32(10000, before, total), MulDiv32(10000, s->startLevel, s->scale)});
        before += s->weight;
        last = s;
    }
    // Only the last segment's end level becomes a point; an inner point takes the start level of
    // the segment that follows it.
    if (last)
        points.push_back({10000, MulDiv32(10000, last->endLevel, last->scale)});
    return points;
}

std::vector<AudFadeParams> FadeSegmentsFromPoints(const std::vector<POINT>& points, bool inverted)
{
    std::vector<AudFadeParams> segments;
    // Written as i + 1 because size() - 1 would wrap round for an empty vector.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const long y0 = inverted ? 10000 - points[i].y : points[i].y;
        const long y1 = inverted ? 10000 - points[i + 1].y : points[i + 1].y;
        const long weight = points[i + 1].x - points[i].x;
        // Two points at the same x would give weight 0, which ends the list and would cut off the
        // segments behind it.
        if (weight > 0)
            segments.push_back({weight, y0, y1, 10000});
    }
    segments.push_back({0, 0, 0, 0});
    return segments;
}
