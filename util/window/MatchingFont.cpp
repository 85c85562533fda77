// Fonts matching a device context's font.
#include "util/window/MatchingFont.h"

HFONT CreateMatchingFont(HDC dc, HDC other)
{
    TEXTMETRICA metrics;
    if (!GetTextMetricsA(dc, &metrics))
        return nullptr;
    char face[LF_FACESIZE] = "";
    if (!GetTextFaceA(dc, sizeof(face), face))
        return nullptr;

    // The metrics' pitch bit means the opposite of the font request's:
    // TMPF_FIXED_PITCH set marks a variable-pitch font.
    BYTE family = metrics.tmPitchAndFamily & 0xF0;
    BYTE pitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH;

    return CreateFontA(metrics.tmHeight, 0, 0, 0, metrics.tmWeight, metrics.tmItalic,
                       metrics.tmUnderlined, metrics.tmStruckOut, metrics.tmCharSet,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       family | pitch, face);
}
