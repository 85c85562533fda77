// Fade/Envelope and Crossfade: their shapes as envelope points and
// segments, the script form applying the shape in use, and a crossfade
// over a clip that lies inside another.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include "src32/wnx/edit/audio/CmdAudFade.h"
#include "src32/wnx/edit/script/ScriptArgs.h"

namespace {

// The engine's linear envelope over [from, to): level from a to b.
int16_t LinearModel(int16_t x, long i, long length, long a, long b)
{
    const long level = a + (b - a) * i / length;
    return static_cast<int16_t>(static_cast<long long>(x) * level / 10000);
}

TEST(AudioFadeShapes, PointsAndSegmentsOfTheBuiltInFades)
{
    const std::vector<POINT> in = FadePointsFromShape(AudFadeLinearIn);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].x, 0);
    EXPECT_EQ(in[0].y, 0);
    EXPECT_EQ(in[1].x, 10000);
    EXPECT_EQ(in[1].y, 10000);
    const std::vector<AudFadeParams> out = FadeSegmentsFromPoints(in, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].weight, 10000);
    EXPECT_EQ(out[0].startLevel, 10000);
    EXPECT_EQ(out[0].endLevel, 0);
    EXPECT_EQ(out[0].scale, 10000);
    EXPECT_EQ(out[1].weight, 0);
    // Every built-in shape runs from x 0 to 10000 and gives back segments
    // of the same levels.
    for (int type = AudFadeLinearIn; type <= AudFadeFastOut; ++type)
    {
        const std::vector<POINT> points = FadePointsFromShape(type);
        ASSERT_GE(points.size(), 2u) << type;
        EXPECT_EQ(points.front().x, 0) << type;
        EXPECT_EQ(points.back().x, 10000) << type;
        const std::vector<AudFadeParams> segments = FadeSegmentsFromPoints(points, false);
        EXPECT_EQ(segments.size(), points.size()) << type;
        EXPECT_EQ(segments.back().weight, 0) << type;
    }
}

class AudioFade : public AudioCommandTest
{
protected:
    void TearDown() override
    {
        SetFadeShapeInUse(FadeKindEnvelope, AudFadeLinearIn);
        SetFadeShapeInUse(FadeKindCrossfade, AudFadeLinearOut);
        AudioCommandTest::TearDown();
    }

    template <class Command>
    bool RunScript(Command* command)
    {
        CScriptArgVector args({ScriptValue::OfText("fade")});
        command->RunFromScript(sel, args);
        if (command->CanUndo() && AddUndoAction(command))
            return true;
        delete command;
        return false;
    }
};

// The script form applies the shape in use: a linear fade out over the
// whole clip; one Undo gives the clip back.
TEST_F(AudioFade, TheScriptFormAppliesTheShapeInUse)
{
    const Samples flat(10000, 12000);
    AddClip(1, 0, flat);
    SelectEverything();
    SetFadeShapeInUse(FadeKindEnvelope, AudFadeLinearOut);
    ASSERT_TRUE(RunScript(new CCmdAudFade));
    const Samples faded = TrackAudio(1).at(0).second;
    ASSERT_EQ(faded.size(), flat.size());
    for (long i = 0; i < 10000; ++i)
        ASSERT_NEAR(faded[static_cast<size_t>(i)], LinearModel(12000, i, 10000, 10000, 0), 1) << i;
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(TrackAudio(1).at(0).second, flat);
}

// Clips A 0..10000, B 2000..4000 inside A, C 8000..14000: A fades out and
// C fades in over 8000..10000; B and the rest stay.
TEST_F(AudioFade, ACrossfadePassesOverAClipInsideAnother)
{
    const Samples a(10000, 10000), b(2000, 7000), c(6000, 9000);
    AddClip(1, 0, a);
    AddClip(2, 2000, b);
    AddClip(3, 8000, c);
    SelectEverything();
    CCmdAudCrossfade* crossfade = new CCmdAudCrossfade;
    ASSERT_TRUE(RunScript(crossfade));
    EXPECT_TRUE(crossfade->HadOverlap());
    const Samples fadedA = TrackAudio(1).at(0).second, fadedC = TrackAudio(3).at(0).second;
    EXPECT_EQ(TrackAudio(2).at(0).second, b);
    for (long i = 0; i < 10000; ++i)
    {
        const int16_t expected = i < 8000 ? 10000 : LinearModel(10000, i - 8000, 2000, 10000, 0);
        ASSERT_NEAR(fadedA[static_cast<size_t>(i)], expected, 1) << "A " << i;
    }
    for (long i = 0; i < 6000; ++i)
    {
        const int16_t expected = i < 2000 ? LinearModel(9000, i, 2000, 0, 10000) : 9000;
        ASSERT_NEAR(fadedC[static_cast<size_t>(i)], expected, 1) << "C " << i;
    }
}

// Clips that do not overlap: the crossfade fades nothing.
TEST_F(AudioFade, ACrossfadeWithoutOverlapChangesNothing)
{
    AddClip(1, 0, Samples(1000, 5000));
    AddClip(2, 2000, Samples(1000, 5000));
    SelectEverything();
    CCmdAudCrossfade crossfade;
    CScriptArgVector args({ScriptValue::OfText("crossfade")});
    crossfade.RunFromScript(sel, args);
    EXPECT_FALSE(crossfade.HadOverlap());
    EXPECT_EQ(TrackAudio(1).at(0).second, Samples(1000, 5000));
    EXPECT_EQ(TrackAudio(2).at(0).second, Samples(1000, 5000));
}

} // namespace
