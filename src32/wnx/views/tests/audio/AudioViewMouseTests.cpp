// The audio view's knob and label gestures in the wave pane: a knob turned
// by the pointer's rows as one undo step, and every way a turn can end
// without a release (cancel, a capture taken away, the view closed) leaving
// the volume as it was and the pointer shown and free.
#include <gtest/gtest.h>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"

namespace {

class AudioViewMouse : public AudioViewFixture
{
protected:
    int Volume() const
    {
        CStream* stream = m_clipStream;
        return stream->GetRefAtSamples(0, nullptr, nullptr).GetVel();
    }
    CAudioView* OpenWithClip()
    {
        if (!m_clipStream)
        {
            AddClip(0, 0, SineSamples(44100 * 2, 8000, 100), "Voice");
            m_clipStream = Track(0)->GetStreams()->GetAt(0);
        }
        // Closing a view changes which view is active: the track source is
        // made the active view again.
        ActiveViewWindow = m_source.window;
        CAudioView* view = Open({0});
        if (view)
        {
            view->m_time.SetOrigin(0, false);
            ::InvalidateRect(view->m_wave, nullptr, TRUE);
            ::UpdateWindow(view->m_wave);
        }
        return view;
    }
    static void Mouse(HWND window, UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    // The pointer's display count, read without changing it.
    static int PointerCount()
    {
        const int count = ::ShowCursor(TRUE);
        ::ShowCursor(FALSE);
        return count - 1;
    }
    static bool PointerFree()
    {
        RECT clip = {};
        ::GetClipCursor(&clip);
        return clip.left == 0 && clip.top == 0 && clip.right >= ::GetSystemMetrics(SM_CXSCREEN) &&
               clip.bottom >= ::GetSystemMetrics(SM_CYSCREEN);
    }
    // A point on the knob of the row's first clip (rows of 64 pixels).
    POINT KnobPoint() const { return POINT{6, 64 - 6}; }

    CStream* m_clipStream = nullptr;
};

TEST_F(AudioViewMouse, HitZonesOfAClip)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    struct Case
    {
        int x, y;
        bool hit, inside, label, knob;
    };
    const Case cases[] = {
        {6, 58, true, true, false, true},
        {6, 6, true, true, true, false},
        {100, 30, true, true, false, false},
        {2, 30, true, false, false, false},   // within the margin
        {400, 30, false, false, false, false}, // after the clip's end (2 s at 1/512 = 172 px)
        {100, 90, false, false, false, false}, // below the only row
    };
    for (const Case& c : cases)
    {
        view->HitTest(c.x, c.y);
        EXPECT_EQ(c.hit, view->m_hit.hit) << c.x << "," << c.y;
        EXPECT_EQ(c.inside, view->m_hit.inside) << c.x << "," << c.y;
        EXPECT_EQ(c.label, view->m_hit.onLabel) << c.x << "," << c.y;
        EXPECT_EQ(c.knob, view->m_hit.onKnob) << c.x << "," << c.y;
    }
}

TEST_F(AudioViewMouse, AKnobTurnsOneStepPerPixelInOneUndoStep)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    const int before = Volume();
    const int pointer = PointerCount();
    const POINT p = KnobPoint();
    Mouse(view->m_wave, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    ASSERT_TRUE(view->m_knobDrag);
    EXPECT_EQ(view->m_wave, ::GetCapture());
    EXPECT_EQ(pointer - 1, PointerCount());
    // Down by 10 pixels, then (the pointer was put back) down by 5 more.
    Mouse(view->m_wave, WM_MOUSEMOVE, p.x, p.y + 10, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, p.x, p.y + 5, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, p.x, p.y, 0);
    EXPECT_FALSE(view->m_knobDrag);
    EXPECT_EQ(std::max(0, before - 15), Volume());
    EXPECT_TRUE(CanUndo());
    EXPECT_EQ(pointer, PointerCount());
    EXPECT_TRUE(PointerFree());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(AudioViewMouse, AKnobTurnEndedWithoutAReleaseChangesNothing)
{
    for (int way = 0; way < 3; ++way)
    {
        CAudioView* view = OpenWithClip();
        ASSERT_NE(nullptr, view);
        const int before = Volume();
        const int pointer = PointerCount();
        const POINT p = KnobPoint();
        Mouse(view->m_wave, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        ASSERT_TRUE(view->m_knobDrag) << way;
        Mouse(view->m_wave, WM_MOUSEMOVE, p.x, p.y + 20, MK_LBUTTON);
        if (way == 0)
            ::SendMessageA(view->m_wave, WM_CANCELMODE, 0, 0); // Escape
        else if (way == 1)
            ::ReleaseCapture(); // the capture taken away without a cancel
        else
            ::DestroyWindow(view->GetHwnd()); // the view closed mid-turn
        EXPECT_EQ(before, Volume()) << way;
        EXPECT_EQ(pointer, PointerCount()) << way;
        EXPECT_TRUE(PointerFree()) << way;
        EXPECT_FALSE(CanUndo()) << way;
        if (way < 2)
        {
            EXPECT_FALSE(view->m_knobDrag) << way;
            ::DestroyWindow(view->GetHwnd());
        }
        ClearUndoHistory();
    }
}

} // namespace
