/*
 * Paints panel widgets with GDI, whole or after a change of value. PaintWidget walks the tree: a
 * cluster paints its shadow, background and label, then its children from last to first, so a
 * child with a lower index lies on top. Other widgets paint frame, face, value, label and, when
 * unavailable, a hatch. RedrawWidgetValueOn needs the old value, because knobs and sliders repaint
 * only around the old and new positions, and it clips out the siblings lying above.
 * FillWidgetBackground supplies what lies beneath a widget by asking its parents.
 */
#include "src32/wnx/panels/draw/WidgetPaint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"
#include "src32/wnx/panels/model/PanelIntFormat.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "util/window/Draw3dRect.h"

namespace {

// Drawing takes the widget's rectangles cut to the range that can be drawn,
// so that its insets and halves stay in range whatever a record held.
RECT toRect(const PanelRect& stored)
{
    const PanelRect r = PanelDrawable(stored);
    return {r.left, r.top, r.right, r.bottom};
}

// Works on its own copy. A rectangle narrower than twice d comes out with left beyond right.
RECT inset(RECT r, int d)
{
    ::InflateRect(&r, -d, -d);
    return r;
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    // Unlike Rectangle, this fill ignores the current pen and brush, and the background colour is
    // put back afterwards.
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// A rectangle filled with a colour and outlined with the current pen.
void fillWithPen(HDC dc, const RECT& rect, COLORREF colour)
{
    // The brush has to be out of the device context before it is deleted, so the old one is
    // selected first.
    HBRUSH brush = ::CreateSolidBrush(colour);
    HGDIOBJ old = ::SelectObject(dc, brush);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
}

// 8 by 8 monochrome patterns: a fine dither for textured edges and a
// diagonal hatch for shadows and unavailable widgets.
HBRUSH patternBrush(const WORD (&rows)[8])
{
    // Rows of a bitmap given to CreateBitmap are padded to 16 bits, hence one WORD for 8 pixels.
    // The pattern brush keeps its own copy, so the bitmap can go at once.
    HBITMAP bits = ::CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = ::CreatePatternBrush(bits);
    ::DeleteObject(bits);
    return brush;
}
const WORD kDither[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
const WORD kHatch[8] = {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE};

// Paints rectangles through a pattern with the given colours (the pattern's
// 0 bits take the text colour, its 1 bits the background colour).
void paintPattern(HDC dc, const WORD (&rows)[8], const RECT& rect, COLORREF text, COLORREF back, int rop2)
{
    HBRUSH brush = patternBrush(rows);
    // RestoreDC brings back the pen, both colours and the drawing mode, and it takes the brush out
    // of the device context so that it can be deleted.
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
    ::SetROP2(dc, rop2);
    // Without a pen a rectangle leaves its right and bottom edges out.
    ::Rectangle(dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    ::RestoreDC(dc, saved);
    ::DeleteObject(brush);
}

const PanelSystemColours& sys()
{
    return GetPanelSystemColours();
}

bool faceShown(const CSharedBitmap& face, uintptr_t inUse)
{
    return IsPanelFaceShown(face, inUse);
}

void drawFaceInset(HDC dc, const CSharedBitmap& face, const RECT& f, COLORREF tint)
{
    // Leaves a border of one pixel around the picture: a face from 0 to 20 gets a picture 18 wide
    // at 1. A face of 2 pixels or less gives a size that is not drawn.
    DrawSharedBitmapTransparent(dc, face, f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2, tint);
}

HFONT labelFontOf(CWidget*)
{
    // The stock font stands in while the program's font does not exist; it needs no deleting.
    return UiSmallFont ? UiSmallFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

HFONT valueFontOf(CWidget*)
{
    return UiFont ? UiFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

bool available(CWidget* w)
{
    return w->IsAvailable() != 0;
}

bool on(CWidget* w)
{
    // A value other than low counts as on, so a range of 0 to 127 is on from 1, and a range that
    // runs downwards works too. An unavailable widget is off whatever its value.
    return available(w) && w->GetValueRaw() != w->low;
}

// A text centred at the top of a rectangle, clipped to a wider one.
void drawCentredText(HDC dc, HFONT font, COLORREF back, COLORREF colour, const RECT& at, const RECT& clip,
                     const char* text)
{
    // With TA_CENTER the x given is the text's middle, so a text wider than its rectangle spills
    // evenly to both sides until the clip cuts it.
    const int saved = ::SaveDC(dc);
    ::SelectObject(dc, font);
    ::SetBkColor(dc, back);
    ::SetTextColor(dc, colour);
    ::SetTextAlign(dc, TA_CENTER | TA_TOP);
    ::SetBkMode(dc, TRANSPARENT);
    ::ExtTextOutA(dc, (at.left + at.right) / 2, at.top, ETO_CLIPPED, &clip, text, static_cast<UINT>(std::strlen(text)),
                  nullptr);
    ::RestoreDC(dc, saved);
}

RECT sidewaysClip(CWidget* widget, const RECT& rect, bool useParent)
{
    // Top and bottom stay those of the text's rectangle; only the sides widen, to the widget's own
    // bounds or to just inside the parent's edge. A long label may thus run past its widget but
    // not over the parent's frame.
    RECT clip = rect;
    const RECT limit = useParent && widget->GetParent() ? inset(toRect(widget->GetParent()->bounds), 1)
                                                        : toRect(widget->bounds);
    clip.left = limit.left;
    clip.right = limit.right;
    return clip;
}

void drawFrame(HDC dc, CWidget* widget)
{
    if (!widget->IsShown() || !widget->framed)
        return;
    const RECT b = toRect(widget->bounds);
    Draw3dRectOutset(dc, b);
    // The fill stays one pixel inside so that the raised edge just drawn is kept.
    FillWidgetBackground(dc, widget, inset(b, 1));
}

void drawLabel(HDC dc, CWidget* widget)
{
    const char* label = widget->GetLabel();
    if (!widget->IsShown() || !widget->showLabel || !label || !*label)
        return;
    const int kind = widget->GetKind();
    // A text widget shows its label as its face in drawText, and an image widget shows none.
    if (kind == WidgetText || kind == WidgetImage)
        return;
    const RECT r = toRect(widget->labelRect);
    FillWidgetBackground(dc, widget, r);
    // A cluster's label is clipped to the cluster itself, the labels of other kinds to their
    // parent.
    drawCentredText(dc, kind == WidgetCluster && UiFont ? UiFont : labelFontOf(widget), widget->offColour,
                    widget->labelColour, r, sidewaysClip(widget, r, kind != WidgetCluster), label);
}

void drawUnavailableHatch(HDC dc, CWidget* widget)
{
    if (!widget->IsShown() || available(widget))
        return;
    // R2_MASKNOTPEN ANDs the screen with the inverted brush. The pattern's 0 bits are black and
    // leave the pixel as it is, its 1 bits are white and turn it black, so the widget stays
    // visible between the hatch lines.
    paintPattern(dc, kHatch, toRect(widget->bounds), RGB(0, 0, 0), RGB(255, 255, 255), R2_MASKNOTPEN);
}

// Buttons and LEDs.

void drawButton(HDC dc, CWButton* w)
{
    RECT f = toRect(w->faceRect);
    if (on(w))
    {
        // A missing picture for the on state falls back to the drawn button, even when there is
        // one for the off state.
        if (faceShown(w->foreFace, w->foreFaceInUse))
            drawFaceInset(dc, w->foreFace, f, RGB(255, 255, 255));
        else
        {
            fillWithPen(dc, f, w->onColour);
            Draw3dRectInset(dc, inset(f, 1));
        }
        return;
    }
    if (faceShown(w->backFace, w->backFaceInUse))
    {
        drawFaceInset(dc, w->backFace, f, RGB(255, 255, 255));
        return;
    }
    fillWithPen(dc, f, w->offColour);
    // Inside the pen's outline comes the raised edge, and inside that two dithered strips. For a
    // face from 0 to 20 the edge runs at 1 and 18, and the strips take rows 2 to 3 and 16 to 17.
    f = inset(f, 1);
    Draw3dRectOutset(dc, f);
    const RECT r = inset(f, 1);
    paintPattern(dc, kDither, {r.left, r.top, r.right, r.top + 2}, w->offColour, sys().buttonHighlight, R2_COPYPEN);
    paintPattern(dc, kDither, {r.left, r.bottom - 2, r.right, r.bottom}, w->offColour, sys().buttonShadow,
                 R2_COPYPEN);
}

// GDI draws the arc counterclockwise by default, from the ray through the first point to the ray
// through the second. The points need not lie on the ellipse, so callers pass corners of the box
// to get half circles.
void arcWithPen(HDC dc, COLORREF colour, const RECT& box, POINT from, POINT to)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::Arc(dc, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void drawLed(HDC dc, CWLed* w)
{
    const RECT f = toRect(w->faceRect);
    // The drawn circle takes its diameter from the face's width alone and hangs from the face's
    // top.
    const int d = f.right - f.left;
    // The background comes first because the circle leaves the corners free and a picture's key
    // colour lets it through.
    FillWidgetBackground(dc, w, f);
    const bool lit = on(w);
    const CSharedBitmap& face = lit ? w->foreFace : w->backFace;
    if (faceShown(face, lit ? w->foreFaceInUse : w->backFaceInUse))
    {
        drawFaceInset(dc, face, f, RGB(255, 255, 255));
        return;
    }
    const RECT square = {f.left, f.top, f.right, f.top + d};
    // From top right counterclockwise to bottom left is the upper left half. With shadow there and
    // highlight on the lower right half, the rim looks sunken.
    arcWithPen(dc, sys().buttonShadow, square, {square.right, square.top}, {square.left, square.bottom});
    arcWithPen(dc, sys().buttonHighlight, square, {square.left, square.bottom}, {square.right, square.top});
    HBRUSH brush = ::CreateSolidBrush(lit ? w->onColour : w->offColour);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Ellipse(dc, f.left, f.top, f.right - 1, f.top + d - 1);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
    // A small LED gets two white pixels as its glint, since an arc would have no room.
    if (d - 1 <= 12)
    {
        ::SetPixel(dc, f.left + 2, f.top + 3, RGB(255, 255, 255));
        ::SetPixel(dc, f.left + 3, f.top + 2, RGB(255, 255, 255));
    }
    else
    {
        // The glint's box grows with the LED: a width of 25 gives 24 * 5 / 8 = 15 and a box from 3
        // to 12. At the smallest width that comes here, 14, the box still runs from 3 to 5.
        const int b = (d - 1) * 5 / 8;
        arcWithPen(dc, sys().buttonHighlight, {f.left + 3, f.top + 3, f.left + b - 3, f.top + b - 3},
                   {f.left + 5, f.top}, {f.left, f.top + 4});
    }
}

// Knobs.

struct KnobShape
{
    // The centre, the diameter of the body and how far the pointer reaches from the centre.
    int cx, cy, d, r;
    bool pictureBody, picturePointer;
};

KnobShape knobShape(CWKnob* w)
{
    const RECT f = toRect(w->faceRect);
    KnobShape k;
    KnobCentre(PanelDrawable(w->faceRect), &k.cx, &k.cy);
    k.d = std::min(f.right - f.left, f.bottom - f.top);
    k.pictureBody = faceShown(w->backFace, w->backFaceInUse);
    k.picturePointer = faceShown(w->foreFace, w->foreFaceInUse);
    // A pointer picture is centred on the tip, so its reach is cut to four fifths to keep more of
    // it over the body: a diameter of 50 gives 20 instead of 25.
    k.r = k.picturePointer ? (k.d / 2) * 4 / 5 : k.d / 2;
    return k;
}

void drawKnobBody(HDC dc, CWKnob* w, const KnobShape& k)
{
    const RECT f = toRect(w->faceRect);
    if (k.pictureBody)
    {
        DrawSharedBitmapTransparent(dc, w->backFace, f.left + 1, f.top + 1, k.d - 2, k.d - 2, RGB(255, 255, 255));
        return;
    }
    // Nothing is saved here: the stock black pen and white brush are left selected, which also
    // frees the solid brush for deletion. Code that draws after this must select its own pen.
    HBRUSH brush = ::CreateSolidBrush(w->offColour);
    ::SelectObject(dc, brush);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Ellipse(dc, f.left, f.top, f.left + k.d, f.top + k.d);
    const RECT in = {f.left + 1, f.top + 1, f.left + k.d - 1, f.top + k.d - 1};
    // White on the upper left half and shadow on the lower right make the knob look raised, the
    // reverse of the LED's rim.
    arcWithPen(dc, RGB(255, 255, 255), in, {in.right, in.top}, {in.left, in.bottom});
    arcWithPen(dc, sys().buttonShadow, in, {in.left, in.bottom}, {in.right, in.top});
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(brush);
}

int clampToRange(CWidget* w, int v)
{
    // Low may be above high, so the ends are sorted first: with low 127 and high 0, a value of 200
    // becomes 127.
    const int lo = std::min(w->low, w->high);
    const int hi = std::max(w->low, w->high);
    return v < lo ? lo : v > hi ? hi : v;
}

// The area that drawKnobPointer covers at a value. The two must change together, because
// redrawKnob wipes the old pointer only within this box.
RECT knobPointerBox(CWKnob* w, const KnobShape& k, int value)
{
    int px, py;
    KnobPointerTip(w->low, w->high, clampToRange(w, value), k.cx, k.cy, k.r, &px, &py);
    if (k.picturePointer)
    {
        const int iw = w->foreFace.GetWidth();
        const int ih = w->foreFace.GetHeight();
        const int left = px - (iw + 1) / 2;
        const int top = py - (ih + 1) / 2;
        return {left, top, left + iw, top + ih};
    }
    // The margin takes in the lines shifted by one to the left and up, and the right and bottom
    // edges that lie outside a clip: a tip at 30 and a centre at 20 give 19 to 32.
    return {std::min(px, k.cx) - 1, std::min(py, k.cy) - 1, std::max(px, k.cx) + 2, std::max(py, k.cy) + 2};
}

void drawKnobPointer(HDC dc, CWKnob* w, const KnobShape& k, int value)
{
    int px, py;
    KnobPointerTip(w->low, w->high, clampToRange(w, value), k.cx, k.cy, k.r, &px, &py);
    if (k.picturePointer)
    {
        DrawSharedBitmapTransparent(dc, w->foreFace, px - (w->foreFace.GetWidth() + 1) / 2,
                                    py - (w->foreFace.GetHeight() + 1) / 2, kOwnSize, kOwnSize, RGB(255, 255, 255));
        return;
    }
    // Three lines side by side, one moved left, one moved up and one in place, make the pointer
    // thicker than its one-pixel pen.
    HPEN pen = ::CreatePen(PS_SOLID, 1, w->onColour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, px - 1, py, nullptr);
    ::LineTo(dc, k.cx - 1, k.cy);
    ::MoveToEx(dc, px, py - 1, nullptr);
    ::LineTo(dc, k.cx, k.cy - 1);
    ::MoveToEx(dc, px, py, nullptr);
    ::LineTo(dc, k.cx, k.cy);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void drawKnob(HDC dc, CWKnob* w)
{
    const KnobShape k = knobShape(w);
    drawKnobBody(dc, w, k);
    // An unavailable knob points to its resting value instead of its current one.
    drawKnobPointer(dc, w, k, available(w) ? w->GetValueRaw() : KnobRestingValue(w->low, w->high));
}

void redrawKnob(HDC dc, CWKnob* w, int oldValue)
{
    const KnobShape k = knobShape(w);
    const RECT box = knobPointerBox(w, k, oldValue);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    // Painting the body again under the clip erases the old pointer and leaves the rest of the
    // knob alone. The clip is lifted before the new pointer is drawn, as that one may lie outside
    // the old box.
    drawKnobBody(dc, w, k);
    ::RestoreDC(dc, saved);
    drawKnobPointer(dc, w, k, w->GetValueRaw());
}

// Sliders.

void drawSliderBackground(HDC dc, CWSlider* w)
{
    const RECT f = toRect(w->faceRect);
    // Needed under both forms: the track covers only part of the face, and a face picture lets its
    // key colour through.
    FillWidgetBackground(dc, w, f);
    if (faceShown(w->backFace, w->backFaceInUse))
        drawFaceInset(dc, w->backFace, f, RGB(255, 255, 255));
    else
        fillSolid(dc, toRect(w->geometry.track), RGB(0, 0, 0));
}

void drawSliderThumb(HDC dc, CWSlider* w, int value)
{
    const SliderTrack& s = w->geometry;
    const RECT f = toRect(w->faceRect);
    int v = clampToRange(w, value);
    // An unavailable slider rests its thumb at low.
    if (!available(w))
        v = w->low;
    // This is the middle of the thumb along the track, so drawing starts half a thickness before
    // it: position 100 with thickness 11 covers 95 up to 106, and a thumb picture 96 up to 105.
    const int p = PanelDrawable(SliderPositionOfValue(s, w->low, w->high, v));
    const int t = PanelDrawable(s.thickness);
    if (faceShown(w->foreFace, w->foreFaceInUse))
    {
        if (s.horizontal)
            DrawSharedBitmapTransparent(dc, w->foreFace, p - t / 2 + 1, f.top + 1, t - 2, f.bottom - f.top - 2,
                                        RGB(255, 255, 255));
        else
            DrawSharedBitmapTransparent(dc, w->foreFace, f.left + 1, p - t / 2 + 1, f.right - f.left - 2, t - 2,
                                        RGB(255, 255, 255));
        return;
    }
    // The plain thumb: a framed plate with textured edges and a grip line.
    const RECT thumb = s.horizontal ? RECT{p - t / 2, f.top, p - t / 2 + t, f.bottom}
                                    : RECT{f.left, p - t / 2, f.right, p - t / 2 + t};
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, thumb.left, thumb.top, thumb.right, thumb.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    // From the outside in: the black outline, the fill with its raised edge, then the dithered
    // strips on the two ends that face along the track.
    RECT body = inset(thumb, 1);
    fillSolid(dc, body, w->offColour);
    Draw3dRectOutset(dc, body);
    const RECT r = inset(body, 1);
    if (s.horizontal)
    {
        paintPattern(dc, kDither, {r.left, r.top, r.left + 2, r.bottom}, w->offColour, sys().buttonHighlight,
                     R2_COPYPEN);
        paintPattern(dc, kDither, {r.right - 2, r.top, r.right, r.bottom}, w->offColour, sys().buttonShadow,
                     R2_COPYPEN);
    }
    else
    {
        paintPattern(dc, kDither, {r.left, r.top, r.right, r.top + 2}, w->offColour, sys().buttonHighlight,
                     R2_COPYPEN);
        paintPattern(dc, kDither, {r.left, r.bottom - 2, r.right, r.bottom}, w->offColour, sys().buttonShadow,
                     R2_COPYPEN);
    }
    // The grip runs across the track and stops short of both ends by an eighth of the thumb's
    // length, at least 2 pixels: a length of 40 leaves 5.
    const int length = s.horizontal ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    const int m = std::max(length / 8, 2);
    const int c = t / 2;
    // Shadow, on colour and highlight lie next to each other around the middle: with thickness 11
    // at offsets 4, 5 and 6.
    const COLORREF lines[3] = {sys().buttonShadow, w->onColour, sys().buttonHighlight};
    for (int i = 0; i < 3; ++i)
    {
        HPEN pen = ::CreatePen(PS_SOLID, 1, lines[i]);
        HGDIOBJ old = ::SelectObject(dc, pen);
        if (s.horizontal)
        {
            ::MoveToEx(dc, thumb.left + c - 1 + i, thumb.top + m, nullptr);
            ::LineTo(dc, thumb.left + c - 1 + i, thumb.top + length - m);
        }
        else
        {
            ::MoveToEx(dc, thumb.left + m, thumb.top + c - 1 + i, nullptr);
            ::LineTo(dc, thumb.left + length - m, thumb.top + c - 1 + i);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

// The pixels drawSliderThumb covers, with the same inset of one for a picture. redrawSlider copies
// just these areas, so a change to the thumb's shape must be made in both.
RECT sliderThumbRect(CWSlider* w, int value)
{
    const SliderTrack& s = w->geometry;
    const RECT f = toRect(w->faceRect);
    const int p = PanelDrawable(SliderPositionOfValue(s, w->low, w->high, value));
    const int t = PanelDrawable(s.thickness);
    if (faceShown(w->foreFace, w->foreFaceInUse))
        return s.horizontal ? RECT{p - t / 2 + 1, f.top + 1, p - t / 2 + t - 1, f.bottom - 1}
                            : RECT{f.left + 1, p - t / 2 + 1, f.right - 1, p - t / 2 + t - 1};
    return s.horizontal ? RECT{p - t / 2, f.top, p - t / 2 + t, f.bottom}
                        : RECT{f.left, p - t / 2, f.right, p - t / 2 + t};
}

void drawSlider(HDC dc, CWSlider* w)
{
    drawSliderBackground(dc, w);
    drawSliderThumb(dc, w, w->GetValueRaw());
}

// Only the two thumb positions are drawn again, from a picture of the face
// made off the screen, so that the thumb never flickers.
void redrawSlider(HDC dc, CWSlider* w, int oldValue)
{
    const SliderTrack& s = w->geometry;
    // Several values may fall on the same pixel of the track; then the thumb has not moved and
    // nothing is copied.
    if (SliderPositionOfValue(s, w->low, w->high, oldValue) ==
        SliderPositionOfValue(s, w->low, w->high, w->GetValueRaw()))
        return;
    const RECT f = toRect(w->faceRect);
    const int fw = std::max<int>(f.right - f.left, 1);
    const int fh = std::max<int>(f.bottom - f.top, 1);
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bits = ::CreateCompatibleBitmap(dc, fw, fh);
    if (!memory || !bits)
    {
        // Either one may have been made without the other. The slider is then drawn straight onto
        // the device.
        if (bits)
            ::DeleteObject(bits);
        if (memory)
            ::DeleteDC(memory);
        drawSlider(dc, w);
        return;
    }
    HGDIOBJ oldBits = ::SelectObject(memory, bits);
    HPALETTE oldPalette = HalftonePalette ? ::SelectPalette(memory, HalftonePalette, TRUE) : nullptr;
    ::SetViewportOrgEx(memory, -f.left, -f.top, nullptr);
    // The viewport origin moves the face's corner to the bitmap's 0, 0, so drawing and copying use
    // panel coordinates in both device contexts. With the face at 200, x 205 lands on the bitmap's
    // column 5.
    drawSlider(memory, w);
    const RECT a = sliderThumbRect(w, oldValue);
    const RECT b = sliderThumbRect(w, w->GetValueRaw());
    RECT both;
    // Only the part within the face is copied, because the bitmap holds nothing outside it.
    auto copy = [&](const RECT& r) {
        RECT c;
        if (::IntersectRect(&c, &r, &f))
            ::BitBlt(dc, c.left, c.top, c.right - c.left, c.bottom - c.top, memory, c.left, c.top, SRCCOPY);
    };
    // Overlapping positions are copied in one go, so the old thumb and the new one change
    // together: 95 to 106 and 100 to 111 become 95 to 111. Positions apart are copied singly and
    // the track between them is left alone.
    if (::IntersectRect(&both, &a, &b))
    {
        ::UnionRect(&both, &a, &b);
        copy(both);
    }
    else
    {
        copy(a);
        copy(b);
    }
    if (oldPalette)
        ::SelectPalette(memory, oldPalette, TRUE);
    ::SelectObject(memory, oldBits);
    ::DeleteObject(bits);
    ::DeleteDC(memory);
}

// Meters, texts and images.

void drawMeter(HDC dc, CWBarMeter* w)
{
    const RECT f = toRect(w->faceRect);
    const int fw = f.right - f.left;
    const int fh = f.bottom - f.top;
    const int v = w->GetValueRaw();
    // A meter wider than tall fills from left to right; a square one counts as upright and fills
    // from the bottom.
    const bool horizontal = fh < fw;
    RECT lit, unlit;
    if (horizontal)
    {
        // The unlit part begins where the lit one ends, so the two never overlap. A lit length of
        // 40 in a width of 100 gives 1 to 40 lit and 40 to 99 unlit.
        lit = {f.left + 1, f.top, f.left + MeterLitLength(fw, w->low, w->high, v), f.bottom};
        unlit = {lit.right, f.top, f.right - 1, f.bottom};
    }
    else
    {
        lit = {f.left + 1, f.bottom - MeterLitLength(fh, w->low, w->high, v), f.right, f.bottom};
        unlit = {f.left + 1, f.top, f.right, lit.top};
    }
    // A picture is stretched over the whole meter and clipped to its part, so it stands still
    // while the value uncovers more or less of it. At the ends of the range one part may be empty
    // and is skipped.
    auto part = [&](const RECT& r, const CSharedBitmap& face, uintptr_t inUse, COLORREF colour) {
        if (r.left >= r.right || r.top >= r.bottom)
            return;
        if (faceShown(face, inUse))
            DrawSharedBitmapStretched(dc, face, {f.left, f.top, f.left + fw, f.top + fh}, r);
        else
            fillSolid(dc, r, colour);
    };
    part(lit, w->foreFace, w->foreFaceInUse, w->onColour);
    // The outline follows the fills, which would otherwise cover it; it uses whatever pen the
    // device context holds.
    part(unlit, w->backFace, w->backFaceInUse, w->offColour);
    ::MoveToEx(dc, f.left, f.bottom - 1, nullptr);
    ::LineTo(dc, f.left, f.top);
    ::LineTo(dc, f.right - 1, f.top);
    ::LineTo(dc, f.right - 1, f.bottom - 1);
    ::LineTo(dc, f.left, f.bottom - 1);
}

void drawText(HDC dc, CWText* w)
{
    const RECT f = toRect(w->faceRect);
    FillWidgetBackground(dc, w, f);
    const char* label = w->GetLabel();
    if (!w->IsShown() || !label)
        return;
    char text[256];
    CDependent* formula = w->GetValueFormulaNode();
    // The number shown is the formula's value, while the colour below follows the widget's own
    // value. Without a formula the 0 passed is not used.
    FormatTextWidget(label, formula != nullptr, formula ? formula->GetValue() : 0, text, sizeof text);
    // At low the text takes the off colour, at other values the on colour.
    const COLORREF colour = available(w) ? (w->GetValueRaw() == w->low ? w->offColour : w->onColour)
                                         : sys().buttonText;
    drawCentredText(dc, labelFontOf(w), w->offColour, colour, f, f, text);
}

void drawImage(HDC dc, CWImage* w)
{
    if (!w->IsShown())
        return;
    const RECT f = toRect(w->faceRect);
    bool drawn = false;
    // DrawSharedBitmapStretched counts right and bottom as inside, so they are one less than the
    // face's.
    const RECT destination = {f.left, f.top, f.right - 1, f.bottom - 1};
    if (w->backFaceInUse && w->backFace.HasPixels())
    {
        DrawSharedBitmapStretched(dc, w->backFace, destination, f);
        drawn = true;
    }
    // Drawn second, over the same rectangle and without a key colour, so it covers the back face.
    if (w->foreFaceInUse && w->foreFace.HasPixels())
    {
        DrawSharedBitmapStretched(dc, w->foreFace, destination, f);
        drawn = true;
    }
    // An image with neither picture shows a raised plate over its whole bounds.
    if (!drawn)
    {
        const RECT b = toRect(w->bounds);
        Draw3dRectOutset(dc, b);
        FillWidgetBackground(dc, w, inset(b, 1));
    }
}

void drawDropShadow(HDC dc, CWCluster* c)
{
    if (!c->IsShown() || !c->dropShadow)
        return;
    const RECT b = toRect(c->bounds);
    // One strip lies below, moved 5 to the right, the other at the right, starting 5 down. Bounds
    // of 100 by 50 at 0, 0 give 5 to 105 by 50 to 55 and 100 to 105 by 5 to 51. They share a row,
    // which does no harm because masking twice with the same pattern changes nothing more.
    paintPattern(dc, kHatch, {b.left + 5, b.bottom, b.right + 5, b.bottom + 5}, RGB(0, 0, 0), RGB(255, 255, 255),
                 R2_MASKNOTPEN);
    paintPattern(dc, kHatch, {b.right, b.top + 5, b.right + 5, b.bottom + 1}, RGB(0, 0, 0), RGB(255, 255, 255),
                 R2_MASKNOTPEN);
}

bool meetsUpdate(CWidget* widget, const RECT* update, POINT origin)
{
    if (!update)
        return true;
    // The origin is taken off the bounds to bring them into the update rectangle's coordinates: a
    // left of 300 with origin 250 is compared as 50.
    RECT b = toRect(widget->bounds);
    ::OffsetRect(&b, -origin.x, -origin.y);
    if (widget->dropShadow)
    {
        // Matches the 5 pixels by which drawDropShadow reaches beyond the bounds; otherwise an
        // update touching only the shadow would not repaint it.
        b.right += 5;
        b.bottom += 5;
    }
    RECT meet;
    return ::IntersectRect(&meet, &b, update) != 0;
}

} // namespace

void FormatTextWidget(const char* label, bool hasFormula, int value, char* out, int size)
{
    if (size <= 0)
        return;
    // The output takes at most 255 characters and the terminator, even in a larger buffer.
    const int limit = std::min(size, 256);
    // The text goes through "%s", so percent signs in a label are not taken as conversions.
    auto asWritten = [&](const char* text) { std::snprintf(out, static_cast<size_t>(limit), "%s", text); };
    if (!hasFormula)
    {
        asWritten(label);
        return;
    }
    // An empty label with a formula shows the bare number.
    if (!*label)
    {
        std::snprintf(out, static_cast<size_t>(limit), "%d", value);
        return;
    }
    // One integer conversion at most (flags, width and an "l" allowed);
    // anything else is shown as written.
    std::string text;
    int conversions = 0;
    for (const char* p = label; *p;)
    {
        if (*p != '%')
        {
            text += *p++;
            continue;
        }
        // A doubled percent sign becomes one only here; a label shown as written keeps both.
        if (p[1] == '%')
        {
            text += '%';
            p += 2;
            continue;
        }
        PanelIntConversion conversion;
        // An unreadable conversion or a second one gives up on the whole label: with value 64,
        // "Vol %d" shows "Vol 64", but "%d of %d" stays as it is.
        if (!ReadPanelIntConversion(p, "diuxX", false, &conversion) || ++conversions > 1)
        {
            asWritten(label);
            return;
        }
        AppendPanelIntConversion(conversion, value, limit - 1, &text);
        p += conversion.length;
    }
    asWritten(text.c_str());
}

void FillWidgetBackground(HDC dc, CWidget* widget, const RECT& rect)
{
    // A widget that is not a cluster has no background of its own and passes the rectangle up.
    // When it is hidden or has no parent, nothing is painted.
    if (widget->GetKind() != WidgetCluster)
    {
        if (widget->IsShown() && widget->GetParent())
            FillWidgetBackground(dc, widget->GetParent(), rect);
        return;
    }
    if (faceShown(widget->backFace, widget->backFaceInUse))
    {
        // Anchoring the tiles at the cluster's corner makes pieces filled at different times join
        // up. The minimum keeps the origin from lying beyond the rectangle, as TileSharedBitmap
        // needs.
        TileSharedBitmap(dc, widget->backFace, rect, std::min<int>(widget->bounds.left, rect.left),
                         std::min<int>(widget->bounds.top, rect.top), widget->offColour);
        return;
    }
    // A cluster without a shown picture lets its parent's background through; its own off colour
    // is used only at the top of the tree.
    if (widget->GetParent())
        FillWidgetBackground(dc, widget->GetParent(), rect);
    else
        fillSolid(dc, rect, widget->offColour);
}

// Cuts out of the clip what PaintWidget would have painted above the widget. The clip stays
// changed, so the caller must save and restore the device context.
void ExcludeHigherSiblings(HDC dc, CWidget* widget)
{
    // Each level up the tree is checked as well, because a sibling of the parent may cover the
    // widget too.
    for (CWidget* w = widget; w && w->GetParent(); w = w->GetParent())
    {
        CWCluster* parent = w->GetParent();
        for (int i = 0; i < parent->GetChildCount(); ++i)
        {
            CWidget* sibling = parent->GetChild(i);
            // Children are painted from last to first, so only those before this one lie above it:
            // for child 2, children 0 and 1 are cut out.
            if (sibling == w)
                break;
            if (sibling->IsShown())
                ::ExcludeClipRect(dc, sibling->bounds.left, sibling->bounds.top, sibling->bounds.right,
                                  sibling->bounds.bottom);
        }
    }
}

void DrawWidgetValueNumber(HDC dc, CWidget* widget, int value)
{
    if (!widget->IsShown() || !widget->showValue || !available(widget))
        return;
    const int kind = widget->GetKind();
    // These kinds have no separate number beside their face.
    if (kind == WidgetText || kind == WidgetImage || kind == WidgetCluster)
        return;
    const int saved = ::SaveDC(dc);
    // Not every caller has cut the siblings out; doing it twice leaves the same clip.
    if (widget->GetParent())
        ExcludeHigherSiblings(dc, widget);
    const RECT r = toRect(widget->valueRect);
    // Filling the background first wipes the former number.
    FillWidgetBackground(dc, widget, r);
    // The longest 32-bit number, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    drawCentredText(dc, valueFontOf(widget), widget->offColour, widget->valueColour, r,
                    sidewaysClip(widget, r, true), text);
    ::RestoreDC(dc, saved);
}

void DrawWidgetValueText(HDC dc, CWidget* widget)
{
    DrawWidgetValueNumber(dc, widget, widget->GetValueRaw());
}

void DrawWidgetFace(HDC dc, CWidget* widget)
{
    // The casts rely on GetKind naming the widget's actual class, so a new kind needs both.
    switch (widget->GetKind())
    {
    case WidgetButton: drawButton(dc, static_cast<CWButton*>(widget)); break;
    case WidgetKnob: drawKnob(dc, static_cast<CWKnob*>(widget)); break;
    case WidgetSlider: drawSlider(dc, static_cast<CWSlider*>(widget)); break;
    case WidgetLed: drawLed(dc, static_cast<CWLed*>(widget)); break;
    case WidgetMeter: drawMeter(dc, static_cast<CWBarMeter*>(widget)); break;
    case WidgetText: drawText(dc, static_cast<CWText*>(widget)); break;
    case WidgetImage: drawImage(dc, static_cast<CWImage*>(widget)); break;
    // A cluster's face is its whole subtree; the null update rectangle paints it without skipping.
    case WidgetCluster: PaintWidget(dc, widget, nullptr, {0, 0}); break;
    default: break;
    }
}

void PaintWidget(HDC dc, CWidget* widget, const RECT* update, POINT origin)
{
    // A cluster skipped here takes its children with it, so they are painted only when the
    // cluster's own area meets the update.
    if (!widget->IsShown() || !meetsUpdate(widget, update, origin))
        return;
    if (widget->GetKind() == WidgetCluster)
    {
        auto* cluster = static_cast<CWCluster*>(widget);
        drawDropShadow(dc, cluster);
        drawFrame(dc, cluster);
        // For a framed cluster drawFrame has already filled the inside.
        if (!cluster->framed)
            FillWidgetBackground(dc, cluster, toRect(cluster->bounds));
        // The label comes before the children, so a child lying over it covers it.
        drawLabel(dc, cluster);
        for (int i = cluster->GetChildCount() - 1; i >= 0; --i)
            PaintWidget(dc, cluster->GetChild(i), update, origin);
        // Coming after the children, the hatch covers them as well.
        drawUnavailableHatch(dc, cluster);
        return;
    }
    drawFrame(dc, widget);
    // The face follows the frame, whose background fill would wipe it, and the number and label go
    // on top.
    DrawWidgetFace(dc, widget);
    DrawWidgetValueText(dc, widget);
    drawLabel(dc, widget);
    drawUnavailableHatch(dc, widget);
}

void RedrawWidgetValueOn(HDC dc, CWidget* widget, int oldValue)
{
    const int kind = widget->GetKind();
    if (kind == WidgetCluster)
        return;
    // For these two kinds an equal value means the pointer or thumb is in place already. Other
    // kinds are drawn again even then.
    if ((kind == WidgetKnob || kind == WidgetSlider) && oldValue == widget->GetValueRaw())
        return;
    // The siblings are cut out because this path does not paint them again; the restore at the end
    // gives the caller its clip back.
    const int saved = ::SaveDC(dc);
    if (widget->GetParent())
        ExcludeHigherSiblings(dc, widget);
    DrawWidgetValueText(dc, widget);
    // Only knobs and sliders make use of the old value; other kinds draw their whole face.
    if (kind == WidgetKnob)
        redrawKnob(dc, static_cast<CWKnob*>(widget), oldValue);
    else if (kind == WidgetSlider)
        redrawSlider(dc, static_cast<CWSlider*>(widget), oldValue);
    else
        DrawWidgetFace(dc, widget);
    ::RestoreDC(dc, saved);
}
