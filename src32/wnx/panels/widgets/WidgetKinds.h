// The widget kinds' model parts: their defaults and default faces. Their
// drawing and mouse handling belong to the panel window.
#pragma once

#include "src32/wnx/panels/widgets/Widget.h"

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
};

class CWSlider : public CWidget
{
public:
    CWSlider(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetSlider; }
    void GetDefaultForeFace(CSharedBitmap* face) const override;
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
};

class CWImage : public CWidget
{
public:
    CWImage(CPanelModel* panel, CWCluster* parent);
    int GetKind() const override { return WidgetImage; }
};
