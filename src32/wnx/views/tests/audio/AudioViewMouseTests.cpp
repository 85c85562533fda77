// The audio view's knob and label gestures in the wave pane: a knob turned
// by the pointer's rows as one undo step, and every way a turn can end
// without a release (cancel, a capture taken away, the view closed) leaving
// the volume as it was and the pointer shown and free, and a release after
// the clip list changed under the knob turning the clip that was pressed.
#include <gtest/gtest.h>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/params/AudioEventParamsIds.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"
#include "src32/wnx/views/tests/audio/AudioViewScreen.h"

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
        // made the active view again. The frame is shown, so that the
        // panes draw what the tests read back.
        ActiveViewWindow = m_source.window;
        ::ShowWindow(m_frame->m_frame, SW_SHOWNORMAL);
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
    // The row's clip is the one the song holds now (not one it replaced).
    bool RowHoldsTheSongsClip(CAudioView* view) const
    {
        return view->m_rowList.size() == 1 && view->m_rowList[0].clips.size() == 1 &&
               view->m_rowList[0].clips[0].clip == m_clipStream->GetRefAtSamples(0, nullptr, nullptr).GetAudEvent();
    }
    // The wave pane of the view, closed afterwards, against the pane of a
    // view opened anew on the same song.
    bool PaneAsAFreshView(CAudioView* view)
    {
        // Both with the clip's picture drawn (the engine renders it apart).
        ::InvalidateRect(view->m_wave, nullptr, TRUE);
        WaitForPictures(view);
        const PanePixels edited = PanePixels::Of(view->m_wave);
        ::DestroyWindow(view->GetHwnd());
        CAudioView* fresh = OpenWithClip();
        if (!fresh)
            return false;
        WaitForPictures(fresh);
        const PanePixels shown = PanePixels::Of(fresh->m_wave);
        ::DestroyWindow(fresh->GetHwnd());
        return edited == shown;
    }
    // Once the in-place editor runs, types text into it and ends it with
    // Enter.
    static void TypeIntoEditor(const char* text)
    {
        s_typed = text;
        ::SetTimer(nullptr, 0, 20, typeOnTimer);
    }
    static void CALLBACK typeOnTimer(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND edit = GetInPlaceEdit();
        if (!edit)
            return;
        ::KillTimer(nullptr, timer);
        ::SetWindowTextA(edit, s_typed);
        ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    }
    static inline const char* s_typed = "";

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

// The program frame's command handler on the test's frame, for as long as
// this lives.
class FrameCommandRouting
{
public:
    explicit FrameCommandRouting(HWND frame) : m_frame(frame)
    {
        s_frameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameCommandRouting::proc)));
    }
    ~FrameCommandRouting()
    {
        ::SetWindowLongPtrA(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_frameProc));
    }
    FrameCommandRouting(const FrameCommandRouting&) = delete;
    FrameCommandRouting& operator=(const FrameCommandRouting&) = delete;

    // Undo as Ctrl+Z gives it to the frame (an accelerator's command),
    // posted and run through the program's message routing: handled when
    // this returns.
    void Undo()
    {
        ::PostMessageA(m_frame, WM_COMMAND, MAKEWPARAM(CMD_UNDO, 1), 0);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            const bool undo = msg.message == WM_COMMAND && msg.hwnd == m_frame;
            DispatchOneMessage(&msg);
            if (undo)
                break;
        }
    }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND &&
            OnFrameCommand(window, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)))
            return 0;
        return ::CallWindowProcA(s_frameProc, window, message, wParam, lParam);
    }
    static inline WNDPROC s_frameProc = nullptr;
    HWND m_frame;
};

// The frame's commands still run while the knob holds the mouse (Wine's
// accelerator translation holds Ctrl+Z back meanwhile; a posted command
// gets through). Undoing an insert into the knob's clip list moves the
// clips behind it: the release still sets the volume of the clip that was
// pressed, and of no other.
TEST_F(AudioViewMouse, AKnobReleasedAfterAnUndoInItsClipListTurnsThePressedClip)
{
    // Clips of a second at 0, 4 and 6 s in one clip list; an undoable insert
    // of one at 2 s puts the clip at 4 s third.
    CStream* list = CStream::Create(Track(0), 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, list);
    auto clipAt = [&](long seconds) {
        CEvent event(MakeClip(SineSamples(44100, 8000, 100)));
        event.SetStartSample(Song(), seconds * 44100);
        return event;
    };
    for (long seconds : {0L, 4L, 6L})
        ASSERT_TRUE(list->Append(clipAt(seconds)));
    ASSERT_TRUE(CInsertEvent::DoAndRecord(list, 1, clipAt(2), nullptr));
    ASSERT_EQ(4, list->GetLength());
    CAudEvent* pressed = list->GetRefAtSamples(2, nullptr, nullptr).GetAudEvent();
    // The volume of the clip that starts at the given second.
    auto volumeAt = [&](long seconds) {
        for (int i = 0; i < list->GetLength(); ++i)
        {
            long start = 0, end = 0;
            const CEvent& event = list->GetRefAtSamples(i, &start, &end);
            if (start == seconds * 44100)
                return event.GetVel();
        }
        return -1;
    };
    const int pressedBefore = volumeAt(4), lastBefore = volumeAt(6);

    m_clipStream = list;
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    FrameCommandRouting frame(m_frame->m_frame);
    const POINT p = {view->m_time.UnitToPixel(4 * 44100) + KnobPoint().x, KnobPoint().y};
    Mouse(view->m_wave, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    ASSERT_TRUE(view->m_knobDrag);
    ASSERT_EQ(pressed, view->m_hit.clip.clip);
    Mouse(view->m_wave, WM_MOUSEMOVE, p.x, p.y - 10, MK_LBUTTON);

    frame.Undo();
    ASSERT_EQ(3, list->GetLength()) << "the insert was undone";
    ASSERT_TRUE(view->m_knobDrag);

    Mouse(view->m_wave, WM_LBUTTONUP, p.x, p.y, 0);
    EXPECT_FALSE(view->m_knobDrag);
    EXPECT_EQ(3, list->GetLength());
    EXPECT_EQ(std::min(127, pressedBefore + 10), volumeAt(4));
    EXPECT_EQ(lastBefore, volumeAt(6));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(PointerFree());
}

// The knob's release and the rename replace the clip in its stream with
// this view as the sender, so no change notice comes back: the view reads
// the row again itself instead of keeping the clip the stream freed.
TEST_F(AudioViewMouse, AKnobTurnOrARenameLeavesTheRowOnTheSongsClip)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    const POINT p = KnobPoint();
    Mouse(view->m_wave, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, p.x, p.y - 12, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, p.x, p.y, 0);
    ASSERT_TRUE(CanUndo());
    EXPECT_TRUE(RowHoldsTheSongsClip(view));
    EXPECT_TRUE(PaneAsAFreshView(view));

    view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    TypeIntoEditor("Renamed voice");
    Mouse(view->m_wave, WM_LBUTTONDOWN, 6, 6, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 6, 6, 0);
    EXPECT_STREQ("Renamed voice", m_clipStream->GetRefAtSamples(0, nullptr, nullptr).GetAudEvent()->GetDescription());
    EXPECT_TRUE(RowHoldsTheSongsClip(view));
    EXPECT_TRUE(PaneAsAFreshView(view));
}

TEST_F(AudioViewMouse, ARightClickOnAClipOpensItsPropertiesFromTheContextMenu)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    bool timeHasFocus = false;
    DialogScript script({{"Audio Event Properties", [&](HWND dialog) {
                              timeHasFocus = ::GetFocus() == ::GetDlgItem(dialog, IDC_AEP_TIME);
                              ::SetDlgItemTextA(dialog, IDC_AEP_VELOCITY, "20");
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                          }}});
    {
        AudioMenuAnswer menu('v');
        Mouse(view->m_wave, WM_RBUTTONDOWN, 100, 30, MK_RBUTTON);
        ASSERT_TRUE(menu.Shown());
        // The audio commands, then the clip's properties, enabled on a clip.
        std::vector<UINT> ids;
        for (const AudioMenuAnswer::Item& item : menu.Items())
            if (!item.text.empty() && item.id)
                ids.push_back(item.id);
        EXPECT_EQ((std::vector<UINT>{231, 232, 270, 228, 223, 224, 221, 233}), ids);
        ASSERT_NE(nullptr, menu.Find(233));
        EXPECT_TRUE(menu.Find(233)->enabled);
        EXPECT_EQ("E&vent Properties...", menu.Find(233)->text);
        PumpAudioViewMessages();
    }
    EXPECT_EQ(1u, script.Done());
    EXPECT_TRUE(timeHasFocus);
    EXPECT_EQ(20, m_clipStream->GetRefAtSamples(0, nullptr, nullptr).GetVel());
    EXPECT_TRUE(CanUndo());
    // A change in place: the row reads the new clip.
    EXPECT_TRUE(RowHoldsTheSongsClip(view));
}

TEST_F(AudioViewMouse, TheMenuOffersThePlugInsAtItsTop)
{
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    AudioMenuAnswer menu(0);
    Mouse(view->m_wave, WM_RBUTTONDOWN, 100, 30, MK_RBUTTON);
    ASSERT_TRUE(menu.Shown());
    ASSERT_GE(menu.Items().size(), 3u);
    EXPECT_EQ("ActiveMovie", menu.Items()[0].text);
    EXPECT_TRUE(menu.Items()[1].text.empty());
    EXPECT_EQ(231u, menu.Items()[2].id);
    EXPECT_EQ(233u, menu.Items().back().id);
    HMENU popup = ::GetSubMenu(view->GetContextMenu(), 0);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(600u, ::GetMenuItemID(popup, 0));
    TermPlugInSupport();
}

TEST_F(AudioViewMouse, ShiftRightClickOpensThePropertiesOnAClipAndTheMenuElsewhere)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    DialogScript script({{"Audio Event Properties", [&](HWND dialog) {
                              ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                          }}});
    {
        AudioMenuAnswer menu(0);
        Mouse(view->m_wave, WM_RBUTTONDOWN, 100, 30, MK_RBUTTON | MK_SHIFT);
        PumpAudioViewMessages();
        EXPECT_FALSE(menu.Shown());
    }
    EXPECT_EQ(1u, script.Done());
    {
        // Past the clip's end: the menu, with the properties greyed.
        AudioMenuAnswer menu(0);
        Mouse(view->m_wave, WM_RBUTTONDOWN, 400, 30, MK_RBUTTON | MK_SHIFT);
        ASSERT_TRUE(menu.Shown());
        ASSERT_NE(nullptr, menu.Find(233));
        EXPECT_FALSE(menu.Find(233)->enabled);
    }
    EXPECT_EQ(1u, script.Done());
}

// The frame of the test runs the program's command dispatch, as the
// program's frame does with the commands the view passes on.
LRESULT CALLBACK DispatchingFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && OnFrameCommand(window, LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)))
        return 0;
    return ::CallWindowProcA(reinterpret_cast<WNDPROC>(::GetPropA(window, "AudioViewMouse.Proc")), window, message,
                             wParam, lParam);
}

TEST_F(AudioViewMouse, LouderFromTheContextMenuRaisesTheSelectedClipBy3dB)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    // The view is the active one, whose selection the commands take.
    ActiveViewWindow = view->GetHwnd();
    HWND frame = m_frame->m_frame;
    ::SetPropA(frame, "AudioViewMouse.Proc",
               reinterpret_cast<HANDLE>(::SetWindowLongPtrA(frame, GWLP_WNDPROC,
                                                            reinterpret_cast<LONG_PTR>(DispatchingFrame))));
    CAudEvent* clip = m_clipStream->GetRefAtSamples(0, nullptr, nullptr).GetAudEvent();
    Samples before(static_cast<size_t>(clip->GetDuration()));
    ASSERT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), before.data()));
    // A click selects the clip; the right click offers the commands.
    Mouse(view->m_wave, WM_LBUTTONDOWN, 100, 30, MK_LBUTTON);
    Mouse(view->m_wave, WM_LBUTTONUP, 100, 30, 0);
    {
        AudioMenuAnswer menu('l');
        Mouse(view->m_wave, WM_RBUTTONDOWN, 100, 30, MK_RBUTTON);
        ASSERT_TRUE(menu.Shown());
        ASSERT_NE(nullptr, menu.Find(223));
        EXPECT_TRUE(menu.Find(223)->enabled);
        PumpAudioViewMessages();
    }
    ::SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(::RemovePropA(frame, "AudioViewMouse.Proc")));
    clip = m_clipStream->GetRefAtSamples(0, nullptr, nullptr).GetAudEvent();
    ASSERT_EQ(static_cast<long>(before.size()), clip->GetDuration());
    Samples after(before.size());
    ASSERT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), after.data()));
    // Peak against peak: 3 dB is a factor of 1.41.
    int peakBefore = 0, peakAfter = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        peakBefore = std::max(peakBefore, std::abs(static_cast<int>(before[i])));
        peakAfter = std::max(peakAfter, std::abs(static_cast<int>(after[i])));
    }
    EXPECT_NEAR(1.41, static_cast<double>(peakAfter) / peakBefore, 0.02);
    EXPECT_TRUE(CanUndo());
}

TEST_F(AudioViewMouse, TheCursorShowsWhatAPressWouldDo)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    const struct
    {
        int x, y;
        HCURSOR cursor;
    } cases[] = {
        {6, 6, ::LoadCursor(nullptr, IDC_IBEAM)},                          // the name: renamed in place
        {KnobPoint().x, KnobPoint().y, ::LoadCursorA(AudioViewResources(), "SPINCTRL_DRAG")}, // the knob
        {100, 30, ::LoadCursorA(AudioViewResources(), "MOVECLIP")},        // the clip: moved
        {400, 30, ::LoadCursor(nullptr, IDC_ARROW)},                       // nothing
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, c.cursor);
        ::SetCursor(nullptr);
        Mouse(view->m_wave, WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(c.cursor, ::GetCursor()) << c.x << "," << c.y;
    }
}

// The read-out at the right of the button row, as the view drew it, against
// the expected text drawn with the same font and colours.
TEST_F(AudioViewMouse, TheReadoutShowsTheTimeAndTheHeightInTheRow)
{
    CAudioView* view = OpenWithClip();
    ASSERT_NE(nullptr, view);
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    RECT client = {};
    ::GetClientRect(view->GetHwnd(), &client);
    const RECT box = {24 * m.buttonWidth, m.buttonTop + 4,
                      std::min<LONG>(client.right - m.scrollWidth, 33 * m.buttonWidth), m.buttonTop + m.buttonHeight};
    ASSERT_GT(box.right, box.left);
    auto timeAt = [&](int x) {
        const int32_t tick = Song()->GetTempoMap()->Sample2Tick(view->m_time.PixelToUnit(x), 44100);
        char text[64] = "";
        FormatValue(&tick, MbtTime, text, 0, sizeof text);
        return std::string(text);
    };
    const struct
    {
        HWND window;
        int x, y;
        std::string text;
    } cases[] = {
        {view->m_wave, 0, 0, "X = " + timeAt(0) + ", Y = 100%"},
        {view->m_wave, 172, 32, "X = " + timeAt(172) + ", Y = 0%"},
        {view->m_wave, 172, 48, "X = " + timeAt(172) + ", Y = -50%"},
        {view->m_ruler, 86, 20, "X = " + timeAt(86)},
        {view->m_headers, 5, 16, "Y = 50%"},
    };
    // What the view drew, read from its window, against the text drawn
    // anew.
    auto shows = [&](const std::string& text) {
        HDC source = ::GetDC(view->GetHwnd());
        HDC memory = ::CreateCompatibleDC(source);
        const int w = box.right - box.left, h = box.bottom - box.top;
        HBITMAP bitmap = ::CreateCompatibleBitmap(source, w, h);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, w, h, source, box.left, box.top, SRCCOPY);
        HDC expectDc = ::CreateCompatibleDC(source);
        HBITMAP expectBits = ::CreateCompatibleBitmap(source, w, h);
        HGDIOBJ oldExpect = ::SelectObject(expectDc, expectBits);
        ::SelectObject(expectDc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkColor(expectDc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(expectDc, ::GetSysColor(COLOR_BTNTEXT));
        const RECT local = {0, 0, w, h};
        ::ExtTextOutA(expectDc, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &local, text.c_str(), static_cast<UINT>(text.size()),
                      nullptr);
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w && same; ++x)
                same = ::GetPixel(memory, x, y) == ::GetPixel(expectDc, x, y);
        ::SelectObject(expectDc, oldExpect);
        ::DeleteObject(expectBits);
        ::DeleteDC(expectDc);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(view->GetHwnd(), source);
        return same;
    };
    for (const auto& c : cases)
    {
        Mouse(c.window, WM_MOUSEMOVE, c.x, c.y);
        EXPECT_TRUE(shows(c.text)) << c.text;
    }
    // While the volume line is drawn, the height counts from the centre of
    // the row it started in, as the line's gain: 150 % below the row.
    ASSERT_TRUE(view->SelectTool(AvToolLine));
    Mouse(view->m_wave, WM_LBUTTONDOWN, 100, 40, MK_LBUTTON);
    Mouse(view->m_wave, WM_MOUSEMOVE, 120, 80, MK_LBUTTON);
    EXPECT_TRUE(shows("X = " + timeAt(120) + ", Y = -150%"));
    ::SendMessageA(view->m_wave, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(CanUndo());
}

} // namespace
