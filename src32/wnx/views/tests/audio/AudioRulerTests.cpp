// The audio ruler's time texts and spacing as tables: SMPTE texts rounded
// to the nearest frame at the song's frame rate, and the SMPTE ruler's
// label and tick spacing.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/views/audio/AudioView.h"

namespace {

TEST(AudioRuler, SmpteTextsRoundToTheNearestFrame)
{
    CSeq* song = CSeq::Create();
    CTempoMap* tempos = song->GetTempoMap();
    tempos->SetFrameOffset(0);
    struct Case
    {
        CTempoMap::SmpteFormat format;
        long sample;
        const char* text;
    };
    const Case cases[] = {
        {CTempoMap::Smpte30, 0, "00:00:00:00"},
        {CTempoMap::Smpte30, 734, "00:00:00:00"},  // just under half a frame
        {CTempoMap::Smpte30, 735, "00:00:00:01"},  // half a frame rounds up
        {CTempoMap::Smpte30, 1470, "00:00:00:01"},
        {CTempoMap::Smpte30, 44100, "00:00:01:00"},
        {CTempoMap::Smpte30, 44100L * 3661, "01:01:01:00"},
        {CTempoMap::Smpte25, 1764, "00:00:00:01"},
        {CTempoMap::Smpte24, 44100 - 919, "00:00:00:23"},
    };
    for (const Case& c : cases)
    {
        tempos->SetSmpteFormat(c.format);
        char text[32] = "";
        SampleToSmpteText(*tempos, c.sample, 44100, text);
        EXPECT_STREQ(c.text, text) << c.format << " " << c.sample;
    }
    CSeq::Destroy(song);
}

TEST(AudioRuler, FramesPerSecondOfEachFormat)
{
    CSeq* song = CSeq::Create();
    CTempoMap* tempos = song->GetTempoMap();
    const struct
    {
        CTempoMap::SmpteFormat format;
        long fps;
    } cases[] = {{CTempoMap::Smpte24, 24}, {CTempoMap::Smpte25, 25}, {CTempoMap::Smpte30Drop, 30}, {CTempoMap::Smpte30, 30}};
    for (const auto& c : cases)
    {
        tempos->SetSmpteFormat(c.format);
        EXPECT_EQ(c.fps, SmpteFramesPerSecond(tempos)) << c.format;
    }
    EXPECT_EQ(30, SmpteFramesPerSecond(nullptr));
    CSeq::Destroy(song);
}

} // namespace
