// Extract Timing on clicks half a second apart: tempo changes that put one
// expected pulse between the clicks, checked against the tempo map in 4/4
// and in 6/8, and the notes on the clipboard.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/audio/AudioAnalysisIds.h"
#include "src32/wnx/edit/audio/CmdAudExtractTiming.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

const long kFirstClick = 11025;
const long kClickGap = 22050; // 0.5 s at 44100 Hz

// Silence with count clicks (short bursts of a 1 kHz square wave).
Samples Clicks(int count)
{
    Samples samples(static_cast<size_t>(kFirstClick + count * kClickGap), 0);
    for (int c = 0; c < count; ++c)
        for (long i = 0; i < 441; ++i)
            samples[static_cast<size_t>(kFirstClick + c * kClickGap + i)] = (i / 22) % 2 ? -26000 : 26000;
    return samples;
}

struct TimingCase
{
    const char* name;
    int meterTop;
    CMeterKey::MeterBottom meterBottom;
    int duration; // entry of the note durations
    int expectedTempo;
    long ticksPerPulse;
};

class AudioExtractTimingFixture : public AudioCommandTest
{
protected:
    void TearDown() override
    {
        ClearClipboardSong();
        AudioCommandTest::TearDown();
    }

    // The script form with: trigger 25 %, 120 ms, no steady search, the
    // duration entry, notes, note 42, tempo changes, velocity by level.
    CCmdAudExtractTiming* Run(int duration)
    {
        CCmdAudExtractTiming* command = new CCmdAudExtractTiming;
        CScriptArgVector args({ScriptValue::OfText("timing"), ScriptValue::OfNumber(25), ScriptValue::OfNumber(120),
                               ScriptValue::OfNumber(0), ScriptValue::OfNumber(duration), ScriptValue::OfNumber(1),
                               ScriptValue::OfNumber(42), ScriptValue::OfNumber(1), ScriptValue::OfNumber(0),
                               ScriptValue::OfNumber(127)});
        command->RunFromScript(sel, args);
        return command;
    }
};

class AudioExtractTiming : public AudioExtractTimingFixture, public testing::WithParamInterface<TimingCase>
{
};

// Quarter pulses in 4/4 give 120 quarter notes a minute (tempo 12000); eighth pulses
// in 6/8 give 60 (an eighth lasts the half second between the clicks);
// quarter pulses in 6/8 again 120. Every click then falls on its pulse's
// tick in the tempo map.
TEST_P(AudioExtractTiming, TempoChangesPutOnePulseBetweenTheClicks)
{
    const TimingCase& c = GetParam();
    frame.m_song->GetMeterMap()->SetAt(0, CMeterKey(1, c.meterTop, c.meterBottom, 0), TRUE);
    AddClip(1, 0, Clicks(8));
    SelectEverything();
    CCmdAudExtractTiming* command = Run(c.duration);
    ASSERT_EQ(command->GetState(), CCommand::StateDone);
    const auto pulses = command->GetPulses();
    ASSERT_EQ(pulses.size(), 8u);
    ASSERT_TRUE(AddUndoAction(command));

    CTempoMap* map = frame.m_song->GetTempoMap();
    // The detector places a pulse to within one of its 10 ms blocks, so each
    // gap's tempo lies within 2 % of the clicks' own.
    ASSERT_GE(map->GetLength(), 2);
    for (int i = 1; i < map->GetLength(); ++i)
        EXPECT_NEAR(map->GetAt(i).GetBPM(), c.expectedTempo, c.expectedTempo / 50) << "change " << i;
    // The clicks after the first lie one pulse apart on the tempo map.
    const long rate = 44100;
    for (size_t j = 1; j < pulses.size(); ++j)
    {
        const long tick = map->Sample2Tick(pulses[j].first, rate) - map->Sample2Tick(pulses[0].first, rate);
        EXPECT_NEAR(tick, static_cast<long>(j) * c.ticksPerPulse, 2) << "pulse " << j;
    }
    // One note per click on the clipboard, of the chosen key.
    ASSERT_NE(ClipboardSong.song, nullptr);
    EXPECT_TRUE(command->NotesMade());
    CStream* notes = ClipboardSong.song->GetTracks()->GetAt(0)->GetStreams()->GetAt(0);
    ASSERT_EQ(notes->GetLength(), 8);
    for (int i = 0; i < notes->GetLength(); ++i)
        EXPECT_EQ(notes->GetAt(i).GetKey(), 42) << "note " << i;

    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(frame.m_song->GetTempoMap()->GetLength(), 1);
}

INSTANTIATE_TEST_SUITE_P(Meters, AudioExtractTiming,
                         testing::Values(TimingCase{"QuartersIn44", 4, CMeterKey::Quarter, 3, 12000, 480},
                                         TimingCase{"EighthsIn68", 6, CMeterKey::Eighth, 5, 6000, 240},
                                         TimingCase{"QuartersIn68", 6, CMeterKey::Eighth, 3, 12000, 480}),
                         [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// One click is no timing: the song stays as it was and no notes are made.
TEST_F(AudioExtractTiming, FewerThanTwoPulsesChangeNothing)
{
    AddClip(1, 0, Clicks(1));
    SelectEverything();
    const std::string dump = DumpSong(frame.m_song);
    CCmdAudExtractTiming* command = Run(3);
    EXPECT_LE(command->GetPulses().size(), 1u);
    EXPECT_FALSE(command->NotesMade());
    EXPECT_EQ(DumpSong(frame.m_song), dump);
    delete command;
}

// The page run by a person: OK with its values, then the message that
// says where the notes went (string 99), or, with a single click, that no
// pulses were found (string 1835) and the clipboard is as it was.
struct PromptCase
{
    const char* name;
    int clicks;
    const char* message;
    bool clipboardFilled;
};

class AudioExtractTimingPage : public AudioExtractTimingFixture, public testing::WithParamInterface<PromptCase>
{
};

TEST_P(AudioExtractTimingPage, OkRunsTheAnalysisAndSaysWhereTheNotesWent)
{
    const auto& c = GetParam();
    ClearClipboardSong();
    AddClip(1, 0, Clicks(c.clicks));
    SelectEverything();
    bool pageSeen = false;
    std::vector<std::string> messages;
    vlwtest::BoxAnswerer boxes([&](HWND window, const vlwtest::SeenBox& seen) {
        if (FindControl(window, IDC_AUDCMD_TIMING_TRIGGER))
        {
            pageSeen = true;
            return IDOK;
        }
        if (!seen.text.empty())
        {
            messages.push_back(seen.text);
            return IDOK;
        }
        return 0;
    });
    CCmdAudExtractTiming* command = new CCmdAudExtractTiming;
    EXPECT_TRUE(command->Prompt(sel));
    if (!AddUndoAction(command))
        delete command;
    EXPECT_TRUE(pageSeen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(ClipboardSong.song != nullptr, c.clipboardFilled);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, AudioExtractTimingPage,
    testing::Values(PromptCase{"Eight", 8,
                               "The events were placed on the Clipboard. Next, you can choose Edit | Groove Quantize or "
                               "Edit | Paste to make use of them.",
                               true},
                    PromptCase{"One", 1,
                               "No pulses were found in the selected audio.  The Clipboard has not been changed.",
                               false}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// The steady-rhythm search on pulse times: a stray pulse between the beats
// goes, a beat that drifts a little stays, pulses with no rhythm keep
// everything.
struct SteadyCase
{
    const char* name;
    std::vector<long> times;
    bool found;
    std::vector<long> kept;
};

class AudioSteadyRhythm : public testing::TestWithParam<SteadyCase>
{
};

TEST_P(AudioSteadyRhythm, KeepsThePulsesOfTheFirstSteadyRhythm)
{
    const SteadyCase& c = GetParam();
    std::vector<std::pair<long, long>> pulses;
    for (long t : c.times)
        pulses.emplace_back(t, 1000);
    EXPECT_EQ(CCmdAudExtractTiming::KeepSteadyRhythm(&pulses), c.found);
    std::vector<long> kept;
    for (const auto& p : pulses)
        kept.push_back(p.first);
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, AudioSteadyRhythm,
    testing::Values(SteadyCase{"StrayPulse",
                               {1000, 2000, 2300, 3000, 4000, 5000, 6000},
                               true,
                               {1000, 2000, 3000, 4000, 5000, 6000}},
                    SteadyCase{"Drifting", {0, 1000, 2010, 3020, 4030}, true, {0, 1000, 2010, 3020, 4030}},
                    SteadyCase{"NoRhythm", {0, 100, 1000, 1150, 5000}, false, {0, 100, 1000, 1150, 5000}}),
    [](const testing::TestParamInfo<SteadyCase>& info) { return std::string(info.param.name); });

} // namespace
