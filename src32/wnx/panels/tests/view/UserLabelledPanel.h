// A stored panel of widgets of every kind that shows a label, each labelled
// and coloured by its user, with its value number shown where the kind
// draws one: the record as a song, a window layout or a panel file brings
// it, and what a picture of the panel must show of each widget.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/tests/model/PanelSamples.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace userlabelled {

// Colours no face of the panels uses, so that a pixel of one of them is a
// label's or a value number's text.
const PanelColour kLabelInk = PanelRgb(200, 30, 90);
const PanelColour kValueInk = PanelRgb(20, 60, 200);

struct Widget
{
    int kind;
    const char* label;
    int value;
};
const Widget kWidgets[] = {
    {WidgetCluster, "Group", 0}, {WidgetButton, "Cue", 127}, {WidgetKnob, "Drive", 100}, {WidgetSlider, "Level", 77},
    {WidgetLed, "Lamp", 127},    {WidgetMeter, "Peak", 55},  {WidgetText, "Hello", 0},
};
constexpr int kCount = static_cast<int>(std::size(kWidgets));

// Whether the kind draws a value number.
inline bool ShowsValue(int kind)
{
    return kind != WidgetCluster && kind != WidgetText && kind != WidgetImage;
}

// Where the i-th widget lies in the panel (its bounds).
inline PanelRect Bounds(int i)
{
    const int x = 8 + 64 * i;
    return {x, 10, x + 56, 10 + (kWidgets[i].kind == WidgetSlider ? 120 : 90)};
}

// Pixels of the colour inside the rectangle of a picture of the panel whose
// pixels are 0x00RRGGBB, rows from the top (what the screen shows or what
// was painted into a bitmap).
template <typename Pixel>
int InkIn(const std::vector<Pixel>& pixels, int width, int height, PanelColour colour, const PanelRect& r)
{
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x)
            n += (static_cast<uint32_t>(pixels[static_cast<size_t>(y) * width + x]) & 0xFFFFFF) == rgb;
    return n;
}

// Every widget shows its label's ink and, where its kind draws a value
// number, the value's, in the picture of the panel.
template <typename Pixel>
void ExpectInked(const std::vector<Pixel>& pixels, int width, int height)
{
    for (int i = 0; i < kCount; ++i)
    {
        SCOPED_TRACE(kWidgets[i].label);
        EXPECT_GT(InkIn(pixels, width, height, kLabelInk, Bounds(i)), 0) << "no label shown";
        if (ShowsValue(kWidgets[i].kind))
        {
            EXPECT_GT(InkIn(pixels, width, height, kValueInk, Bounds(i)), 0) << "no value shown";
        }
    }
}

// Builds the widgets in the panel's root cluster, which takes the
// panel's size. The group holds a picture without a label, as a cluster
// holds the widgets it groups.
inline void AddWidgets(CPanelModel& panel)
{
    panel.GetRootCluster()->SetBounds(0, 0, 8 + 64 * kCount, 140);
    for (int i = 0; i < kCount; ++i)
    {
        const Widget& u = kWidgets[i];
        CWidget* w = CreateWidgetOfKind(u.kind, &panel, panel.GetRootCluster());
        w->SetLabel(u.label);
        w->showLabel = 1;
        w->showValue = 1;
        w->labelColour = kLabelInk;
        w->valueColour = kValueInk;
        if (u.kind == WidgetText)
            w->onColour = w->offColour = kLabelInk;
        w->SetPortNumber(0);
        const PanelRect b = Bounds(i);
        w->SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
        w->StoreValueRaw(u.value);
        if (u.kind == WidgetCluster)
        {
            CWidget* inside = CreateWidgetOfKind(WidgetImage, &panel, static_cast<CWCluster*>(w));
            inside->SetPortNumber(0);
            inside->SetBounds(b.left + 8, b.top + 30, 40, 40);
        }
    }
}

// The record data of the panel, made for the track (reading it back
// replaces the reader's widgets), built without a window as a file
// brings it.
inline std::vector<uint8_t> Record(CTrack* track)
{
    CPanelModel panel;
    panel.PanelTracks()[track->GetTrackNumber()] = track;
    AddWidgets(panel);
    return panelsamples::SaveRecord(panel, "Labelled");
}

} // namespace userlabelled
