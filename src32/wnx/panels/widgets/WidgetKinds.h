// The widget kinds' model parts: their defaults and default faces. Their
// drawing and mouse handling belong to the panel window.
#pragma once

#include "src32/wnx/panels/widgets/Widget.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"

class CWButton : public CWidget
{
public:
    CWButton(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetButton; }
    void GetDefaultForeFace(CSharedBitmap* face) const override;
    void GetDefaultBackFace(CSharedBitmap* face) const override;
};

class CWKnob : public CWidget
{
public:
    CWKnob(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetKnob; }
    void GetDefaultForeFace(CSharedBitmap* face) const override;
    void GetDefaultBackFace(CSharedBitmap* face) const override;

    // The value under the pointer while the knob previews it.
    int32_t hoverValue = 0;
};

class CWSlider : public CWidget
{
public:
    CWSlider(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetSlider; }
    void GetDefaultForeFace(CSharedBitmap* face) const override;
    // The base layout, then the thumb's thickness and the track.
    void SetBounds(int x, int y, int width, int height) override;

    SliderTrack geometry;
    // The pointer's coordinate along the track at the previous mouse step.
    static constexpr int32_t kNoPointer = INT32_MIN;
    int32_t lastPointer = kNoPointer;
    int32_t hoverValue = 0;
};

class CWLed : public CWidget
{
public:
    CWLed(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetLed; }
};

class CWBarMeter : public CWidget
{
public:
    CWBarMeter(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetMeter; }
};

class CWText : public CWidget
{
public:
    CWText(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetText; }
    void SetBounds(int x, int y, int width, int height) override;
};

class CWImage : public CWidget
{
public:
    CWImage(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetImage; }
    void SetBounds(int x, int y, int width, int height) override;
};
