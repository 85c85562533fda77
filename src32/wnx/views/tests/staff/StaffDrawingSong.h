// A song laid out and drawn with the notation font into a picture of a
// chosen size; the fonts are made for the picture.
#pragma once

#include "src32/wnx/views/staff/glyphs/StaffFonts.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

class StaffDrawingSong : public StaffEngineSong
{
protected:
    StaffDrawingSong(int width, int height) : picture(width, height) {}
    void SetUp() override
    {
        StaffEngineSong::SetUp();
        ASSERT_TRUE(font.added()) << font.path();
        UsePPQ(480);
        ASSERT_EQ(1, CreateStaffFonts(fonts, view.metrics, picture.dc(), 22));
    }
    void TearDown() override
    {
        ::SelectObject(picture.dc(), ::GetStockObject(SYSTEM_FONT));
        DeleteStaffFonts(fonts);
        StaffEngineSong::TearDown();
    }

    void Hairpin(int track, long time, int dur, bool crescendo)
    {
        CEvent hairpin(CEvent::Hairpin);
        hairpin.SetTime(time);
        hairpin.SetIsCrescendo(crescendo ? 1 : 0);
        hairpin.SetDur(static_cast<uint16_t>(dur));
        AddEvent(track, hairpin);
    }
    // The sustain pedal down at one time and up at another.
    void Pedal(int track, long down, long up)
    {
        CEvent pedal(CEvent::Control);
        pedal.SetCtrlNum(64);
        pedal.SetTime(down);
        pedal.SetCtrlVal(127);
        AddEvent(track, pedal);
        pedal.SetTime(up);
        pedal.SetCtrlVal(0);
        AddEvent(track, pedal);
    }

    // Four quarter notes rising from E in measure 1 with the syllables
    // "Hal-", "le-", "lu-", "jah".
    void Hallelujah(int track)
    {
        const char* words[] = {"Hal-", "le-", "lu-", "jah"};
        for (int i = 0; i < 4; ++i)
        {
            Note(track, Tick(1, i + 1), 64 + i, 480);
            Text(track, CEvent::Lyric, Tick(1, i + 1), words[i]);
        }
    }

    NotationFontFile font;
    StaffPicture picture;
    StaffFonts fonts;
};
