// The live display of a take being recorded: a held note appears at once in
// the "Note that is on" colour; finishing it, or a change in the number of
// finished notes behind a held one, asks for the page to be laid out again;
// a held note below the split key goes to the lower staff.
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/view/StaffLiveRecording.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"

namespace
{
const COLORREF On = RGB(255, 0, 0);
const long Held = 0xFFFF;

class StaffLiveRecordingDisplay : public StaffDrawingSong
{
protected:
    StaffLiveRecordingDisplay() : StaffDrawingSong(900, 400) {}
    void Open(int splitKey = 0)
    {
        ShowTrack(1, ClefTreble, splitKey);
        Note(1, Tick(1), 72, 480);
        take = CStream::Create(Track(1), 16, CStream::RecordTake);
        ASSERT_NE(nullptr, take);
        view.recording = true;
        view.recordStream = take;
        ASSERT_EQ(StaffLayoutWholePage, Layout(1, picture.width()));
    }
    void TearDown() override
    {
        if (take)
            CStream::Destroy(take);
        StaffDrawingSong::TearDown();
    }
    int AppendNote(long time, int key, long dur)
    {
        CEvent note(CEvent::Note);
        note.SetTime(time);
        note.SetKey(key);
        note.SetVel(90);
        note.SetDur(static_cast<uint16_t>(dur));
        EXPECT_TRUE(take->Append(note));
        return take->GetLength() - 1;
    }
    void Finish(int index, long dur)
    {
        CEvent note = take->GetAt(index);
        note.SetDur(static_cast<uint16_t>(dur));
        take->SetAt(index, note);
    }
    int Pass(long oldNow, long newNow)
    {
        ::SetWindowOrgEx(picture.dc(), view.originX, view.originY, nullptr);
        const int result = DrawRecordingNotes(picture.dc(), view, fonts, live, take, oldNow, newNow,
                                              picture.width(), On);
        ::SetWindowOrgEx(picture.dc(), 0, 0, nullptr);
        return result;
    }
    // A held G above middle C appended at t and drawn by a pass; the page
    // point of its head.
    POINT DrawHeldG(long t)
    {
        AppendNote(t, 67, Held);
        EXPECT_EQ(0, Pass(t, t + 10));
        const int x = TimeToStaffX(view, t, picture.width());
        EXPECT_NE(StaffXNotVisible, x);
        return {x, StepY(view.page.staves[0], 35 + 4, view.staffSpace())};
    }
    // Pixels of the "on" colour in a box around a page point.
    int LitAround(int x, int y, int radius) const
    {
        int n = 0;
        for (int py = y - radius; py <= y + radius; ++py)
            for (int px = x - radius; px <= x + radius; ++px)
            {
                const int cx = px - view.originX, cy = py - view.originY;
                if (cx >= 0 && cy >= 0 && cx < picture.width() && cy < picture.height())
                    n += picture.Pixel(cx, cy) == On;
            }
        return n;
    }

    CStream* take = nullptr;
    StaffLiveRecording live;
};

TEST_F(StaffLiveRecordingDisplay, AHeldNoteAppearsAndFinishingItAsksForALayout)
{
    Open();
    const long t = Tick(1, 2);
    const POINT head = DrawHeldG(t);
    EXPECT_GT(LitAround(head.x, head.y, view.headWidth()), 10);
    picture.Save(L"staff-live-held");
    EXPECT_EQ(1, live.drawn);
    EXPECT_EQ(0, live.firstOpen);

    // A finished note behind the held one: the count changed.
    AppendNote(Tick(1, 3), 60, 240);
    EXPECT_EQ(1, Pass(t + 10, t + 500));
    EXPECT_EQ(1, live.openCount);
    EXPECT_EQ(2, live.drawn);
    // Nothing new: nothing to lay out.
    EXPECT_EQ(0, Pass(t + 500, t + 600));
    // The Now standing still or going back draws nothing.
    EXPECT_EQ(0, Pass(t + 600, t + 600));
    // The held note ends: the front of the open range is final.
    Finish(0, 480);
    EXPECT_EQ(1, Pass(t + 600, t + 700));
    EXPECT_EQ(2, live.firstOpen);
    EXPECT_EQ(0, live.openCount);
    // Everything is final: later passes have nothing to do.
    EXPECT_EQ(0, Pass(t + 700, t + 800));
}

TEST_F(StaffLiveRecordingDisplay, AHeldNotePaintedOverIsDrawnAgainInsideThePaintedAreaOnly)
{
    Open();
    const long t = Tick(1, 2);
    const POINT head = DrawHeldG(t);
    const int x = head.x, y = head.y, hw = view.headWidth();
    std::vector<COLORREF> before;
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            before.push_back(picture.Pixel(px, py));

    // The colours were painted afresh over the left part of the head.
    const RECT area{x - 3 * hw, y - 2 * hw, x, y + 2 * hw};
    ::PatBlt(picture.dc(), area.left - view.originX, area.top - view.originY, area.right - area.left,
             area.bottom - area.top, WHITENESS);
    ASSERT_EQ(0, LitAround(x - 2 * hw, y, hw));
    // A pass told of no painted area leaves the gap.
    EXPECT_EQ(0, Pass(t + 10, t + 20));
    EXPECT_EQ(0, LitAround(x - 2 * hw, y, hw));

    const std::vector<RECT> painted{area};
    ::SetWindowOrgEx(picture.dc(), view.originX, view.originY, nullptr);
    EXPECT_EQ(0, DrawRecordingNotes(picture.dc(), view, fonts, live, take, t + 20, t + 30, picture.width(), On,
                                    &painted));
    ::SetWindowOrgEx(picture.dc(), 0, 0, nullptr);
    int changed = 0;
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            changed += picture.Pixel(px, py) != before[static_cast<size_t>(py * picture.width() + px)];
    EXPECT_EQ(0, changed) << "the head is whole again and nothing outside the area was drawn over";
}

TEST_F(StaffLiveRecordingDisplay, AHeldNoteBelowTheSplitKeyIsOnTheLowerStaff)
{
    Open(60);
    const long t = Tick(1, 3);
    AppendNote(t, 48, Held); // C below middle C
    EXPECT_EQ(0, Pass(t, t + 10));
    const int x = TimeToStaffX(view, t, picture.width());
    ASSERT_NE(StaffXNotVisible, x);
    const int space = view.staffSpace();
    const int lower = StepY(view.page.staves[1], 35 - 7, space);
    const int upper = StepY(view.page.staves[0], 35 - 7, space);
    EXPECT_GT(LitAround(x, lower, view.headWidth()), 10);
    EXPECT_EQ(0, LitAround(x, upper, view.headWidth()));
}

TEST_F(StaffLiveRecordingDisplay, ANewTakeOrATakeOfAnotherTrackStartsOver)
{
    Open();
    AppendNote(Tick(1, 2), 67, Held);
    AppendNote(Tick(1, 3), 69, 100);
    EXPECT_EQ(1, Pass(0, 100));
    EXPECT_EQ(2, live.drawn);
    // A take of a track the view does not show draws nothing.
    CStream* elsewhere = CStream::Create(Track(5), 4, CStream::RecordTake);
    ASSERT_NE(nullptr, elsewhere);
    ::SetWindowOrgEx(picture.dc(), view.originX, view.originY, nullptr);
    EXPECT_EQ(0, DrawRecordingNotes(picture.dc(), view, fonts, live, elsewhere, 100, 200, picture.width(), On));
    CStream::Destroy(elsewhere);
    EXPECT_EQ(nullptr, live.stream);
    EXPECT_EQ(0, live.drawn);
    // Back on the shown take, it is read from its start again.
    EXPECT_EQ(1, Pass(200, 300));
    EXPECT_EQ(take, live.stream);
    EXPECT_EQ(2, live.drawn);
}
} // namespace
