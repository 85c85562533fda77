// What the panel window shows and sends for buttons, LEDs and images:
// pressed and released button faces, lit and unlit lamps with their glint,
// momentary buttons springing back, and pictures stretched over an image
// widget, read back from the panel's client window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src32/wnx/panels/tests/view/PanelViewFixture.h"
#include "src32/wnx/panels/tests/view/TwoPixelDib.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"

namespace {

// Opens a panel with one track column and gives the tests room beside it for widgets of their own.
// Tests place a widget, set its state or send it mouse messages, then compare painted pixels or
// the controllers sent.
class PanelFaces : public PanelViewFixture
{
protected:
    void SetUp() override
    {
        PanelViewFixture::SetUp();
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        view = Open({Track(0)});
        // A fatal failure in SetUp keeps the test body from running, so the tests use the view
        // without checking it.
        ASSERT_NE(nullptr, view);
        ::MoveWindow(view->GetHwnd(), 0, 0, 640, 400, TRUE);
        // Room right of the track's column.
        CWCluster* root = view->GetRootCluster();
        // Keeps the cluster's corner and enlarges it; the widgets placed by the tests reach x 320
        // at most.
        root->SetBounds(root->bounds.left, root->bounds.top, 600, 300);
    }
    // A widget of the kind right of the track's column, on track 1.
    CWidget* Place(int kind, int x, int y, int width, int height)
    {
        CWidget* widget = CreateWidgetOfKind(kind, view, view->GetRootCluster());
        widget->SetBounds(x, y, width, height);
        widget->SetTrackNumber(1);
        return widget;
    }
    // The client window as painted now, at a point of the panel.
    COLORREF Shown(int x, int y)
    {
        // Repaints at once, children included, before reading, so a value set just before the call
        // is already on screen.
        HWND client = view->GetClientWindow();
        ::RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = ::GetDC(client);
        const POINT origin = view->GetScrollOrigin();
        // Takes panel coordinates and subtracts the scroll origin to get client ones. The mask
        // leaves the three colour bytes, to compare with RGB().
        const COLORREF colour = ::GetPixel(dc, x - origin.x, y - origin.y) & 0xFFFFFF;
        ::ReleaseDC(client, dc);
        return colour;
    }
    static POINT FaceCentre(CWidget* w)
    {
        return {(w->faceRect.left + w->faceRect.right) / 2, (w->faceRect.top + w->faceRect.bottom) / 2};
    }
    void Press(CWidget* w, UINT message)
    {
        // Sends the message to the client window at the widget's face centre, less the scroll
        // origin. SendMessage returns only once the window has handled it, so what was sent can be
        // checked on the next line.
        const POINT c = FaceCentre(w);
        const POINT origin = view->GetScrollOrigin();
        ::SendMessageA(view->GetClientWindow(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                       MAKELPARAM(static_cast<WORD>(c.x - origin.x), static_cast<WORD>(c.y - origin.y)));
    }

    CPanelView* view = nullptr;
};

TEST_F(PanelFaces, AButtonWithoutPicturesIsPressedInItsOnColourAndReleasedInItsOffColour)
{
    CWidget* button = Place(WidgetButton, 120, 20, 60, 40);
    // With neither face in use the button has no picture to draw, and its two colours fill the
    // face.
    button->foreFaceInUse = 0;
    button->backFaceInUse = 0;
    button->onColour = PanelRgb(0, 200, 0);
    button->offColour = PanelRgb(0, 0, 200);
    const POINT c = FaceCentre(button);
    EXPECT_EQ(RGB(0, 0, 200), Shown(c.x, c.y));
    // 64 is neither end of the controller range, yet the button must show as pressed.
    button->SetValue(64, 1, nullptr, 0);
    EXPECT_EQ(RGB(0, 200, 0), Shown(c.x, c.y));
    // Unavailable, it shows released whatever its value.
    button->SetAvailableRaw(0);
    EXPECT_NE(RGB(0, 200, 0), Shown(c.x, c.y));
}

TEST_F(PanelFaces, ALampLightsInItsOnColourAndASmallOneGlintsInTwoPixels)
{
    int x = 120;
    // One width on each side of the glint's limit. The lamps sit side by side, at x 120 and then
    // 120 + 13 + 20 = 153.
    for (const int width : {13, 24})
    {
        SCOPED_TRACE(width);
        CWidget* lamp = Place(WidgetLed, x, 20, width, width);
        x += width + 20;
        const PanelRect f = lamp->faceRect;
        const int d = f.right - f.left;
        const POINT centre = {f.left + d / 2, f.top + d / 2};
        EXPECT_EQ(RGB(64, 64, 64), Shown(centre.x, centre.y));
        lamp->SetValue(1, 1, nullptr, 0);
        EXPECT_EQ(RGB(255, 0, 0), Shown(centre.x, centre.y));
        // Up to 13 pixels the glint is two white pixels, above it an arc.
        const bool small = d - 1 <= 12;
        // Makes sure the face sizes really fall on both sides of the limit: a face 13 wide gives
        // 12 and is small, one 24 wide gives 23 and is not.
        EXPECT_EQ(small, width == 13);
        // Checks both ways: the pixel must be white on the small lamp and must not be white on the
        // large one.
        EXPECT_EQ(small, Shown(f.left + 2, f.top + 3) == RGB(255, 255, 255));
        if (small)
            EXPECT_EQ(RGB(255, 255, 255), Shown(f.left + 3, f.top + 2));
    }
}

TEST_F(PanelFaces, AMomentaryButtonSpringsBackOnReleaseAndAPlainOneStays)
{
    CWidget* spring = Place(WidgetButton, 120, 20, 60, 40);
    spring->mainAction.Compile(ActionControl, nullptr, "20", "Spring", 0, 0);
    spring->SetValueFormula("Spring");
    spring->momentary = 1;
    spring->releaseValue = 0;
    CWidget* plain = Place(WidgetButton, 200, 20, 60, 40);
    plain->mainAction.Compile(ActionControl, nullptr, "21", "Plain", 0, 0);
    plain->SetValueFormula("Plain");
    // Drops whatever was sent while the widgets were set up, so the lists below hold the presses
    // alone.
    sent.clear();
    Press(spring, WM_LBUTTONDOWN);
    EXPECT_EQ("20:127", Controllers());
    Press(spring, WM_LBUTTONUP);
    // The release adds the releaseValue, 0, after the 127 of the press.
    EXPECT_EQ("20:127 20:0", Controllers());
    EXPECT_EQ(0, spring->GetValueRaw());
    sent.clear();
    Press(plain, WM_LBUTTONDOWN);
    Press(plain, WM_LBUTTONUP);
    // The release of a plain button sends nothing, so one click leaves a single entry.
    EXPECT_EQ("21:127", Controllers());
    Press(plain, WM_LBUTTONDOWN);
    Press(plain, WM_LBUTTONUP);
    // The list was not cleared between the clicks: the second press turns the button off and adds
    // 21:0 to the first click's 21:127.
    EXPECT_EQ("21:127 21:0", Controllers());
}

TEST_F(PanelFaces, AnImageStretchesItsPictureOverItsFaceAndWithoutOneIsARaisedPanel)
{
    CWidget* picture = Place(WidgetImage, 120, 20, 80, 40);
    ASSERT_EQ(1, picture->backFace.SetDib(TwoPixelDib(RGB(255, 0, 0), RGB(0, 0, 255))));
    // The field holds the picture's pointer as an integer, and a nonzero value puts the back face
    // in use.
    picture->backFaceInUse = reinterpret_cast<uintptr_t>(picture->backFace.GetImp());
    // The widget spans x 120 to 200, so each of the two pixels covers about 40 columns: 130 lies
    // in the red half and 190 in the blue.
    EXPECT_EQ(RGB(255, 0, 0), Shown(130, 40));
    EXPECT_EQ(RGB(0, 0, 255), Shown(190, 40));

    CWidget* empty = Place(WidgetImage, 240, 20, 80, 40);
    empty->foreFaceInUse = 0;
    empty->backFaceInUse = 0;
    const PanelColour highlight = GetPanelSystemColours().buttonHighlight;
    // Takes the colour apart from its low byte up, red first, to build the COLORREF that Shown
    // returns.
    EXPECT_EQ(RGB(highlight & 0xFF, (highlight >> 8) & 0xFF, (highlight >> 16) & 0xFF),
              Shown(empty->bounds.left, empty->bounds.top + 10));
    // A raised edge is light on the left and differs on the right. The right bound lies just
    // outside the widget, so its last column is one less.
    EXPECT_NE(Shown(empty->bounds.left, empty->bounds.top + 10), Shown(empty->bounds.right - 1, empty->bounds.top + 10));
}

} // namespace
