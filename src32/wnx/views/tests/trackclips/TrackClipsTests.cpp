// The clips pane in the track view: clips drawn at three zooms
// (screenshots), the selection's checker, the Now line, clicks, holds and
// drags on clips, the rubber band, the ruler's range drag, markers added,
// moved and copied in the strip, scrolling limits and hints, and files
// dropped onto a row.
#include "src32/wnx/views/tests/trackclips/TrackClipsFixture.h"
#include "src32/wnx/views/tests/trackclips/DropFiles.h"

#include <cstring>
#include <string>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/tests/InPlaceEditorFeed.h"
#include "src32/wnx/views/track/TrackColumns.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Closes the context menu of a right press from inside the menu's loop.
void CALLBACK CloseClipsContextMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    ::EndMenu();
}

// Reads results back through the song and the application selection instead of through view
// internals, so the expectations hold for what an edit leaves behind and not only for what is
// drawn.
class TrackClipsTest : public TrackClipsFixture
{
protected:
    static CTrkEvtSelection* Sel() { return GetAppSelection(); }
    // The text comes from the meter map of the current song, so two ticks compare equal here only
    // if they fall on the same measure, beat and tick position under that map.
    static std::string Mbt(long t)
    {
        char text[64] = {};
        CurrentSeq->GetMeterMap()->Tick2MbtStr(t, text, FALSE);
        return text;
    }
    // GetRefAt hands the event's time back through its second argument. An empty clip skips that
    // call and yields -1, which no expected time in these tests equals.
    static long FirstEventTime(CStream* s)
    {
        long t = -1;
        if (s->GetLength() > 0)
            s->GetRefAt(0, &t);
        return t;
    }
};

TEST_F(TrackClipsTest, MidiClipsAtThreeZoomsScreenshots)
{
    AddClip(0, {0, 120, 240, 360, 480, 600}, 100, 48);
    AddClip(0, {1920, 2040, 2160}, 60, 72);
    AddClip(1, {480, 960, 1440}, 400, 60);
    // Starts with no notes, so the clip holds just the controller events that the loop appends.
    CStream* controllers = AddClip(2, {}, 0);
    for (int i = 0; i < 16; ++i)
    {
        CEvent cc(CEvent::Control);
        cc.SetCtrlNum(7);
        cc.SetCtrlVal(i * 8);
        // Sixteen events 60 ticks apart: the first at 960 with value 0, the last at 960 + 15 * 60
        // = 1860 with value 15 * 8 = 120, which still fits a 7-bit controller value.
        cc.SetTime(960 + i * 60);
        controllers->Append(cc);
    }
    CTrack* audio = CTrack::Create(CurrentSeq, 3);
    audio->SetPort(-1);
    CurrentSeq->GetMarkerMap()->Add(CMarker(960, 0, "Verse"));
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_bDrawClipContents = 1;
    for (int zoom : {1, 10, 20})
    {
        view->SetTimeZoom(zoom);
        // Both the pixel check and the screenshots need time 0 at the left edge, so it is set
        // again after every zoom change.
        view->m_tLeft = 0;
        ::InvalidateRect(view->m_hwndClips, nullptr, TRUE);
        Pump();
        const Picture p = Paint(view);
        // The first clip's fill shows right of its left edge in row 0.
        const ClipsGeometry g = view->Geometry();
        // The sample point is 3 pixels in from the clip's left edge and 3 pixels up from the
        // bottom of row 0.
        const uint32_t rgb = p.At(g.X(0) + 3, g.RowTop(0) + g.rowHeight - 3);
        // The picture stores 0xRRGGBB but a COLORREF keeps red in the low byte, so the channels
        // are taken apart and put together again: 0x112233 becomes 0x332211.
        const COLORREF shown = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        EXPECT_EQ(GetElementColor(17), shown) << zoom;
        // An empty result from the shot helper counts as a failure. The zoom is part of the name,
        // so the three passes don't share one.
        EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, L"trackclips-midi-zoom-" + std::to_wstring(zoom)).empty());
    }
}

TEST_F(TrackClipsTest, TheCheckerShowsOnlyWhereNoClipCoversTheSelectedRange)
{
    // The clip runs from 480 to 800, the last note's start plus its length of 200, which leaves 0
    // to 479 of the range uncovered.
    CStream* clip = AddClip(0, {480, 600}, 200);
    AddClip(1, {480}, 200);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    Sel()->SelectTrack(0, 1);
    // Ends on the last tick of the third measure, 3 * 480 - 1.
    Sel()->SetTickRange(0, 1439);
    // Confirms that row 0 is selected and row 1 is not. Without this, the checks for plain pixels
    // below could pass merely because nothing was selected.
    ASSERT_TRUE(Sel()->CheckTrackSelected(0, 0));
    ASSERT_FALSE(Sel()->CheckTrackSelected(1, 0));
    const Picture p = Paint(view);
    const ClipsGeometry g = view->Geometry();
    const int y0 = g.RowTop(0) + 3;
    // A point counts as checker when it differs from both its right and its lower neighbour and
    // one of the horizontal pair is black. A single vertical or horizontal edge fails one of the
    // two comparisons.
    auto checker = [&](int x, int y) {
        const uint32_t a = p.At(x, y), b = p.At(x + 1, y), c = p.At(x, y + 1);
        return a != b && a != c && (a == 0 || b == 0);
    };
    auto plain = [&](int x, int y) { return p.At(x, y) == p.At(x + 1, y) && p.At(x, y) == p.At(x, y + 1); };
    // Before the clip inside the range: dense checker.
    EXPECT_TRUE(checker(g.X(120), y0));
    // Tick 240 is 20 pixels from the left at 12 ticks per pixel, still well before the clip's edge
    // at 40 pixels.
    EXPECT_TRUE(checker(g.X(240), y0 + 5));
    // The clip covers its part: no checker over its inside.
    RECT r = {};
    view->GetClipRect(clip, &r);
    EXPECT_TRUE(plain((r.left + r.right) / 2, r.bottom - 5));
    // Beyond Thru, and on the unselected track: nothing.
    EXPECT_TRUE(plain(g.X(1700), y0));
    // The same time as in the first checker test, but on row 1, so only the track's selection
    // differs.
    EXPECT_TRUE(plain(g.X(120), g.RowTop(1) + 3));
}

TEST_F(TrackClipsTest, TheNowLineDrawnTwiceLeavesThePixelsAsTheyWere)
{
    AddClip(0, {0, 480}, 200);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    view->m_tNow = -1; // no line in the base picture
    const Picture before = Paint(view);
    const Picture once = Paint(view, [&](HDC dc) { view->DrawNowLine(dc, 960); });
    // Both calls run on the same device context after a single paint, so the second one works on
    // the pixels the first one left. Two separate paints would not show whether it restores them.
    const Picture twice = Paint(view, [&](HDC dc) {
        view->DrawNowLine(dc, 960);
        view->DrawNowLine(dc, 960);
    });
    const int x = view->XOfTime(960);
    // m_yRows is the boundary: one pixel below it the line must change the picture, one pixel
    // above it must not.
    EXPECT_NE(before.At(x, view->m_yRows + 1), once.At(x, view->m_yRows + 1));
    EXPECT_EQ(before.At(x, view->m_yRows - 1), once.At(x, view->m_yRows - 1)); // not in the header
    // Compares the whole bitmap, so a stray pixel anywhere, not just in the line's column, fails
    // the test.
    EXPECT_EQ(before.bits, twice.bits);
}

TEST_F(TrackClipsTest, ATwoMeasureDragMovesByMinus960InOneUndoStep)
{
    CStream* clip = AddClip(0, {1000, 1100}, 200);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const int y = RowMiddle(view, 0);
    // The press lands on the second note, away from the clip's start, so the test also shows that
    // the move is measured from the press point and not from the clip's edge.
    const int x = view->XOfTime(1100);
    Press(view, x, y);
    EXPECT_EQ(CLIPDRAG_PRESSED, view->m_nDragMode);
    ASSERT_TRUE(Sel()->IsStreamSelected(clip));
    // The press alone already selects the clip and sets the range's start to the clip's first
    // tick, before any movement.
    EXPECT_EQ(1000, Sel()->GetFrom());
    // The first move is far enough to count as a drag and switches the mode from pressed to
    // moving. The smallest movements are still treated as a click.
    Move(view, x - 40, y);
    EXPECT_EQ(CLIPDRAG_MOVE, view->m_nDragMode);
    // 80 pixels left at 12 ticks per pixel is -960 ticks. The distance is what fits the grid, not
    // the result: 1000 - 960 = 40, which is on no measure line.
    Move(view, x - 80, y);
    // Counted just before the release, so the one added step below belongs to the release and not
    // to the press or the moves.
    const int steps = GetUndoActionCount();
    Release(view, x - 80, y);
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(steps + 1, GetUndoActionCount());
    CTrack* track = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(0, &track));
    // The clip is looked up again through its track, so the check doesn't depend on whether the
    // edit and its undo keep the same stream object.
    ASSERT_EQ(1, track->GetStreams()->GetCount());
    EXPECT_EQ(40, FirstEventTime(track->GetStreams()->GetAt(0)));
    ASSERT_TRUE(UndoOneStep());
    ASSERT_EQ(1, track->GetStreams()->GetCount());
    EXPECT_EQ(1000, FirstEventTime(track->GetStreams()->GetAt(0)));
}

TEST_F(TrackClipsTest, ADragFarLeftStopsAtTimeZero)
{
    AddClip(0, {300, 400}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const int y = RowMiddle(view, 0);
    // Tick 350 is pixel 29. Releasing at pixel 1 asks for 28 * 12 = 336 ticks to the left, which
    // would put the first note at -36 even before snapping; the move has to be cut short so that
    // it lands on 0.
    const int x = view->XOfTime(350);
    Press(view, x, y);
    Move(view, x - 10, y);
    // No move message reports this point first, so the release itself has to take its own position
    // into account.
    Release(view, 1, y);
    CTrack* track = nullptr;
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(0, &track));
    EXPECT_EQ(0, FirstEventTime(track->GetStreams()->GetAt(0)));
}

TEST_F(TrackClipsTest, PressHoldAndDragCases)
{
    // One row of the table below. The fields before undoSteps describe the set-up, the gesture and
    // the selection expected after it; a row that expects an undo step is not checked for
    // selection.
    struct Case
    {
        const char* what;
        bool preselectFirst, preselectSecond; // the two clips of row 0 selected before
        bool ctrl, shift, hold;
        int dx;                               // movement before the release
        bool firstAfter, secondAfter;         // selection after the release
        int undoSteps;
        // Time of the first event in the track's first stream. After a copy this stays at 480,
        // because the original keeps its place.
        long firstTimeAfter;
    };
    const Case cases[] = {
        {"click on an unselected clip", false, true, false, false, false, 0, true, false, 0, 480},
        {"ctrl-click on an unselected clip adds it", false, true, true, false, false, 0, true, true, 0, 480},
        {"shift-click on an unselected clip adds it", false, true, false, true, false, 0, true, true, 0, 480},
        {"click on a selected clip makes it the only one", true, true, false, false, false, 0, true, false, 0, 480},
        {"ctrl-click on a selected clip deselects it", true, true, true, false, false, 0, false, true, 0, 480},
        {"shift-click on a selected clip changes nothing", true, true, false, true, false, 0, true, true, 0, 480},
        {"hold and release in place moves nothing", true, false, false, false, true, 0, true, false, 0, 480},
        {"a move of 2 pixels is still a click", false, false, false, false, false, 2, true, false, 0, 480},
        {"a drag of one measure moves", false, false, false, false, false, 40, true, false, 1, 960},
        {"a ctrl drag copies", false, false, true, false, false, 40, true, false, 1, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case counts undo steps from zero, so leftovers from the case before must not be in
        // the history.
        ClearUndoHistory();
        CStream* first = AddClip(0, {480, 600}, 100);
        CStream* second = AddClip(0, {1440, 1500}, 100);
        // The view is opened by the first case and reused by the others.
        CTrackView* view = TheTrackView ? TheTrackView : Open();
        ASSERT_NE(nullptr, view);
        // The clips were added straight to the song, and from the second case on the view is
        // already open, so it has to be told that the tracks' events changed.
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
        Sel()->SelectNone();
        if (c.preselectFirst)
            Sel()->SelectStream(first);
        if (c.preselectSecond)
            Sel()->SelectStream(second);
        const int y = RowMiddle(view, 0);
        // Tick 540 falls inside the first clip (480 to 700) and clear of the second, which begins
        // at 1440.
        const int x = view->XOfTime(540);
        // The modifiers are given twice: in the key state, which the hold timer reads, and in the
        // flags of the mouse messages. Both must agree for a case to mean one thing.
        SetKeys(c.ctrl, c.shift, false);
        Press(view, x, y, Flags(c.ctrl, c.shift));
        // The hold is simulated by sending the timer message directly rather than waiting for it.
        // It turns the press into a move without any mouse movement, and a release in place must
        // then still leave the clip where it was.
        if (c.hold)
        {
            ::SendMessageA(view->m_hwndClips, WM_TIMER, 2, 0);
            EXPECT_EQ(CLIPDRAG_MOVE, view->m_nDragMode);
        }
        // With dx at 0 no move is sent at all. 2 pixels remain a click, while 40 pixels are 480
        // ticks, one measure, so the clip goes from 480 to 960.
        if (c.dx)
            Move(view, x + c.dx, y, Flags(c.ctrl, c.shift));
        Release(view, x + c.dx, y, Flags(c.ctrl, c.shift));
        SetKeys(false, false, false);
        EXPECT_EQ(kDragIdle, view->m_nDragMode);
        EXPECT_EQ(c.undoSteps, GetUndoActionCount());
        CTrack* track = nullptr;
        ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(0, &track));
        // After an edit the track may hold other stream objects than first and second, so the
        // selection is compared only where no edit was expected.
        if (c.undoSteps == 0)
        {
            EXPECT_EQ(c.firstAfter, Sel()->IsStreamSelected(first) != 0);
            EXPECT_EQ(c.secondAfter, Sel()->IsStreamSelected(second) != 0);
        }
        EXPECT_EQ(c.firstTimeAfter, FirstEventTime(track->GetStreams()->GetAt(0)));
        // The next case starts from an empty track.
        ClearUndoHistory();
        // The selection is emptied while its streams still exist. The loop then destroys index 0
        // repeatedly, relying on each destroyed stream leaving the track's list.
        Sel()->SelectNone();
        while (track->GetStreams()->GetCount() > 0)
            CStream::Destroy(track->GetStreams()->GetAt(0));
    }
}

TEST_F(TrackClipsTest, ARubberBandThreePixelsInTakesAClipFiveNot)
{
    // The clip spans 480 to 900, which is 35 pixels, so both starting points lie within its width.
    CStream* clip = AddClip(1, {480, 600}, 300);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const ClipsGeometry g = view->Geometry();
    const int xs = g.X(clip->GetStartTime());
    const int xe = g.X(clip->GetEndTime());
    const int top = g.RowTop(1) + 2;
    const int bottom = g.RowTop(1) + g.rowHeight - 2;
    for (int in : {3, 5})
    {
        // The first pass is expected to select the clip, so the second must begin from nothing.
        Sel()->SelectNone();
        // The press is inside the clip's time span but only 2 pixels below the top of the row. It
        // has to start a band there rather than grab the clip, which the next line confirms.
        Press(view, xs + in, top);
        EXPECT_EQ(CLIPDRAG_BAND, view->m_nDragMode) << in;
        Move(view, xe + 20, bottom);
        Release(view, xe + 20, bottom);
        // The band runs past the clip's right end in both passes, so only the left edge decides: 3
        // pixels cut off are tolerated, 5 are not.
        EXPECT_EQ(in == 3, Sel()->IsStreamSelected(clip) != 0) << in;
    }
}

TEST_F(TrackClipsTest, ARulerDragFromMeasure3To5SelectsUpToOneTickBefore5)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const int V = TrackUnitY();
    // The middle of the second strip of the header. The first strip, half a unit from the top, is
    // where the marker test clicks.
    const int y = V + V / 2;
    // Both ends are 2 pixels (24 ticks) off their measure lines, towards each other, so the exact
    // limits below can only come from snapping.
    const int x3 = view->XOfTime(960) + 2;
    const int x5 = view->XOfTime(1920) - 2;
    Press(view, x3, y);
    EXPECT_EQ(CLIPDRAG_RULER, view->m_nDragMode);
    Move(view, (x3 + x5) / 2, y);
    Move(view, x5, y);
    Release(view, x5, y);
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_EQ(Mbt(CurrentSeq->GetMeterMap()->Mbt2Tick(3, 1, 0)), Mbt(Sel()->GetFrom()));
    EXPECT_EQ(0u, Mbt(Sel()->GetFrom()).find("3:"));
    EXPECT_EQ(960, Sel()->GetFrom());
    // The range ends one tick before the line the drag reached, so measure 5 itself is not
    // included.
    EXPECT_EQ(1919, Sel()->GetThru());
    EXPECT_EQ(Mbt(1920 - 1), Mbt(Sel()->GetThru()));
    // A click without moving sets Now to the snapped time and keeps the range.
    Press(view, view->XOfTime(2400) + 3, y);
    Release(view, view->XOfTime(2400) + 3, y);
    // 3 pixels past 2400 is about 2436, which snaps back to 2400.
    EXPECT_EQ(2400, CurrentSeq->GetNow());
    EXPECT_EQ(960, Sel()->GetFrom());
    EXPECT_EQ(1919, Sel()->GetThru());
    // Shift-click right of the middle moves Thru.
    Press(view, view->XOfTime(2880), y, MK_SHIFT);
    Release(view, view->XOfTime(2880), y, MK_SHIFT);
    EXPECT_EQ(960, Sel()->GetFrom());
    // A shift-click puts Thru on the snapped tick itself, 2880, not one tick before it as the drag
    // does.
    EXPECT_EQ(2880, Sel()->GetThru());
}

TEST_F(TrackClipsTest, CtrlClickAddsAMarkerThroughTheDialogADragMovesAndACtrlDragCopies)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    CMarkerMap* markers = CurrentSeq->GetMarkerMap();
    const int y = TrackUnitY() / 2;
    {
        // The script must be in place before the mouse messages, because the dialog is answered
        // while they are still being handled. The inner block ends it before the next gesture.
        DialogScript script({{"Marker", [](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Bridge");
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        // 3 pixels past the measure line is about 996, so the marker's time of 960 also shows that
        // the click was snapped.
        const int x = view->XOfTime(960) + 3;
        Press(view, x, y, MK_CONTROL);
        EXPECT_EQ(CLIPDRAG_MARKER_PRESSED, view->m_nDragMode);
        Release(view, x, y, MK_CONTROL);
    }
    ASSERT_EQ(1, markers->GetLength());
    EXPECT_EQ(960, markers->GetTickTime(markers->GetAt(0)));
    EXPECT_STREQ("Bridge", markers->GetAt(0).GetName());
    EXPECT_EQ(1, GetUndoActionCount());

    // A drag of 2 pixels does nothing; one to measure 5 moves the marker.
    const int flag = view->XOfTime(960) + 2;
    Press(view, flag, y);
    Move(view, flag + 2, y);
    Release(view, flag + 2, y);
    EXPECT_EQ(960, markers->GetTickTime(markers->GetAt(0)));
    Press(view, flag, y);
    // The press remembers which marker was grabbed by its index in the marker map.
    EXPECT_EQ(0, view->m_iMarker);
    // The step of 20 pixels takes the gesture past the click tolerance before the jump to the
    // target.
    Move(view, flag + 20, y);
    Move(view, view->XOfTime(1920), y);
    Release(view, view->XOfTime(1920), y);
    ASSERT_EQ(1, markers->GetLength());
    EXPECT_EQ(1920, markers->GetTickTime(markers->GetAt(0)));
    // One step for adding and one for moving. The drag of 2 pixels left none.
    EXPECT_EQ(2, GetUndoActionCount());

    // Ctrl at the release copies: the dialog offers the copy's name.
    std::string offered;
    {
        DialogScript script({{"Marker", [&](HWND dialog) {
                                  // The name is read before OK closes the dialog, and kept in a
                                  // string that outlives the script's block.
                                  offered = DialogScript::WindowText(::GetDlgItem(dialog, IDC_MARKER_NAME));
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        const int from = view->XOfTime(1920) + 2;
        Press(view, from, y, MK_CONTROL);
        Move(view, from + 20, y, MK_CONTROL);
        Move(view, view->XOfTime(2880), y, MK_CONTROL);
        Release(view, view->XOfTime(2880), y, MK_CONTROL);
    }
    EXPECT_EQ("Bridge", offered);
    ASSERT_EQ(2, markers->GetLength());
    // The original stays at index 0 with its old time, and the copy comes after it.
    EXPECT_EQ(1920, markers->GetTickTime(markers->GetAt(0)));
    EXPECT_EQ(2880, markers->GetTickTime(markers->GetAt(1)));
    EXPECT_EQ(3, GetUndoActionCount());

    // A click between the markers selects the stretch between them.
    Press(view, view->XOfTime(2400), y);
    Release(view, view->XOfTime(2400), y);
    EXPECT_EQ(1920, Sel()->GetFrom());
    // The stretch stops one tick before the marker at 2880, so the event at the next marker is not
    // taken in.
    EXPECT_EQ(2879, Sel()->GetThru());

    // A right press on a flag edits that marker through the dialog.
    {
        DialogScript script({{"Marker", [](HWND dialog) {
                                  ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Coda");
                                  DialogScript::Command(dialog, IDOK);
                              }}});
        const int second = view->XOfTime(2880) + 2;
        ::SendMessageA(view->m_hwndClips, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(second, y));
        Pump();
    }
    ASSERT_EQ(2, markers->GetLength());
    EXPECT_STREQ("Coda", markers->GetAt(1).GetName());
    EXPECT_EQ(4, GetUndoActionCount());

    // Delete with the mouse over a flag removes that marker.
    POINT over = {view->XOfTime(1920) + 2, y};
    ::ClientToScreen(view->m_hwndClips, &over);
    ::SetCursorPos(over.x, over.y);
    // The key message carries no position, so the real cursor has to be over the flag. It is read
    // back because moving it can fail or be limited by the screen, and the deletion would then
    // test nothing.
    POINT at = {};
    ::GetCursorPos(&at);
    ASSERT_EQ(over.x, at.x);
    ASSERT_EQ(over.y, at.y);
    ::SendMessageA(view->m_hwndClips, WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(1, markers->GetLength());
    EXPECT_STREQ("Coda", markers->GetAt(0).GetName());
    // The five steps are add, move, copy, rename and delete, each undoable by itself.
    EXPECT_EQ(5, GetUndoActionCount());
}

TEST_F(TrackClipsTest, ScrollingLimitsAndHints)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    // A song of one measure: the time bar runs from 1 to 3.
    view->UpdateTimeScrollBar();
    int lo = 0, hi = 0;
    ::GetScrollRange(view->m_hwndTimeScroll, SB_CTL, &lo, &hi);
    EXPECT_EQ(1, lo);
    EXPECT_EQ(3, hi);
    // Line left from 60 at 120 per quarter goes to 0 at once; then no more.
    view->m_tLeft = 60;
    // ScrollTime returns 1 when the left edge moved and 0 when it was already at the limit. Here
    // 60 - 120 would be negative, so it stops at 0 and still counts as a move.
    EXPECT_EQ(1, view->ScrollTime(SB_LINELEFT, 0));
    EXPECT_EQ(0, view->m_tLeft);
    EXPECT_EQ(0, view->ScrollTime(SB_LINELEFT, 0));
    EXPECT_EQ(1, view->ScrollTime(SB_LINERIGHT, 0));
    EXPECT_EQ(120, view->m_tLeft);
    EXPECT_EQ(1, view->ScrollTime(SB_THUMBTRACK, 3));
    // The thumb position is a measure number counted from 1: (3 - 1) * 480 = 960.
    EXPECT_EQ(960, view->m_tLeft);
    // The top track reaches 256 - visible rows.
    const int visible = view->Geometry().VisibleRows();
    EXPECT_EQ(1, view->ScrollTracks(SB_BOTTOM, 0));
    // The last page is full: row 255 is the bottom visible row, so a further line down changes
    // nothing.
    EXPECT_EQ(256 - visible, view->m_nTopTrack);
    EXPECT_EQ(0, view->ScrollTracks(SB_LINEDOWN, 0));
    EXPECT_EQ(1, view->ScrollTracks(SB_TOP, 0));
    EXPECT_EQ(0, view->ScrollTracks(SB_LINEUP, 0));
    // A new timebase keeps the music at the left edge.
    view->m_tLeft = 960;
    // The hint packs the old timebase in the low word and the new one in the high word. The left
    // edge scales with them: 960 * 480 / 120 = 3840, the same musical position.
    UpdateAllViews(nullptr, HINT_TIMEBASE, MAKELPARAM(120, 480));
    EXPECT_EQ(3840, view->m_tLeft);
    EXPECT_EQ(480, view->m_nPPQ);
}

TEST_F(TrackClipsTest, AltShiftClickOnRowFiveWithAnEmptySelectionSelectsTracksZeroToFive)
{
    // Eight tracks, so that 6 and 7 can show that the range ends at the clicked row.
    for (int n = 0; n < 8; ++n)
        AddClip(n, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    Sel()->SelectNone();
    // Mouse messages have no flag for Alt, so it has to come from the key state, while Shift is
    // given in both.
    SetKeys(false, true, true);
    Press(view, view->XOfTime(1000), RowMiddle(view, 5), MK_SHIFT);
    SetKeys(false, false, false);
    // This press is complete in itself: it starts no drag and takes no capture, so no release
    // follows.
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_EQ(nullptr, ::GetCapture());
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(n <= 5, Sel()->CheckTrackSelected(n, 0) != 0) << n;
    // Thru goes to the click snapped half a grid cell later: 996 + 240
    // snaps to 1440.
    EXPECT_EQ(1440, Sel()->GetThru());
}

TEST_F(TrackClipsTest, ABandBeyondTheRightEdgeScrollsByAnEighthAndTheLeftStopsAtZero)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const int y = RowMiddle(view, 2);
    Press(view, 100, y);
    ASSERT_EQ(CLIPDRAG_BAND, view->m_nDragMode);
    // An eighth of the pane's width in ticks. A pane of 800 pixels would give 100 pixels, or 1200
    // ticks at this zoom.
    const long eighth = view->Geometry().Ticks(view->m_cxClips / 8);
    Move(view, view->m_cxClips + 10, y);
    EXPECT_EQ(eighth, view->m_tLeft);
    // The same position is sent again on purpose: each move message beyond the edge scrolls once
    // more, even if the mouse stood still.
    Move(view, view->m_cxClips + 10, y);
    EXPECT_EQ(2 * eighth, view->m_tLeft);
    Move(view, -10, y);
    Move(view, -10, y);
    // Two steps back already undo the two eighths. The third would go below 0 and must leave the
    // left edge there.
    Move(view, -10, y);
    EXPECT_EQ(0, view->m_tLeft);
    ::SendMessageA(view->m_hwndClips, WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape ends the band and gives up the capture without a button release.
    EXPECT_EQ(kDragIdle, view->m_nDragMode);
    EXPECT_EQ(nullptr, ::GetCapture());
}

// A format 0 file at 120 ticks per quarter: a tempo of 60 beats per minute
// and one note (key 64) of a quarter note at time 0.
std::string SmallMidiFile()
{
    const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 120,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 19,
                                   0, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40,
                                   0, 0x90, 64, 100,
                                   120, 0x80, 64, 64,
                                   0, 0xFF, 0x2F, 0};
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(TrackClipsTest, DroppedFilesPasteASongAndRefuseTwoFilesAndDamagedOnes)
{
    AddClip(0, {0}, 100);
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    DropFolder folder;
    const std::string song = folder.Write("dropped.mid", SmallMidiFile());
    // The 14 keeps the zero bytes inside the literal, which would otherwise be cut off after its
    // first four characters.
    const std::string damaged = folder.Write("damaged.mid", std::string("MThd\0\0\0\6\0\1\0\2\0x", 14) + "garbage");
    const int tempos = CurrentSeq->GetTempoMap()->GetLength();
    const long tempo0 = CurrentSeq->GetTempoMap()->GetAt(0).GetBPM();
    // 2 pixels past the measure line, on a row whose track doesn't exist yet. The refused drops
    // must leave it missing, so they are tried before the drop that succeeds.
    const POINT onTrack3 = {view->XOfTime(960) + 2, RowMiddle(view, 3)};

    s_boxes.clear();
    ::SendMessageA(view->m_hwndClips, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({song, damaged}, onTrack3)), 0);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ("Can accept only one file at a time.", s_boxes[0].text);
    EXPECT_EQ(0, GetUndoActionCount());
    CTrack* track = nullptr;
    EXPECT_FALSE(CurrentSeq->GetTracks()->Lookup(3, &track));

    s_boxes.clear();
    ::SendMessageA(view->m_hwndClips, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({damaged}, onTrack3)), 0);
    EXPECT_EQ(1u, s_boxes.size()); // the reader's own message
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_FALSE(CurrentSeq->GetTracks()->Lookup(3, &track));

    s_boxes.clear();
    ::SendMessageA(view->m_hwndClips, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({song}, onTrack3)), 0);
    EXPECT_TRUE(s_boxes.empty());
    // Creating the track and pasting into it are undone together, as one step.
    EXPECT_EQ(1, GetUndoActionCount());
    ASSERT_TRUE(CurrentSeq->GetTracks()->Lookup(3, &track));
    ASSERT_EQ(1, track->GetStreams()->GetCount());
    CStream* pasted = track->GetStreams()->GetAt(0);
    ASSERT_EQ(1, pasted->GetLength());
    long t = 0;
    const CEvent& note = pasted->GetRefAt(0, &t);
    // The drop point is about tick 984, and the paste begins at the measure line before it.
    EXPECT_EQ(960, t);
    EXPECT_EQ(64, note.GetKey());
    // Without the file's tempo.
    EXPECT_EQ(tempos, CurrentSeq->GetTempoMap()->GetLength());
    EXPECT_EQ(tempo0, CurrentSeq->GetTempoMap()->GetAt(0).GetBPM());

    // Below the last track's row: nothing.
    view->ScrollTracks(SB_BOTTOM, 0);
    const POINT below = {10, view->RowTop(256) + 2};
    // Whether any space shows below the last row depends on the pane's height, so this part runs
    // only when the point is inside the pane.
    if (below.y < view->m_cyClips)
    {
        ::SendMessageA(view->m_hwndClips, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({song}, below)), 0);
        EXPECT_EQ(1, GetUndoActionCount());
    }
}

} // namespace

namespace {

// A right press on a clip of another track makes that track current in the
// column the track list had, so that the next name typed lands there; also
// when the track list is scrolled right past that column.
TEST_F(TrackClipsTest, ARightPressOnAnotherTracksClipKeepsTheCurrentColumn)
{
    CStream* clip = AddClip(3, {0, 480});
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);
    const int name = ColumnIndexOfKind(view->m_aColumns, COL_NAME);
    ASSERT_GE(name, 0);
    // The second case uses name + 2 as the first visible column, so that index has to exist.
    ASSERT_LT(name + 2, kTrackColumnCount);
    const struct
    {
        const char* list;
        int firstColumn;
        int fromTrack;
    } cases[] = {{"showing the name column", 0, 0}, {"scrolled right past the name column", name + 2, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        // Track 0 or 5, never 3, so the press always has to change the current track, and the
        // column set here must survive that change.
        view->m_nCurTrack = c.fromTrack;
        view->m_nFirstCol = c.firstColumn;
        view->m_nCurCol = name;
        ::SetTimer(nullptr, 0, 50, CloseClipsContextMenu);
        ::SendMessageA(view->m_hwndClips, WM_RBUTTONDOWN, MK_RBUTTON,
                       MAKELPARAM(view->XOfTime(240), RowMiddle(view, 3)));
        // The right press returns only once the context menu's own loop has ended. The timer armed
        // before it fires inside that loop and closes the menu.
        Pump();
        EXPECT_EQ(3, view->m_nCurTrack);
        EXPECT_EQ(name, view->m_nCurCol);
        EXPECT_TRUE(GetAppSelection()->IsStreamSelected(clip));
    }

    // The second case left the list scrolled past the name column, so it is scrolled back before a
    // name is typed.
    view->m_nFirstCol = 0;
    ::InvalidateRect(view->m_hwndTrackList, nullptr, TRUE);
    // The feed has to be ready before the first character arrives: 'B' opens the editor on the
    // current cell, the fed keys add "ass", and Return accepts the name.
    InPlaceEditorFeed feed({{WM_CHAR, 'a'}, {WM_CHAR, 's'}, {WM_CHAR, 's'}, {WM_KEYDOWN, VK_RETURN}});
    ::SetFocus(view->m_hwndTrackList);
    ::SendMessageA(view->m_hwndTrackList, WM_CHAR, 'B', 1);
    Pump();
    // The name is read through the clip's parent, which shows that the typing reached the track
    // that was right-clicked.
    EXPECT_STREQ("Bass", clip->GetParentTrack()->GetName());
}

} // namespace
