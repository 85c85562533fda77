// A panel written into its record and read back, as a song, a window layout
// or a panel file stores it, lays out and draws every widget as it was (the
// automatic track panel's column captions, widget captions and value
// numbers, and the labels and values of widgets of every kind that a
// stored panel brings).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/tests/view/PanelViewFixture.h"
#include "src32/wnx/panels/tests/view/UserLabelledPanel.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "tests/support/shots/PaintedPicture.h"

namespace {

// The widgets of a tree, each cluster before its children.
void CollectKeptWidgets(CWidget* widget, std::vector<CWidget*>* widgets)
{
    widgets->push_back(widget);
    if (widget->GetKind() == WidgetCluster)
    {
        auto* cluster = static_cast<CWCluster*>(widget);
        for (int i = 0; i < cluster->GetChildCount(); ++i)
            CollectKeptWidgets(cluster->GetChild(i), widgets);
    }
}

std::string KeptRectText(const PanelRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// What a widget's layout and drawing depend on, one line a widget. The
// root cluster draws nothing but its background over its bounds: the
// rectangles inside it are its own business.
std::vector<std::string> KeptLayout(CPanelModel& panel)
{
    std::vector<CWidget*> widgets;
    CollectKeptWidgets(panel.GetRootCluster(), &widgets);
    std::vector<std::string> lines = {"root " + KeptRectText(panel.GetRootCluster()->bounds)};
    widgets.erase(widgets.begin());
    for (CWidget* w : widgets)
        lines.push_back(std::to_string(w->GetKind()) + " '" + (w->GetLabel() ? w->GetLabel() : "") + "' = " +
                        std::to_string(w->GetValueRaw()) + " shows " + std::to_string(w->IsShown()) +
                        std::to_string(w->showLabel) + std::to_string(w->showValue) + std::to_string(w->framed) +
                        " bounds " + KeptRectText(w->bounds) + " face " + KeptRectText(w->faceRect) + " value " +
                        KeptRectText(w->valueRect) + " label " + KeptRectText(w->labelRect));
    return lines;
}

// The whole panel as the window paints it, drawn into a picture of the
// root cluster's size: 0x00RRGGBB a pixel.
struct KeptPicture
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const KeptPicture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    // Pixels of the colour inside the rectangle.
    int Count(PanelColour colour, const PanelRect& r) const
    {
        const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x)
                n += pixels[static_cast<size_t>(y) * width + x] == rgb;
        return n;
    }
};

KeptPicture PaintedPanel(CPanelModel& panel)
{
    KeptPicture picture;
    picture.width = panel.GetRootCluster()->bounds.right;
    picture.height = panel.GetRootCluster()->bounds.bottom;
    picture.pixels = vlwtest::PaintedPixels(picture.width, picture.height, [&](HDC dc) {
        PaintWidget(dc, panel.GetRootCluster(), nullptr, {0, 0});
    });
    return picture;
}

class PanelReadBack : public PanelViewFixture
{
protected:
    // The user's panel read into the view made for the track, as a file
    // brings it; 1 on success.
    static int LoadUserLabelled(CPanelView* view, CTrack* track)
    {
        ByteFile file(userlabelled::Record(track));
        GUID guid;
        GetPanelViewFactory().GetClassGuid(&guid);
        return view->LoadState(&file, &guid, static_cast<long>(file.data.size()), 0);
    }
    // The panel's record as SaveState writes it, read by a new panel made
    // for the track; null when either fails.
    CPanelView* Reopened(CPanelView* view, CTrack* track)
    {
        ByteFile saved;
        if (view->SaveState(&saved) != 1)
            return nullptr;
        CPanelView* other = Open({track});
        if (!other)
            return nullptr;
        GUID guid;
        GetPanelViewFactory().GetClassGuid(&guid);
        saved.Seek(0, CFile::FromStart);
        return other->LoadState(&saved, &guid, static_cast<long>(saved.data.size()), 0) == 1 ? other : nullptr;
    }
};

// Every widget of the user's panel shows its label's ink and, where its
// kind draws a value number, the value's.
void ExpectUserLabelsDrawn(CPanelView* view)
{
    using namespace userlabelled;
    const KeptPicture shown = PaintedPanel(*view);
    CWCluster* root = view->GetRootCluster();
    ASSERT_EQ(kCount, root->GetChildCount());
    for (int i = 0; i < kCount; ++i)
    {
        CWidget* w = root->GetChild(i);
        SCOPED_TRACE(kWidgets[i].label);
        ASSERT_STREQ(kWidgets[i].label, w->GetLabel());
        EXPECT_GT(shown.Count(kLabelInk, Bounds(i)), 0) << "no label drawn";
        if (ShowsValue(kWidgets[i].kind))
        {
            EXPECT_GT(shown.Count(kValueInk, Bounds(i)), 0) << "no value drawn";
        }
    }
}

TEST_F(PanelReadBack, AnAutomaticPanelReadBackDrawsItsCaptionsAndValuesAsBefore)
{
    CPanelView* view = Open({Track(2), Track(5, 0, "Bass"), Track(9, -1)});
    ASSERT_NE(nullptr, view);
    auto* first = static_cast<CWCluster*>(view->GetRootCluster()->GetChild(0));
    first->GetChild(1)->SetValue(100, 1, nullptr, 0);
    ASSERT_STREQ("Chorus", first->GetChild(1)->GetLabel());
    const std::vector<std::string> layout = KeptLayout(*view);
    const KeptPicture before = PaintedPanel(*view);
    ASSERT_FALSE(before.pixels.empty());

    CPanelView* reopened = Reopened(view, Track(0));
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(layout, KeptLayout(*reopened));
    EXPECT_TRUE(before == PaintedPanel(*reopened)) << "the read panel draws otherwise";
}

TEST_F(PanelReadBack, WidgetsOfEveryKindAStoredPanelBringsDrawTheirLabelsAndValues)
{
    CTrack* track = Track(0);
    CPanelView* view = Open({track});
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, LoadUserLabelled(view, track));
    ExpectUserLabelsDrawn(view);
    const std::vector<std::string> layout = KeptLayout(*view);
    const KeptPicture before = PaintedPanel(*view);

    // Saved and read again, nothing changes.
    CPanelView* reopened = Reopened(view, track);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(layout, KeptLayout(*reopened));
    EXPECT_TRUE(before == PaintedPanel(*reopened)) << "the read panel draws otherwise";
}

TEST_F(PanelReadBack, APanelFileKeepsTheLabelsAndValuesOfItsPanel)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    const std::string path =
        std::string(temp) + "nxpanels-kept-" + std::to_string(::GetCurrentProcessId()) + ".NorvantaPanorix";
    CTrack* track = Track(0);
    CPanelView* view = Open({track});
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, LoadUserLabelled(view, track));
    const std::vector<std::string> layout = KeptLayout(*view);
    const KeptPicture before = PaintedPanel(*view);
    ASSERT_EQ(1, WriteLayoutFile(path.c_str()));
    ::DestroyWindow(view->GetHwnd());
    ASSERT_TRUE(PanelViews().empty());

    ActiveViewWindow = source.window;
    RegisterViewFactory(324, &GetPanelViewFactory());
    SetLastLayoutName("Kept");
    std::string error;
    const int loaded = LoadLayoutFile(path.c_str(), 1, &error);
    UnregisterViewFactory(324);
    ::DeleteFileA(path.c_str());
    ASSERT_EQ(1, loaded) << error;
    ASSERT_EQ(1u, PanelViews().size());
    CPanelView* opened = *PanelViews().begin();
    ExpectUserLabelsDrawn(opened);
    EXPECT_EQ(layout, KeptLayout(*opened));
    EXPECT_TRUE(before == PaintedPanel(*opened)) << "the panel file's panel draws otherwise";
}

} // namespace
