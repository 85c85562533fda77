/*
 * Drags, clicks and types on the envelope control with sent messages and checks the points left in
 * its CPointArray. A test makes the array, Make fills it and creates the control from it, and
 * ToPixel turns point values into mouse positions in the control's window. The edits land straight
 * in the array, so the checks read it without asking the window.
 */
#include <gtest/gtest.h>
#include <vector>
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/EnvelopeControl.h"

namespace {

class EnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = uitest::CreateHost("Fade Envelope", 360, 220);
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, 306, 126, host, reinterpret_cast<HMENU>(100),
                        GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(host); }

    // 0..100 in both directions; points at x 0, 50, 100.
    void Make(CPointArray& env)
    {
        // The points go in before the window is made, with x rising, because CreateEnvCtl returns
        // null for points that fall back.
        env.Add({0, 0});
        env.Add({50, 100});
        env.Add({100, 0});
        window = env.CreateEnvCtl(host, 100);
        ASSERT_NE(window, nullptr);
    }

    void Mouse(UINT message, POINT p) { SendMessageA(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y)); }

    // Hover, press, drag and release with synthetic mouse input.
    void Drag(POINT from, POINT to)
    {
        Mouse(WM_MOUSEMOVE, from);
        Mouse(WM_LBUTTONDOWN, from);
        Mouse(WM_MOUSEMOVE, to);
        Mouse(WM_LBUTTONUP, to);
    }

    std::vector<std::pair<long, long>> Points(const CPointArray& env)
    {
        std::vector<std::pair<long, long>> p;
        for (int i = 0; i < env.GetCount(); ++i)
            p.push_back({env.GetAt(i).x, env.GetAt(i).y});
        return p;
    }

    HWND host = nullptr, window = nullptr;
};

TEST_F(EnvelopeTest, DraggingAnInteriorPointMovesIt)
{
    CPointArray env(0, 100, false, true);
    Make(env);
    const POINT from = env.ToPixel({50, 100});
    const POINT to = env.ToPixel({60, 50});
    Drag(from, to);
    EXPECT_EQ(env.GetCount(), 3);
    // The drop goes through whole pixels and back to values, hence the tolerance of 1.
    EXPECT_NEAR(env.GetAt(1).x, 60, 1);
    EXPECT_NEAR(env.GetAt(1).y, 50, 1);
    EXPECT_NE(GetCapture(), window);
    uitest::Shot(host, "envelope_control");
}

TEST_F(EnvelopeTest, TheFirstPointMovesOnlyUpAndDown)
{
    CPointArray env(0, 100, false, false);
    Make(env);
    // The drop is at x 30, but the first point keeps x 0 and takes the 70.
    Drag(env.ToPixel({0, 0}), env.ToPixel({30, 70}));
    EXPECT_EQ(env.GetAt(0).x, 0);
    EXPECT_NEAR(env.GetAt(0).y, 70, 1);
    EXPECT_EQ(env.GetCount(), 3);
}

TEST_F(EnvelopeTest, ClickingOnTheLineInsertsAPointAndDroppingItOnANeighbourMergesIt)
{
    CPointArray env(0, 100, false, false);
    Make(env);
    // (25, 50) lies halfway on the line from (0, 0) to (50, 100), so the new point becomes number
    // 1 and the old one moves to number 2 until the merge.
    const POINT onLine = env.ToPixel({25, 50});
    Mouse(WM_MOUSEMOVE, onLine);
    Mouse(WM_LBUTTONDOWN, onLine);
    Mouse(WM_LBUTTONUP, onLine);
    ASSERT_EQ(env.GetCount(), 4);
    EXPECT_NEAR(env.GetAt(1).x, 25, 1);
    // Released on top of its left neighbour, the new point goes away.
    Drag(env.ToPixel(env.GetAt(1)), env.ToPixel({0, 0}));
    EXPECT_EQ(env.GetCount(), 3);
    EXPECT_EQ(env.GetAt(1).x, 50);
}

TEST_F(EnvelopeTest, WithoutInsertionAClickOnTheLineAddsNothing)
{
    // The third argument, true, is what turns insertion off; the same click added a point in the
    // test before.
    CPointArray env(0, 100, true, false);
    Make(env);
    const POINT onLine = env.ToPixel({25, 50});
    Mouse(WM_MOUSEMOVE, onLine);
    Mouse(WM_LBUTTONDOWN, onLine);
    Mouse(WM_LBUTTONUP, onLine);
    EXPECT_EQ(env.GetCount(), 3);
    EXPECT_NE(GetCapture(), window);
}

TEST_F(EnvelopeTest, AMoveCheckerThatRefusesKeepsEveryPoint)
{
    struct Refuse : IEnvelopeMoveChecker
    {
        bool AcceptMove(const CPointArray&, int, POINT) override { return false; }
    } refuse;
    CPointArray env(0, 100, false, false);
    env.SetMoveChecker(&refuse);
    Make(env);
    const auto before = Points(env);
    Drag(env.ToPixel({50, 100}), env.ToPixel({70, 20}));
    Drag(env.ToPixel({100, 0}), env.ToPixel({100, 90}));
    EXPECT_EQ(Points(env), before);
}

TEST_F(EnvelopeTest, EscapeEndsTheDragWherePointStands)
{
    CPointArray env(0, 100, false, false);
    Make(env);
    const POINT from = env.ToPixel({50, 100});
    Mouse(WM_MOUSEMOVE, from);
    Mouse(WM_LBUTTONDOWN, from);
    Mouse(WM_MOUSEMOVE, env.ToPixel({50, 40}));
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_NE(GetCapture(), window);
    // Escape does not take the move back: y stays near 40, not 100. DLGC_WANTALLKEYS lets the
    // control get the key when it sits in a dialog, which would otherwise treat it as Cancel.
    EXPECT_NEAR(env.GetAt(1).y, 40, 1);
    EXPECT_EQ(SendMessageA(window, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(EnvelopeTest, PointsThatDoNotRiseRefuseTheControl)
{
    CPointArray env(0, 100, false, false);
    env.Add({0, 0});
    env.Add({60, 10});
    env.Add({40, 10});
    // x falls from 60 to 40, so no window is made. The class also refuses a plain CreateWindowEx
    // with no creation parameter.
    EXPECT_EQ(env.CreateEnvCtl(host, 100), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "EnvCtl", "", WS_CHILD, 0, 0, 10, 10, host, nullptr, GetModuleHandleA(nullptr), nullptr),
              nullptr);
}

} // namespace
