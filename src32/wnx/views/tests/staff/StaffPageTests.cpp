// Laid-out pages drawn with the notation font into pictures a person can look
// at (under the shots folder), checked against the page model: every head is
// inked at its step, staves have their lines, eighths are beamed by beats.
#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"

namespace
{
class StaffPage : public StaffDrawingSong
{
protected:
    StaffPage() : StaffDrawingSong(1400, 420) {}

    // Lays out and draws the page; every head of slots 1..lastSlot must be
    // inked at the centre of its rectangle.
    void DrawAndCheck(const wchar_t* name)
    {
        ASSERT_EQ(StaffLayoutWholePage, Layout(1, picture.width() - 20));
        StaffRenderOptions options;
        options.lineX = view.originX;
        options.lineWidth = picture.width() - 4;
        beams.clear();
        DrawStaffPage(picture.dc(), view, fonts, options, &beams);
        EXPECT_FALSE(picture.Save(name).empty());
        int heads = 0;
        for (int s = 1; s <= view.page.lastSlot; ++s)
        {
            const MeasureRecord& m = view.page.measures[s];
            for (int st = 0; st < view.page.staffCount; ++st)
                for (const VoiceRecord* v = m.voices[st]; v; v = v->next)
                {
                    int p96 = 0;
                    for (const SlotRecord* c = v->slots; c; c = c->next)
                    {
                        const int per = 96 / c->grid;
                        const int x = SlotPositionX(m, p96 / per, c->grid);
                        for (const NoteRecord* n = c->notes; n; n = n->next)
                        {
                            StaffRect r;
                            NoteHeadRect(view, x, *n, c->length, view.page.staves[st], &r);
                            const int cx = (r.left + r.right) / 2 - view.originX;
                            const int cy = (r.top + r.bottom) / 2 - view.originY;
                            EXPECT_TRUE(picture.Ink(cx, cy) || picture.Ink(cx, cy + 1) || picture.Ink(cx - 1, cy))
                                << "slot " << s << " staff " << st << " step " << n->step << " at " << cx << "," << cy;
                            ++heads;
                        }
                        p96 += c->length * per;
                    }
                }
        }
        EXPECT_GT(heads, 0);
    }

    // Black runs down a column from above the staff to below it.
    int LinesAt(int staff, int pageX) const
    {
        const StaffRecord& s = view.page.staves[staff];
        const int x = pageX - view.originX;
        int runs = 0;
        bool in = false;
        for (int y = s.topLineY - view.staffSpace() - view.originY; y < s.topLineY + 5 * view.staffSpace() - view.originY;
             ++y)
        {
            const bool ink = picture.Ink(x, y);
            runs += ink && !in;
            in = ink;
        }
        return runs;
    }

    std::vector<StaffBeamRecord> beams;
};

TEST_F(StaffPage, ScalesInSeveralKeys)
{
    // Four measures, each a scale of eighths in another key.
    const int keys[] = {0, 2, -3, 5};
    const int tonics[] = {60, 62, 63, 59};
    const int major[] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (int m = 0; m < 4; ++m)
        SetMeter(4, CMeterKey::Quarter, keys[m], m + 1);
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 8; ++i)
            Note(1, Tick(m + 1) + i * 240, tonics[m] + major[i], 240);
    ShowTrack(1);
    DrawAndCheck(L"staff-scales");
    ASSERT_GE(view.page.lastSlot, 4);
    // Eighths in 4/4 are beamed two beats at a time: two groups a measure.
    for (int s = 1; s <= 4; ++s)
    {
        int groups = 0;
        for (const StaffBeamRecord& b : beams)
            groups += b.slot == s && b.count == 1;
        EXPECT_EQ(6, groups) << s; // three stem-to-stem beams in each of two groups
    }
    EXPECT_EQ(2, view.page.measures[2].keys[0].key);
    // Five lines in an empty measure, before its bar line.
    const MeasureRecord& last = view.page.measures[view.page.lastSlot - 1];
    EXPECT_EQ(5, LinesAt(0, last.x + ((32 * last.wholeWidth + 16) >> 5) - view.headWidth()));
}

TEST_F(StaffPage, TripletsTiesAndTwoVoices)
{
    ShowTrack(1);
    for (int i = 0; i < 3; ++i)
        Note(1, Tick(1) + i * 160, 67 + 2 * i, 160);
    Note(1, Tick(1, 2), 72, 480);
    Note(1, Tick(1, 3), 64, 4 * 480); // tied into measure 2
    Note(1, Tick(2, 3), 76, 480, 1);  // a second voice on channel 2
    Note(1, Tick(2, 4), 77, 480, 1);
    DrawAndCheck(L"staff-triplets-ties-voices");
    EXPECT_EQ("4t(39) 4t(40) 4t(41) 8(42) 16(37)~", Measure(1));
    EXPECT_EQ("^16(37) r16 | r16 8(44) 8(45)", Measure(2));
    // The triplet's number stands above its beam: ink between the beam and
    // the top of the staff's drawn extent, over the middle triplet.
    const MeasureRecord& m1 = view.page.measures[1];
    const int mid = SlotPositionX(m1, 4, 48) + view.headWidth() / 2 - view.originX;
    const StaffRecord& staff = view.page.staves[0];
    EXPECT_LT(staff.upperMarkY, staff.topLineY - 2 * view.staffSpace());
    bool number = false;
    for (int y = staff.upperMarkY - view.originY; y < staff.topLineY - 3 * view.staffSpace() - view.originY && !number; ++y)
        for (int x = mid - view.headWidth(); x <= mid + view.headWidth() && !number; ++x)
            number = picture.Ink(x, y);
    EXPECT_TRUE(number);
}

TEST_F(StaffPage, TripletEighthsAfterTripletQuartersAreBeamedByTheirOwnUnit)
{
    // Beats 1-2: three triplet quarters; beat 3: three triplet eighths.
    ShowTrack(1);
    for (int i = 0; i < 3; ++i)
        Note(1, Tick(1) + i * 320, 67 + 2 * i, 320);
    for (int i = 0; i < 3; ++i)
        Note(1, Tick(1, 3) + i * 160, 72 + 2 * i, 160);
    Note(1, Tick(1, 4), 77, 480);
    DrawAndCheck(L"staff-triplet-quarters-then-eighths");
    ASSERT_EQ("8t(39) 8t(40) 8t(41) 4t(42) 4t(43) 4t(44) 8(45)", Measure(1));
    // The three eighths form one group: a beam from the first stem to the
    // second and one from the second to the third.
    const MeasureRecord& m = view.page.measures[1];
    std::vector<std::pair<int, int>> spans;
    for (const StaffBeamRecord& b : beams)
        if (b.slot == 1)
            spans.push_back({b.x1, b.x2});
    const std::vector<std::pair<int, int>> expected = {{SlotPositionX(m, 24, 48), SlotPositionX(m, 28, 48)},
                                                       {SlotPositionX(m, 28, 48), SlotPositionX(m, 32, 48)}};
    EXPECT_EQ(expected, spans);
}

TEST_F(StaffPage, ASplitStaffAndAPercussionStaff)
{
    ShowTrack(1, ClefTreble, 60);
    ShowTrack(2, ClefPercussionFiveLine);
    Track(1)->SetName("Piano");
    Track(2)->SetName("Drums");
    CPercLayout* perc = CPercLayout::Create();
    ASSERT_NE(nullptr, perc);
    ASSERT_TRUE(perc->SetMapping(36, 65, CPercLayout::HeadStandard, CPercLayout::ArticNone, 0));
    ASSERT_TRUE(perc->SetMapping(42, 79, CPercLayout::HeadXAndDiamond, CPercLayout::ArticPlus, 0));
    Track(2)->SetPercLayout(perc);
    for (int i = 0; i < 8; ++i)
    {
        Note(1, Tick(1) + i * 480, 48 + i, 480);
        Note(1, Tick(1) + i * 480, 72 - i, 480);
        Note(2, Tick(1) + i * 240, i % 2 ? 42 : 36, 240, 9);
    }
    DrawAndCheck(L"staff-split-percussion");
    EXPECT_EQ(3, view.page.staffCount);
    const MeasureRecord& last = view.page.measures[view.page.lastSlot - 1];
    const int x = last.x + ((32 * last.wholeWidth + 16) >> 5) - view.headWidth();
    for (int st = 0; st < 3; ++st)
        EXPECT_EQ(5, LinesAt(st, x)) << st;
}
} // namespace
