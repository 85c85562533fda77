// The selection as the audio view shows it: a clicked clip filled with the
// selection colour in the wave pane, its time inverted in the ruler and its
// track's number inverted in the headers (also after another view's
// selection change); a time range over a track dims the row where it has
// no clip and splits a partly selected name into a plain and an inverted
// part.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/tests/audio/AudioViewScreen.h"

namespace {

class AudioViewSelection : public AudioToolFixture
{
protected:
    // Row 0: a quiet clip over pixels 0..78 with a long name; row 1: a
    // clip over pixels 100..140 (one pixel is 512 samples, rows 64 high).
    CAudioView* OpenTwoClips(bool alt)
    {
        AddClip(0, 0, SineSamples(40000, 150, 100), "Voice take one");
        AddClip(1, 51200, SineSamples(20480, 150, 100), "Two");
        // Shown, so that the panes draw what is read back.
        ::ShowWindow(m_frame->m_frame, SW_SHOWNORMAL);
        CAudioView* view = OpenWithTool(alt);
        if (view)
        {
            // The engine renders the clips' pictures apart; until they are
            // ready a clip shows its placeholder, not its colour.
            WaitForPictures(view);
            ::RedrawWindow(view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        return view;
    }
    static void Click(HWND pane, int x, int y, UINT keys = 0)
    {
        Mouse(pane, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Mouse(pane, WM_LBUTTONUP, x, y, keys);
        PumpAudioViewMessages();
    }
    static COLORREF Inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }
    // Pixels of the rectangle that have the colour.
    static int Count(const PanePixels& p, RECT r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += p.At(x, y) == colour;
        return n;
    }
};

TEST_F(AudioViewSelection, AClickedClipShowsSelectedInThePaneTheRulerAndTheHeaders)
{
    CAudioView* view = OpenTwoClips(false);
    ASSERT_NE(nullptr, view);
    const COLORREF text = GetElementColor(ColorWindowText);
    const COLORREF events = GetElementColor(ColorEvents);
    ASSERT_NE(text, events);
    const PanePixels rulerBefore = PanePixels::Of(view->m_ruler);
    const PanePixels headersBefore = PanePixels::Of(view->m_headers);
    EXPECT_EQ(events, PanePixels::Of(view->m_wave).At(40, 20));

    // (Now moves to the click: its line stands at pixel 60.)
    Click(view->m_wave, 60, 30);
    const PanePixels wave = PanePixels::Of(view->m_wave);
    // The selected clip is filled with the selection colour, the other clip
    // keeps its background.
    EXPECT_EQ(text, wave.At(40, 20));
    EXPECT_EQ(text, wave.At(40, 58));
    EXPECT_EQ(events, wave.At(120, 64 + 20));
    // The ruler inverts the clip's time below its marker strip.
    const PanePixels ruler = PanePixels::Of(view->m_ruler);
    const int y = AudioViewLayout.stripHeight + 4;
    EXPECT_EQ(Inverted(rulerBefore.At(60, y)), ruler.At(60, y));
    EXPECT_EQ(rulerBefore.At(120, y), ruler.At(120, y));
    // The header of the clip's track is inverted, the other one is not.
    const int w = view->m_headers ? PanePixels::Of(view->m_headers).width : 0;
    ASSERT_GT(w, 6);
    EXPECT_EQ(text, PanePixels::Of(view->m_headers).At(w - 3, 6));
    EXPECT_EQ(headersBefore.At(w - 3, 64 + 6), PanePixels::Of(view->m_headers).At(w - 3, 64 + 6));

    // Another view's selection change (here: one that keeps the clip)
    // leaves the header inverted.
    NotifySelectionChanged(m_source.window);
    PumpAudioViewMessages();
    EXPECT_EQ(text, PanePixels::Of(view->m_headers).At(w - 3, 6));
    // A click on empty space takes the selection away everywhere.
    Click(view->m_wave, 300, 30);
    EXPECT_EQ(events, PanePixels::Of(view->m_wave).At(40, 20));
    EXPECT_EQ(rulerBefore.At(60, y), PanePixels::Of(view->m_ruler).At(60, y));
    EXPECT_EQ(headersBefore.At(w - 3, 6), PanePixels::Of(view->m_headers).At(w - 3, 6));
}

TEST_F(AudioViewSelection, ATimeRangeDimsTheEmptyRowAndSplitsAPartlySelectedName)
{
    CAudioView* view = OpenTwoClips(true);
    ASSERT_NE(nullptr, view);
    const COLORREF text = GetElementColor(ColorWindowText);
    const COLORREF events = GetElementColor(ColorEvents);
    const COLORREF background = GetElementColor(ColorWindowBackground);
    const PanePixels before = PanePixels::Of(view->m_wave);
    RECT name = {0, 2, 0, 2 + view->m_textCell.cy};
    // The name's extent: its columns differ from the clip's background.
    for (int x = 2; x < 78; ++x)
        for (int y = name.top; y < name.bottom; ++y)
            if (before.At(x, y) != events)
                name.right = std::max<LONG>(name.right, x + 1);
    ASSERT_GT(name.right, 30);
    // An Alt band over row 0 from pixel 20 to 150: track 0 over that time.
    Drag(view->m_wave, POINT{20, 20}, POINT{150, 40});
    PumpAudioViewMessages();
    CTrkEvtSelection* selection = GetAppSelection();
    ASSERT_NE(nullptr, selection);
    ASSERT_NE(0, selection->CheckTrackSelected(0, 0));
    const PanePixels wave = PanePixels::Of(view->m_wave);
    // The selected part of the clip is filled; before it the clip is not.
    EXPECT_EQ(text, wave.At(60, 20));
    EXPECT_EQ(events, wave.At(10, 40));
    // The name: plain before pixel 20 (text colour on the clip's colour),
    // inverted after it.
    const RECT plain = {2, name.top, 20, name.bottom};
    const RECT inverted = {20, name.top, name.right, name.bottom};
    EXPECT_GT(Count(wave, plain, text), 0);
    EXPECT_GT(Count(wave, plain, events), Count(wave, plain, text));
    EXPECT_GT(Count(wave, inverted, events), 0);
    EXPECT_GT(Count(wave, inverted, text), Count(wave, inverted, events));
    // Where row 0 has no clip inside the range, every other pixel is dimmed;
    // outside the range the row stays clear, and row 1 is not selected.
    const RECT gap = {90, 4, 140, 60};
    const int cells = (gap.right - gap.left) * (gap.bottom - gap.top);
    const int clear = Count(wave, gap, background);
    EXPECT_GT(clear, cells / 3);
    EXPECT_LT(clear, 2 * cells / 3);
    EXPECT_EQ((200 - 160) * 56, Count(wave, RECT{160, 4, 200, 60}, background));
    EXPECT_EQ(events, wave.At(120, 64 + 20));
}

} // namespace
