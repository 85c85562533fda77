// Reverse, 3dB Louder and 3dB Quieter on clips of a sine: the samples read
// back from the clips, the song dump, and one Undo per command.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdlib>
#include <functional>

#include "audio/engine/pictures/FileRef.h"
#include "src32/wnx/edit/audio/AudEventSniffer.h"
#include "src32/wnx/edit/audio/CmdAudLevel.h"
#include "src32/wnx/edit/audio/CmdAudPitchDetect.h"
#include "src32/wnx/edit/audio/CmdAudRemoveSilence.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

const long kLength = 20000;

class AudioLevel : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        original = SineSamples(kLength, 8000, 100.25);
        AddClip(1, 0, original);
        AddClip(2, 30000, SineSamples(kLength, 3000, 37.5));
        SelectEverything();
        dump0 = DumpSong(frame.m_song);
    }

    // Runs a command as the frame does: Prompt, then onto the history.
    bool Run(CCommand* command)
    {
        const bool done = command->Prompt(sel) && command->CanUndo();
        if (!done || !AddUndoAction(command))
        {
            delete command;
            return false;
        }
        return true;
    }

    static int MaxDifference(const Samples& a, const Samples& b)
    {
        EXPECT_EQ(a.size(), b.size());
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }

    Samples original;
    std::string dump0;
};

TEST_F(AudioLevel, LouderThenQuieterGivesTheSamplesBackWithinOneStep)
{
    ASSERT_TRUE(Run(new CCmdAudLouder));
    ASSERT_TRUE(Run(new CCmdAudSofter));
    EXPECT_LE(MaxDifference(TrackAudio(1).at(0).second, original), 1);
}

TEST_F(AudioLevel, LouderTwiceDoublesTheLevel)
{
    ASSERT_TRUE(Run(new CCmdAudLouder));
    ASSERT_TRUE(Run(new CCmdAudLouder));
    Samples doubled(original);
    for (int16_t& v : doubled)
        v = static_cast<int16_t>(2 * v);
    // 1.4142 squared is 1.99996: a sample of 8000 is at most 1 short, and
    // each step truncates.
    EXPECT_LE(MaxDifference(TrackAudio(1).at(0).second, doubled), 3);
}

TEST_F(AudioLevel, ReverseTurnsTheSamplesRoundAndTwiceRestoresThem)
{
    ASSERT_TRUE(Run(new CCmdAudReverse));
    Samples reversed(original.rbegin(), original.rend());
    EXPECT_EQ(TrackAudio(1).at(0).second, reversed);
    ASSERT_TRUE(Run(new CCmdAudReverse));
    EXPECT_EQ(TrackAudio(1).at(0).second, original);
}

// Track 2's clip linked to a wave file that is missing (as a song read
// while the file was away holds it): a command over it (an effect, or
// Remove Silence and Pitch Detection, which would find the clip all quiet)
// is refused with a box that names the file, before it changes any clip (it
// would have made that one silence for good and dropped its link); without
// that clip in the selection it runs.
TEST_F(AudioLevel, ACommandOverAClipWhoseFileIsMissingIsRefusedWithABoxThatNamesIt)
{
    CTrack* track = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &track));
    CAudEvent* clip = track->GetStreams()->GetAt(0)->GetRefAt(0, nullptr).GetAudEvent();
    ASSERT_NE(nullptr, clip);
    CFileRef* missing = CFileRef::CreateMissing(DataPath("gone.wav").c_str());
    ASSERT_NE(nullptr, missing);
    clip->GetImp()->GetRegion(0).SetFileRef(missing);
    missing->Release();
    const std::string dump = DumpSong(frame.m_song);
    const auto audio = TrackAudio(1);

    // Remove Silence in its script form: the stock gate, without split.
    const auto removeSilence = [&] {
        CCmdAudRemoveSilence* command = new CCmdAudRemoveSilence;
        CScriptArgVector args({ScriptValue::OfText("rem"), ScriptValue::OfNumber(30), ScriptValue::OfNumber(30),
                               ScriptValue::OfNumber(0), ScriptValue::OfNumber(0), ScriptValue::OfNumber(0),
                               ScriptValue::OfNumber(10), ScriptValue::OfNumber(0)});
        command->RunFromScript(sel, args);
        const bool done = command->CanUndo() && AddUndoAction(command);
        if (!done)
            delete command;
        return done;
    };
    // Pitch Detection in its script form, which would analyse silence.
    const auto detectPitch = [&] {
        CCmdAudPitchDetect* command = new CCmdAudPitchDetect;
        CScriptArgVector args({ScriptValue::OfText("pitch"), ScriptValue::OfNumber(45), ScriptValue::OfNumber(93),
                               ScriptValue::OfNumber(85), ScriptValue::OfNumber(15), ScriptValue::OfNumber(2),
                               ScriptValue::OfNumber(1), ScriptValue::OfNumber(3)});
        command->RunFromScript(sel, args);
        const bool done = command->GetState() == CCommand::StateDone && AddUndoAction(command);
        if (!done)
            delete command;
        return done;
    };
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } commands[] = {{"3dB Louder", [&] { return Run(new CCmdAudLouder); }},
                    {"Reverse", [&] { return Run(new CCmdAudReverse); }},
                    {"Remove Silence", removeSilence},
                    {"Pitch Detection", detectPitch}};
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.name);
        std::vector<vlwtest::SeenBox> seen;
        {
            vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
            EXPECT_FALSE(c.run());
            seen = boxes.Seen();
        }
        ASSERT_EQ(1u, seen.size());
        std::string text = seen[0].text;
        CharLowerA(&text[0]);
        EXPECT_NE(std::string::npos, text.find("could not be found")) << seen[0].text;
        std::string gone = DataPath("gone.wav");
        CharLowerA(&gone[0]);
        EXPECT_NE(std::string::npos, text.find(gone)) << seen[0].text;
        EXPECT_EQ(dump, DumpSong(frame.m_song));
        EXPECT_EQ(audio, TrackAudio(1));
        EXPECT_TRUE(track->GetStreams()->GetAt(0)->GetRefAt(0, nullptr).GetAudEvent()->GetImp()->GetRegion(0).IsFileMissing());
    }

    sel->SelectTrack(2, 0);
    vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
    ASSERT_TRUE(Run(new CCmdAudReverse));
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    EXPECT_EQ(Samples(original.rbegin(), original.rend()), TrackAudio(1).at(0).second);
}

// Each command is one step of the history; Undo gives every clip its body
// back and Redo the changed one.
TEST_F(AudioLevel, UndoRestoresEveryClipBody)
{
    const auto before = TrackAudio(1);
    const auto before2 = TrackAudio(2);
    ASSERT_TRUE(Run(new CCmdAudLouder));
    const auto louder = TrackAudio(1);
    EXPECT_NE(louder.at(0).second, before.at(0).second);
    EXPECT_NE(TrackAudio(2).at(0).second, before2.at(0).second);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(TrackAudio(1), before);
    EXPECT_EQ(TrackAudio(2), before2);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(TrackAudio(1), louder);
}

// A selection of MIDI events only: the command is done and nothing
// changes; the sniffer finds no audio.
TEST_F(AudioLevel, MidiOnlySelectionChangesNothing)
{
    CTrack* midi = CTrack::Create(frame.m_song, 5);
    CStream* clip = CStream::Create(midi, 1, CStream::RecordInTrack);
    CEvent note(CEvent::Note, 60, 100);
    note.SetTime(0);
    note.SetDur(120);
    clip->Append(note);
    sel->AddTrackToScope(5);
    sel->SelectNone();
    sel->SetTickRange(0, 200000);
    ASSERT_TRUE(sel->SelectTrack(5, 1));
    const std::string dump = DumpSong(frame.m_song);
    EXPECT_EQ(0, SelectionHasAudioEvents(sel, nullptr));
    CCmdAudLouder louder;
    EXPECT_TRUE(louder.Execute(sel));
    EXPECT_EQ(DumpSong(frame.m_song), dump);
}

struct SniffCase
{
    long fromSample;
    long thruSample;
    long count;
};

class AudioSniff : public AudioCommandTest, public testing::WithParamInterface<SniffCase>
{
};

// Clips at 10000..20000 and 30000..40000: a clip counts when its samples
// overlap the range; touching it at one end does not.
TEST_P(AudioSniff, CountsTheClipsThatOverlapTheRange)
{
    AddClip(1, 10000, Samples(10000, 100));
    AddClip(2, 30000, Samples(10000, 100));
    sel->SetSampleRange(GetParam().fromSample, GetParam().thruSample);
    sel->SyncTicksFromSamples();
    sel->SelectTrack(1, 1);
    sel->SelectTrack(2, 1);
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    long expected = 0;
    if (10000 < thru && from < 20000)
        ++expected;
    if (30000 < thru && from < 40000)
        ++expected;
    long count = -1;
    EXPECT_EQ(expected > 0, SelectionHasAudioEvents(sel, &count) != 0);
    EXPECT_EQ(expected, count);
    EXPECT_EQ(GetParam().count, count) << from << ".." << thru;
}

INSTANTIATE_TEST_SUITE_P(Ranges, AudioSniff,
                         testing::Values(SniffCase{0, 5000, 0}, SniffCase{0, 15000, 1}, SniffCase{15000, 35000, 2},
                                         SniffCase{21000, 29000, 0}, SniffCase{25000, 60000, 1}));

} // namespace

namespace {

// A clip that starts between two ticks (its event keeps the difference as
// the hot spot) is processed from the selection's first sample exactly.
TEST_F(AudioLevel, ARangeInsideAClipBetweenTicksStartsAtItsSample)
{
    sel->SelectNone();
    sel->SetTickRange(700, 100000);
    ASSERT_TRUE(sel->SelectTrack(2, 1));
    const long from = sel->GetFromSample();
    const auto before = TrackAudio(2).at(0);
    ASSERT_LT(before.first, from);
    CTrack* track = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(2, &track));
    ASSERT_NE(track->GetStreams()->GetAt(0)->GetAt(0).GetAudEvent()->GetHotSpot(), 0);
    ASSERT_TRUE(Run(new CCmdAudLouder));
    const auto after = TrackAudio(2).at(0);
    const size_t cut = static_cast<size_t>(from - before.first);
    for (size_t i = 0; i < after.second.size(); ++i)
    {
        const int16_t expected =
            i < cut ? before.second[i] : static_cast<int16_t>(before.second[i] * 14142L / 10000);
        ASSERT_NEAR(after.second[i], expected, 1) << "sample " << i << " of the clip, range from " << cut;
    }
}

} // namespace
