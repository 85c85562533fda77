// Pitch Detection on sines: a steady 440 Hz becomes note 69 on the
// destination track; a glide of a semitone stays that note and bends the
// pitch wheel up. The analysis is a stand-in for the outside server.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include "audio/engine/cliport/ClipStretch.h"
#include "src32/wnx/edit/audio/CmdAudPitchDetect.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/edit/tests/audio/PitchServerDouble.h"

namespace {

const long kPitchRate = 44100;
const int kPitchDestination = 3; // one-based, as the page shows it

// A sine whose frequency runs from f0 to f1 across count samples.
Samples Glide(long count, double amplitude, double f0, double f1)
{
    Samples samples(static_cast<size_t>(count));
    double phase = 0;
    for (long i = 0; i < count; ++i)
    {
        const double f = f0 + (f1 - f0) * i / count;
        phase += 2 * 3.14159265358979 * f / kPitchRate;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return samples;
}

class AudioPitchDetect : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        CClipStretch::SetServer(static_cast<IVariTimeStretch*>(&m_server));
    }
    void TearDown() override
    {
        CClipStretch::SetServer(nullptr);
        AudioCommandTest::TearDown();
    }

    // The script form: notes 45..93, threshold 85 %, 15 ticks at least,
    // bend range 2, spacing 1, the destination track.
    bool Run()
    {
        CCmdAudPitchDetect* command = new CCmdAudPitchDetect;
        CScriptArgVector args({ScriptValue::OfText("pitch"), ScriptValue::OfNumber(45), ScriptValue::OfNumber(93),
                               ScriptValue::OfNumber(85), ScriptValue::OfNumber(15), ScriptValue::OfNumber(2),
                               ScriptValue::OfNumber(1), ScriptValue::OfNumber(kPitchDestination)});
        command->RunFromScript(sel, args);
        const bool done = command->GetState() == CCommand::StateDone;
        if (!done || !AddUndoAction(command))
            delete command;
        return done;
    }

    // The events the destination track got, by kind.
    void Detected(std::vector<CEvent>* notes, std::vector<CEvent>* wheels)
    {
        CTrack* track = nullptr;
        ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(kPitchDestination - 1, &track) && track);
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent& event = stream->GetAt(i);
                if (event.GetType() == CEvent::Note)
                    notes->push_back(event);
                else if (event.GetType() == CEvent::Wheel)
                    wheels->push_back(event);
            }
        }
    }

    CPitchServerDouble m_server;
};

// One second of 440 Hz: one note 69 that lasts about the second (800 ticks
// at 100 quarter notes a minute); Undo takes the track away.
TEST_F(AudioPitchDetect, A440BecomesNote69)
{
    AddClip(1, 0, SineSamples(kPitchRate, 12000, kPitchRate / 440.0));
    SelectEverything();
    ASSERT_TRUE(Run());
    EXPECT_GT(m_server.Reports(), 10);
    std::vector<CEvent> notes, wheels;
    ASSERT_NO_FATAL_FAILURE(Detected(&notes, &wheels));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].GetKey(), 69);
    EXPECT_EQ(notes[0].GetVel(), 64);
    EXPECT_NEAR(notes[0].GetTime() + notes[0].GetDur(), 800, 10);
    EXPECT_LT(notes[0].GetTime(), 100);
    // A steady pitch needs no more than a few cents of bend.
    for (const CEvent& wheel : wheels)
        EXPECT_NEAR(wheel.GetWheel(), 8192, 100) << "at " << wheel.GetTime();

    ASSERT_TRUE(UndoOneStep());
    CTrack* track = nullptr;
    EXPECT_FALSE(frame.m_song->GetTracks()->Lookup(kPitchDestination - 1, &track) && track);
}

// A glide from 440 Hz up a semitone stays within the bend range of note
// 69: the wheel rises towards a semitone (4096 above the centre at a range
// of 2) and returns to the centre when the clip ends.
TEST_F(AudioPitchDetect, AGlideGivesRisingWheelEvents)
{
    AddClip(1, 0, Glide(kPitchRate, 12000, 440.0, 440.0 * std::pow(2.0, 1 / 12.0)));
    SelectEverything();
    ASSERT_TRUE(Run());
    std::vector<CEvent> notes, wheels;
    ASSERT_NO_FATAL_FAILURE(Detected(&notes, &wheels));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].GetKey(), 69);
    ASSERT_GE(wheels.size(), 10u);
    std::sort(wheels.begin(), wheels.end(), [](const CEvent& a, const CEvent& b) { return a.GetTime() < b.GetTime(); });
    // The rise, before the last event brings the wheel back: the second
    // half bends higher than the first, and the top is near the semitone.
    const size_t rising = wheels.size() - 1;
    double first = 0, second = 0;
    int highest = 0;
    for (size_t i = 0; i < rising; ++i)
    {
        (i < rising / 2 ? first : second) += wheels[i].GetWheel();
        highest = std::max(highest, wheels[i].GetWheel());
    }
    first /= static_cast<double>(rising / 2);
    second /= static_cast<double>(rising - rising / 2);
    EXPECT_GT(second - first, 1500) << first << " then " << second;
    EXPECT_GT(highest, 8192 + 3000);
    EXPECT_EQ(wheels.back().GetWheel(), 8192);
}

// Below the threshold (silence) nothing is written but the empty clip.
TEST_F(AudioPitchDetect, SilenceGivesNoNotes)
{
    AddClip(1, 0, Samples(static_cast<size_t>(kPitchRate / 2), 0));
    SelectEverything();
    ASSERT_TRUE(Run());
    std::vector<CEvent> notes, wheels;
    ASSERT_NO_FATAL_FAILURE(Detected(&notes, &wheels));
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(wheels.empty());
}

} // namespace
