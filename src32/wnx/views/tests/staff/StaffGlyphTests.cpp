// The notation font and its primitives: every glyph drawn at three sizes,
// the metrics that the layout derives its lengths from, and the control
// bar's meter and key picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/maps/MeterKey.h"
#include "src32/wnx/views/staff/glyphs/StaffFonts.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"

namespace
{
// Draws the notation font into pictures in memory and judges the result mostly by counting ink,
// since the exact pixels are not fixed. The fixtures add the font file first; a test then makes
// fonts for its picture's device context, draws, selects another font and deletes its own. The
// glyph tests cover sizes, meter and key, stems and rests, the start-up test takes the program's
// own way to install the font, and the last fixture compares the ink of single notes drawn with
// and without a feature.
const char GlyphCodes[] = "!#&*0123456789?BOPabcdefhjlnqrstuw";

class StaffGlyphs : public ::testing::Test
{
protected:
    // Stops the test if the font could not be added. GDI would otherwise quietly put another face
    // in its place, and the sizes would be those of the wrong font.
    void SetUp() override { ASSERT_TRUE(font.added()) << font.path(); }
    NotationFontFile font;
};

TEST_F(StaffGlyphs, EveryGlyphIsDrawnAtThreeSizes)
{
    StaffPicture picture(900, 560);
    const int sizes[] = {16, 26, 40};
    int row = 0;
    for (int points : sizes)
    {
        StaffFonts fonts;
        StaffGlyphMetrics g{};
        ASSERT_EQ(1, CreateStaffFonts(fonts, g, picture.dc(), points));
        // The black head's proportions come from the font: 526 x 390 of its em.
        ASSERT_GT(g.headWidth(), 0);
        // Asserted, not just expected, because the next line divides by it.
        ASSERT_GT(g.staffSpace(), 0);
        // The ratio is about 1.35. The tolerance of 0.25 leaves room for sizes rounded to whole
        // pixels, which weighs most at 16 points.
        EXPECT_NEAR(526.0 / 390.0, double(g.headWidth()) / g.staffSpace(), 0.25) << points;
        for (const StaffGlyphSize& s : {g.doubleFlat, g.halfHead, g.sharp, g.bassClef, g.wholeHead, g.pedal})
            EXPECT_GT(s.width * s.height, 0) << points;
        HGDIOBJ old = ::SelectObject(picture.dc(), fonts.notation);
        ::SetTextAlign(picture.dc(), TA_BASELINE);
        ::SetBkMode(picture.dc(), TRANSPARENT);
        // The three sizes stand in rows 180 pixels apart, which fit the picture's height of 560.
        const int baseline = 40 + row * 180 + 5 * g.staffSpace();
        int x = 10;
        for (const char* c = GlyphCodes; *c; ++c)
        {
            int w = 0, h = 0;
            GetGlyphSize(picture.dc(), *c, &w, &h);
            EXPECT_GT(w, 0) << *c << " at " << points;
            EXPECT_GT(h, 0) << *c << " at " << points;
            // The count is taken anew for each glyph, so a code that draws nothing is found even
            // though the picture already holds ink.
            const int before = picture.InkCount();
            ::TextOutA(picture.dc(), x, baseline, c, 1);
            EXPECT_GT(picture.InkCount(), before) << *c << " at " << points;
            SIZE extent{};
            ::GetTextExtentPoint32A(picture.dc(), c, 1, &extent);
            // Steps by the larger of advance and glyph width. A glyph drawn over its neighbour
            // could add too little new ink to be counted.
            x += std::max<int>(extent.cx, w) + 6;
        }
        // Five short marks, one staff space apart around the baseline, give the saved picture a
        // scale to judge the glyphs by.
        for (int k = -2; k <= 2; ++k)
            ::PatBlt(picture.dc(), 0, baseline + k * g.staffSpace(), 4, 1, BLACKNESS);
        ::SelectObject(picture.dc(), old);
        // The old font went back into the context first, because GDI does not delete a font that
        // is still selected.
        DeleteStaffFonts(fonts);
        EXPECT_EQ(nullptr, fonts.notation);
        ++row;
    }
    EXPECT_FALSE(picture.Save(L"staff-glyphs").empty());
}

TEST_F(StaffGlyphs, AGlyphThatCannotBeMeasuredHasSizeZero)
{
    // A font-less metafile context answers neither query.
    HDC meta = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, meta);
    ::SelectObject(meta, ::GetStockObject(SYSTEM_FONT));
    // Negative to begin with, so sizes that are left unwritten fail the checks below.
    int w = -7, h = -7;
    GetGlyphSize(meta, '\x7f', &w, &h);
    EXPECT_GE(w, 0);
    EXPECT_GE(h, 0);
    ::DeleteEnhMetaFile(::CloseEnhMetaFile(meta));
    // The meter picture gives up instead of dividing by a zero size.
    StaffPicture picture(40, 20);
    RECT tiny{0, 0, 8, 6};
    // A button of 8 by 6 pixels is too small for the picture: the function returns 0 and must not
    // have drawn a part of it.
    EXPECT_EQ(0, DrawMeterKeySignature(picture.dc(), tiny, CMeterKey(1, 3, CMeterKey::Quarter, 2)));
    EXPECT_EQ(0, picture.InkCount());
}

TEST_F(StaffGlyphs, TheMeterAndKeyPictureFitsItsButton)
{
    StaffPicture picture(120, 60);
    RECT button{10, 5, 100, 55};
    EXPECT_EQ(1, DrawMeterKeySignature(picture.dc(), button, CMeterKey(1, 6, CMeterKey::Eighth, -3)));
    // Counts ink more than one pixel outside the button; the one pixel is a tolerance at the
    // edges.
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.Ink(x, y) && (x < button.left - 1 || x > button.right + 1 || y < button.top - 1 ||
                                      y > button.bottom + 1))
                ++outside;
    EXPECT_EQ(0, outside);
    // A blank picture would pass the check for stray ink, so a fair amount must be inside.
    EXPECT_GT(picture.InkCount(), 100);
    EXPECT_FALSE(picture.Save(L"staff-meterkey").empty());
}

TEST_F(StaffGlyphs, StemsFlagsAndRestsFollowTheirLengths)
{
    StaffPicture picture(200, 100);
    StaffFonts fonts;
    StaffGlyphMetrics g{};
    ASSERT_EQ(1, CreateStaffFonts(fonts, g, picture.dc(), 26));
    StaffInk ink{g, fonts};
    struct
    {
        // Lengths count eighths of a quarter note: 1 has three flags, 2 and the dotted 3 have two,
        // 4 and 6 have one, and 8 to 24 have a stem without flags. The whole note, 32, has no stem
        // and 5 is no note length, so both give -1.
        int length, flags;
    } cases[] = {{1, 3}, {2, 2}, {3, 2}, {4, 1}, {6, 1}, {8, 0}, {12, 0}, {16, 0}, {24, 0}, {32, -1}, {5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.flags, DrawStemAndFlags(nullptr, nullptr, 0, 0, 0, nullptr, c.length, true, true, true)) << c.length;
    StaffRecord staff{};
    staff.topLineY = 30;
    // The top line of a treble staff, F, lies ten steps above middle C.
    staff.topLineStep = MiddleCStep() + 10;
    staff.clef = 10;
    // A chord on steps 30 and 44 of a treble staff: its stem goes up.
    EXPECT_TRUE(StemUpForSteps(30, 44, staff));
    // Lowest and highest step are the same for a single note. On step 41 its stem goes down.
    EXPECT_FALSE(StemUpForSteps(41, 41, staff));
    MeasureRecord m{};
    // Four beats of 8 units, so the rest of length 8 below is one beat long.
    m.beats = 4;
    m.unitsPerBeat = 8;
    m.wholeWidth = 200;
    m.minSlotWidth = 20;
    ::SelectObject(picture.dc(), fonts.notation);
    ::SetTextAlign(picture.dc(), TA_BASELINE);
    // Lengths without a rest sign come first, because the picture is shared and must still be
    // blank when they are checked.
    for (int length : {5, 7})
    {
        DrawRest(picture.dc(), ink, m, staff, 0, length, 32, 10, 0x80);
        EXPECT_EQ(0, picture.InkCount()) << length;
    }
    DrawRest(picture.dc(), ink, m, staff, 0, 8, 32, 10, 0x80);
    EXPECT_GT(picture.InkCount(), 0);
    ::SelectObject(picture.dc(), ::GetStockObject(SYSTEM_FONT));
    DeleteStaffFonts(fonts);
}
} // namespace

#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"

namespace
{
// Holds the texts of the message boxes. The hook is a plain function pointer, so its lambda can
// capture nothing and needs a list that it can reach without one.
std::vector<std::string>& StartUpBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

// The start-up's font step turns VLWNOTE.TTR beside the program into a font
// resource and adds it: no message, and the face can be made.
TEST(StaffFontStartUp, TheNotationFontIsInstalledWithoutAMessage)
{
    StartUpBoxes().clear();
    // Answers in place of a real box, which would wait for a click and hold up the run.
    ShellMessageBoxFn previous = SetShellMessageBoxFunction([](HWND, const char* text, const char*, UINT) {
        StartUpBoxes().push_back(text);
        return IDOK;
    });
    ASSERT_EQ(1, CreateGdiObjects());
    EXPECT_TRUE(StartUpBoxes().empty()) << (StartUpBoxes().empty() ? "" : StartUpBoxes()[0]);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT notation = CreateNotationFont(-40);
    ASSERT_NE(nullptr, notation);
    HGDIOBJ old = ::SelectObject(dc, notation);
    char face[LF_FACESIZE] = "";
    ::GetTextFaceA(dc, sizeof face, face);
    // Making a font succeeds even when its face is missing, as GDI then picks a substitute. The
    // name is therefore asked of the context after the font is selected.
    EXPECT_STREQ("VlwNote", face);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    EXPECT_EQ(SYMBOL_CHARSET, tm.tmCharSet);
    ::SelectObject(dc, old);
    ::DeleteObject(notation);
    ::DeleteDC(dc);
    DeleteGdiObjects();
    // Put back last, so that a box raised while the objects are deleted is caught too.
    SetShellMessageBoxFunction(previous);
}
} // namespace

#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"

namespace
{
class StaffNoteDrawingTest : public StaffGlyphs
{
protected:
    // Ink of one note drawn alone on a treble staff.
    int InkOf(NoteRecord& note, int length, bool stem, bool tie, const wchar_t* name = nullptr)
    {
        // A fresh picture for each call, so the counts of two calls can be compared directly.
        StaffPicture picture(160, 120);
        StaffFonts fonts;
        StaffGlyphMetrics g{};
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // an int.
        EXPECT_EQ(1, CreateStaffFonts(fonts, g, picture.dc(), 26));
        StaffInk ink{g, fonts};
        StaffRecord staff{};
        staff.topLineY = 40;
        staff.topLineStep = MiddleCStep() + 10;
        staff.clef = 10;
        DrawStaffNote(picture.dc(), ink, staff, note, length, 60, 60, 0, 0, stem, true, tie);
        if (name)
            picture.Save(name);
        const int n = picture.InkCount();
        ::SelectObject(picture.dc(), ::GetStockObject(SYSTEM_FONT));
        DeleteStaffFonts(fonts);
        return n;
    }
};

TEST_F(StaffNoteDrawingTest, ANoteWithoutAStemShowsNoArticulationButKeepsIt)
{
    NoteRecord plain{};
    plain.step = MiddleCStep() + 4;
    // A blank accidental, marked hidden, so that the counts come from the note itself.
    plain.accidental = ' ' | AccidentalHidden;
    NoteRecord marked = plain;
    // The articulation sits in a bit field of percFlags, so it is shifted into place here and
    // masked and shifted back below.
    marked.percFlags = static_cast<uint8_t>(CPercLayout::ArticPlus << PercArticShift);
    EXPECT_EQ(InkOf(plain, 8, false, false), InkOf(marked, 8, false, false));
    // The note is passed by a reference that is not const, so this checks that drawing has not
    // cleared its articulation.
    EXPECT_EQ(CPercLayout::ArticPlus, (marked.percFlags & PercArticMask) >> PercArticShift);
    // With a stem the symbol is drawn.
    EXPECT_GT(InkOf(marked, 8, true, false, L"staff-note-articulation"), InkOf(plain, 8, true, false));
    // A tie adds its arc; a length without a head draws nothing.
    EXPECT_GT(InkOf(plain, 8, true, true), InkOf(plain, 8, true, false));
    // Stem and tie are both asked for, yet without a head neither may appear.
    EXPECT_EQ(0, InkOf(plain, 5, true, true));
}
} // namespace
