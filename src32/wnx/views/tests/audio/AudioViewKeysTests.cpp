// The audio view's keys: the letters of its buttons choose the tool, the
// snaps and the time format (nothing while the mouse is held), and Delete
// deletes the selected clips as one undo step, or only ends a gesture that
// holds the mouse.
#include "src32/wnx/views/tests/audio/AudioToolFixture.h"

#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"
#include "src32/wnx/views/tests/audio/AudioViewScreen.h"

namespace {

class AudioViewKeys : public AudioToolFixture
{
protected:
    // A typed character as the message loop hands it to the view.
    static void Type(CAudioView* view, char character)
    {
        ::SendMessageA(view->GetHwnd(), WM_CHAR, static_cast<WPARAM>(character), 1);
        PumpAudioViewMessages();
    }
    static void Key(CAudioView* view, int key)
    {
        ::SendMessageA(view->GetHwnd(), WM_KEYDOWN, static_cast<WPARAM>(key), 1);
        ::SendMessageA(view->GetHwnd(), WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
        PumpAudioViewMessages();
    }
};

TEST_F(AudioViewKeys, LettersChooseTheToolTheSnapsAndTheTimeFormat)
{
    AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
    // A new view: snap off, snap to zero crossings on.
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    HWND window = view->GetHwnd();
    ASSERT_FALSE(view->m_snap.snapOn);
    ASSERT_TRUE(view->m_snap.SnapToZero());
    const bool scrub = ::IsWindowEnabled(::GetDlgItem(window, AvToolScrub)) != 0;
    struct Case
    {
        char key;
        int tool, format;
        bool snap, zero;
    };
    const Case cases[] = {
        {'c', AvToolScissors, 0, false, true}, {'L', AvToolLine, 0, false, true},
        {'b', scrub ? AvToolScrub : AvToolLine, 0, false, true}, {'S', AvToolSelect, 0, false, true},
        {'n', AvToolSelect, 0, true, true},    {'Z', AvToolSelect, 0, true, false},
        {'a', AvToolSelect, 2, true, false},   {'h', AvToolSelect, 1, true, false},
        {'M', AvToolSelect, 0, true, false},   {'N', AvToolSelect, 0, false, false},
    };
    for (const Case& c : cases)
    {
        Type(view, c.key);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.tool, view->GetTool()->GetId());
        EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(window, c.tool));
        EXPECT_EQ(c.format, view->m_timeFormat);
        EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(window, AvFormatMbt + c.format));
        EXPECT_EQ(c.snap, view->m_snap.snapOn);
        EXPECT_EQ(static_cast<UINT>(c.snap ? BST_CHECKED : BST_UNCHECKED), ::IsDlgButtonChecked(window, AvSnap));
        EXPECT_EQ(c.zero, view->m_snap.SnapToZero());
    }
    GetAudioViewDefaults() = AudioViewDefaultSettings();
}

TEST_F(AudioViewKeys, TPicksTheTracksToShow)
{
    AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    DialogScript script({{"Tracks", [](HWND dialog) { ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }}});
    Type(view, 't');
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(2u, view->m_shown.size());
}

TEST_F(AudioViewKeys, LettersDoNothingWhileAGestureHoldsTheMouse)
{
    AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    // A rubber band under way.
    Mouse(view->m_wave, WM_LBUTTONDOWN, 200, 30, MK_LBUTTON);
    ASSERT_EQ(view->m_wave, ::GetCapture());
    Type(view, 'c');
    Type(view, 'a');
    EXPECT_EQ(AvToolSelect, view->GetTool()->GetId());
    EXPECT_EQ(0, view->m_timeFormat);
    Mouse(view->m_wave, WM_LBUTTONUP, 200, 30, 0);
    GetAudioViewDefaults() = AudioViewDefaultSettings();
}

TEST_F(AudioViewKeys, DeleteDeletesTheSelectedClipAndOnlyEndsAHeldGesture)
{
    AddClip(0, 0, SineSamples(Beat, 8000, 100), "One");
    AddClip(1, 0, SineSamples(Beat, 8000, 100), "Two");
    CAudioView* view = OpenWithTool(false);
    ASSERT_NE(nullptr, view);
    ClearUndoHistory();
    // Track 0's clip selected by a click.
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 20, 30, 0);
    // A band begun and Delete pressed while the mouse is held: the band
    // ends and the song is as it was.
    Mouse(view->m_wave, WM_LBUTTONDOWN, 200, 100, MK_LBUTTON);
    ASSERT_EQ(view->m_wave, ::GetCapture());
    Key(view, VK_DELETE);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(1u, Clips(0).size());
    EXPECT_EQ(0, GetUndoActionCount());
    Mouse(view->m_wave, WM_LBUTTONUP, 200, 100, 0);
    // (The band's press emptied the selection: the clip is selected again.)
    Mouse(view->m_wave, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 20, 30, 0);
    Key(view, VK_DELETE);
    EXPECT_TRUE(Clips(0).empty());
    EXPECT_EQ(1u, Clips(1).size());
    EXPECT_EQ(1, GetUndoActionCount());
    // The row no longer shows the clip.
    PumpAudioViewMessages();
    ::UpdateWindow(view->m_wave);
    EXPECT_TRUE(view->m_rowList[0].clips.empty());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(1u, Clips(0).size());
}

} // namespace
