/*
 * Gives each widget kind its starting look and lays out the kinds that differ from the base. The
 * constructors run CWidget's first, and all but the image's then overwrite some of its fields:
 * colours, display flags and, for buttons, knobs and sliders, the shared default faces. The number
 * recorded beside a face is what the slider hands to IsPanelFaceShown when its bounds change.
 * Texts and images bypass the base layout and share a plain one.
 */
#include "src32/wnx/panels/widgets/WidgetKinds.h"

#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace {

// The bitmap's implementation pointer as a bare number: it holds no reference, so it does not keep
// the bitmap alive.
uintptr_t InUse(const CSharedBitmap& face)
{
    return reinterpret_cast<uintptr_t>(face.GetImp());
}

} // namespace

CWButton::CWButton(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    showValue = 0;
    onColour = GetPanelSystemColours().buttonHighlight;
    offColour = GetPanelSystemColours().buttonFace;
    foreFace = GetPanelFace(FaceForeButton);
    backFace = GetPanelFace(FaceBackButton);
    // Taken after the faces are assigned; read earlier, it would record whatever the base
    // constructor left there.
    foreFaceInUse = InUse(foreFace);
    backFaceInUse = InUse(backFace);
}

void CWButton::GetDefaultForeFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceForeButton);
}

void CWButton::GetDefaultBackFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceBackButton);
}

CWKnob::CWKnob(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    squareFace = 1;
    onColour = GetPanelSystemColours().buttonHighlight;
    offColour = GetPanelSystemColours().buttonFace;
    foreFace = GetPanelFace(FaceForeKnob);
    backFace = GetPanelFace(FaceBackKnob);
    foreFaceInUse = InUse(foreFace);
    backFaceInUse = InUse(backFace);
}

void CWKnob::GetDefaultForeFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceForeKnob);
}

void CWKnob::GetDefaultBackFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceBackKnob);
}

CWSlider::CWSlider(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    onColour = PanelRgb(0, 128, 0);
    offColour = GetPanelSystemColours().buttonFace;
    foreFace = GetPanelFace(FaceForeSlider);
    foreFaceInUse = InUse(foreFace);
}

void CWSlider::GetDefaultForeFace(CSharedBitmap* face) const
{
    *face = GetPanelFace(FaceForeSlider);
}

CWLed::CWLed(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    showValue = 0;
    showLabel = 0;
    squareFace = 1;
    onColour = PanelRgb(255, 0, 0);
    offColour = PanelRgb(64, 64, 64);
}

CWBarMeter::CWBarMeter(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    onColour = PanelRgb(0, 255, 0);
    offColour = PanelRgb(0, 0, 0);
}

CWText::CWText(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent)
{
    onColour = GetPanelSystemColours().buttonText;
    offColour = GetPanelSystemColours().buttonText;
}

CWImage::CWImage(CPanelModel* panel, CWCluster* parent) : CWidget(panel, parent) {}

void CWSlider::SetBounds(int x, int y, int width, int height)
{
    // The base layout must come first, because the track below is computed from the faceRect it
    // leaves.
    CWidget::SetBounds(x, y, width, height);
    const bool picture = IsPanelFaceShown(foreFace, foreFaceInUse);
    // A width and height of 0 stand for a face that is not shown.
    geometry = LayoutSliderTrack(faceRect, picture ? foreFace.GetWidth() : 0, picture ? foreFace.GetHeight() : 0);
}

namespace {

// Texts and images have no value line and no label line of their own.
void LayOutPlain(CWidget& widget, int x, int y, int width, int height, bool inset)
{
    // The sums are made in 64 bits, since x = 2147483600 with width 100 would overflow an int
    // before PanelClamp32 sees it.
    widget.bounds = {x, y, PanelClamp32(int64_t(x) + width), PanelClamp32(int64_t(y) + height)};
    PanelRect inner = widget.bounds;
    if (inset)
    {
        // One pixel comes off each side: bounds from 10 to 110 give an inner span from 11 to 109.
        inner.left = PanelClamp32(int64_t(inner.left) + 1);
        inner.top = PanelClamp32(int64_t(inner.top) + 1);
        inner.right = PanelClamp32(int64_t(inner.right) - 1);
        inner.bottom = PanelClamp32(int64_t(inner.bottom) - 1);
    }
    widget.innerRect = inner;
    widget.faceRect = inner;
    // An empty rectangle at the inner corner, so neither line takes up room.
    widget.valueRect = {inner.left, inner.top, inner.left, inner.top};
    widget.labelRect = widget.valueRect;
}

} // namespace

void CWText::SetBounds(int x, int y, int width, int height)
{
    LayOutPlain(*this, x, y, width, height, framed != 0);
}

void CWImage::SetBounds(int x, int y, int width, int height)
{
    LayOutPlain(*this, x, y, width, height, false);
}
