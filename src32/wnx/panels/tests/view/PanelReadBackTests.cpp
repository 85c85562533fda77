// A panel written into its record and read back, as a song, a window layout
// or a panel file stores it, lays out and draws every widget as it was (the
// automatic track panel's column captions, widget captions and value
// numbers, and the labels and values of widgets of every kind that a
// stored panel brings) in a window of the size it had.
#include <gtest/gtest.h>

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

// The user's panel read into the view: its widgets, each showing its
// label's ink and, where its kind draws a value number, the value's.
void ExpectUserLabelsDrawn(CPanelView* view)
{
    using namespace userlabelled;
    CWCluster* root = view->GetRootCluster();
    ASSERT_EQ(kCount, root->GetChildCount());
    for (int i = 0; i < kCount; ++i)
        EXPECT_STREQ(kWidgets[i].label, root->GetChild(i)->GetLabel());
    const KeptPicture shown = PaintedPanel(*view);
    ExpectInked(shown.pixels, shown.width, shown.height);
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

TEST_F(PanelReadBack, APanelReadBackKeepsItsWindowsSizeWithoutScrollBars)
{
    CPanelView* view = Open({Track(2), Track(5, 0, "Bass"), Track(9, -1)});
    ASSERT_NE(nullptr, view);
    const auto size = [](CPanelView* panel) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        ::GetWindowPlacement(panel->GetHwnd(), &placement);
        const RECT& r = placement.rcNormalPosition;
        return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    const auto bars = [](CPanelView* panel) {
        return ::GetWindowLongA(panel->GetClientWindow(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
    };
    ASSERT_EQ(0, bars(view)) << "the new panel's window does not fit it";
    const std::string before = size(view);

    CPanelView* reopened = Reopened(view, Track(0));
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(before, size(reopened));
    EXPECT_EQ(0, bars(reopened));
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
