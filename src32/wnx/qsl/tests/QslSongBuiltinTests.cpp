// The built-ins that build texts, ask the user, convert times and reach the
// current track, the audio inputs and the solo, on a real song; the boxes
// answered from within their own modal loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"
#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/tests/QslSongFixture.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"

namespace {

using QslSongBuiltins = QslSongFixture;

// Checks built-ins by running small programs on the song of QslSongFixture, then looking at the
// result text, the boxes and the song itself. Prompts and pauses block inside run(), so a
// BoxAnswerer set up beforehand answers them from within their modal loops. The current track is
// replaced by hooks working on the two globals here. Where a built-in must leave an argument
// unevaluated, the argument is "(exit)", which would turn the result into an error.
int g_current = 0;
// Each number passed to the setter, in order, so a refused call shows by its absence.
std::vector<int> g_setTracks;

// Puts a fake current track, number 2 at first, behind the two program hooks for as long as the
// object lives. The former hooks come back in the destructor, also when a fatal check leaves the
// test early.
class CurrentTrackHooks
{
public:
    CurrentTrackHooks() : m_get(CurrentTrackNumber), m_set(SetCurrentTrackNumber)
    {
        g_current = 2;
        g_setTracks.clear();
        // The hooks are plain function pointers, so the lambdas can't capture and keep their state
        // in globals.
        CurrentTrackNumber = [] { return g_current; };
        SetCurrentTrackNumber = [](int number) {
            g_setTracks.push_back(number);
            g_current = number;
        };
    }
    ~CurrentTrackHooks()
    {
        CurrentTrackNumber = m_get;
        SetCurrentTrackNumber = m_set;
    }

private:
    int (*m_get)();
    void (*m_set)(int);
};

TEST_F(QslSongBuiltins, FormatJoinsStringsAndNumbers)
{
    EXPECT_EQ("ab", run("(format \"a\" \"b\")"));
    EXPECT_EQ("1 2 ", run("(format 1 2)"));
    // Strings are joined as they are, a number brings a space after it, and the beep's empty
    // result is written as NIL: "x=", "5 " and "NIL".
    EXPECT_EQ("x=5 NIL", run("(do (int x 5) (format \"x=\" x (beep)))"));
}

TEST_F(QslSongBuiltins, AFullMessageLeavesLaterArgumentsUnevaluated)
{
    // 127 characters fill the message, so the argument after them is skipped; for "format" below
    // it takes 255.
    const std::string program = "(message \"" + std::string(127, 'm') + "\" (exit))";
    EXPECT_EQ("NIL", run(program.c_str())) << lastBox();
    const std::string format = "(format \"" + std::string(255, 'f') + "\" (exit))";
    // Too long for the run's result text, but no error: (exit) never ran.
    EXPECT_EQ("", run(format.c_str()));
    EXPECT_TRUE(s_boxes.empty()) << lastBox();
}

TEST_F(QslSongBuiltins, MakeTimeGivesBackEveryTimeOverSeveralMeters)
{
    CMeterMap* meters = m_frame->m_song->GetMeterMap();
    meters->Add(CMeterKey(3, 3, CMeterKey::Quarter, 0));
    meters->Add(CMeterKey(5, 7, CMeterKey::Eighth, 0));
    meters->Add(CMeterKey(9, 2, CMeterKey::Half, 0));
    // Measures and beats count from 1, ticks from 0.
    EXPECT_EQ("1 ", run("(beat 0)"));
    EXPECT_EQ("0 ", run("(tick 0)"));
    EXPECT_EQ("1 ", run("(meas 0)"));
    // Each time is split into measure, beat and tick and put together again. Neighbours such as
    // 479 and 480, or 1919 and 1920, show an error of one tick.
    for (long t : {0L, 1L, 479L, 480L, 1919L, 1920L, 3000L, 5000L, 7777L, 12345L, 40000L})
    {
        const std::string program = "(do (dword t " + std::to_string(t) + ") (makeTime (meas t) (beat t) (tick t)))";
        EXPECT_EQ(std::to_string(t) + " ", run(program.c_str())) << program;
    }
    // Measures start at 1, so 0 is out of range.
    EXPECT_EQ("#ERROR#", run("(makeTime 0 1 0)"));
    EXPECT_NE(std::string::npos, lastBox().find("014"));
}

TEST_F(QslSongBuiltins, SetCurrentTrackAnswersThePreviousTrackAndRefusesANumberPast255)
{
    CurrentTrackHooks hooks;
    EXPECT_EQ("2 ", run("(GetCurrentTrack)"));
    EXPECT_EQ("2 ", run("(SetCurrentTrack 3)"));
    EXPECT_EQ("3 ", run("(GetCurrentTrack)"));
    EXPECT_EQ("#ERROR#", run("(SetCurrentTrack 300)"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\n300", lastBox());
    // Only 3 arrived: 300 was refused before the setter was called.
    EXPECT_EQ(std::vector<int>{3}, g_setTracks);
}

TEST_F(QslSongBuiltins, TrackSoloTwiceSolosAndEndsTheSolo)
{
    CTrack::Create(m_frame->m_song, 4);
    // Starts at a value no track has, so the 4 below must come from GetSoloTrack.
    int solo = -1;
    EXPECT_EQ("NIL", run("(TrackSolo 4)"));
    EXPECT_EQ(1, GetSoloTrack(&solo));
    EXPECT_EQ(4, solo);
    EXPECT_EQ("NIL", run("(TrackSolo 4)"));
    EXPECT_EQ(0, GetSoloTrack(&solo));
    // A track the song cannot have never reaches the solo.
    EXPECT_EQ("#ERROR#", run("(TrackSolo 300)"));
    EXPECT_EQ(0, GetSoloTrack(&solo));
}

TEST_F(QslSongBuiltins, TrackArmAudioCreatesTheTrackAndTogglesTheInput)
{
    EXPECT_EQ("#ERROR#", run("(TrackArmAudio 300 0)"));
    EXPECT_EQ("QSL Error 014:\n  Value out of range\n300", lastBox());
    EXPECT_EQ("#ERROR#", run("(TrackArmAudio -1 0)"));

    // Input -1 arms nothing, yet the track is still created. This stands before the skip, so it is
    // checked on machines without an audio input too.
    EXPECT_EQ("NIL", run("(TrackArmAudio 5 -1)"));
    CTrack* created = nullptr;
    ASSERT_TRUE(m_frame->m_song->GetTracks()->Lookup(5, &created));
    EXPECT_EQ(0, created->GetIsMute());

    if (CAudioRecordMapper::GetInputCount() == 0)
        GTEST_SKIP() << "the test prefix's audio driver offers no input";
    // The mapping is static and shared between tests. It has to be empty at the start, or the
    // first call would disarm the input instead of arming it.
    CAudioRecordMapper::ClearAll();
    EXPECT_EQ("NIL", run("(TrackArmAudio 5 0)"));
    EXPECT_EQ(5, CAudioRecordMapper::GetDestinationTrackForInput(0));
    EXPECT_EQ("NIL", run("(TrackArmAudio 5 0)"));
    EXPECT_EQ(-1, CAudioRecordMapper::GetDestinationTrackForInput(0));
    CAudioRecordMapper::ClearAll();
}

TEST_F(QslSongBuiltins, WhilePlayingTrackArmAudioOnlyBeeps)
{
    g_bPlaying = 1;
    // Neither argument handling nor the track's creation takes place: "(exit)" raises no error and
    // track 7 doesn't appear.
    EXPECT_EQ("NIL", run("(TrackArmAudio 7 (exit))"));
    // Reset before the checks, since the flag is global and would reach the next test.
    g_bPlaying = 0;
    CTrack* track = nullptr;
    EXPECT_FALSE(m_frame->m_song->GetTracks()->Lookup(7, &track));
}

// The prompt's field text, then the answer the test chose; the box is
// photographed once.
struct PromptAnswer
{
    const char* typed;  // null: leave the field as it opened
    int button;
    std::string opened;
    std::string caption;
    std::string label;
};

// The returned function keeps a reference to answer, so answer must be declared before the
// answerer and outlive it. The field, caption and label are read, and the picture taken, before
// the typed text replaces what the prompt opened with. A box without the prompt's field gets 0 and
// leaves answer untouched.
vlwtest::BoxAnswerer::Chooser answerPrompt(PromptAnswer& answer, const wchar_t* shot)
{
    return [&answer, shot](HWND box, const vlwtest::SeenBox& seen) {
        HWND field = ::GetDlgItem(box, IdPromptField);
        if (!field)
            return 0;
        answer.opened = vlwtest::WindowText(field);
        answer.caption = seen.caption;
        answer.label = vlwtest::WindowText(::GetDlgItem(box, IdPromptLabel));
        if (shot)
            vlwtest::SaveWindowShot(box, shot);
        if (answer.typed)
            ::SetWindowTextA(field, answer.typed);
        return answer.button;
    };
}

TEST_F(QslSongBuiltins, GetIntOpensAtTheVariablesValueAndCancelRaises22)
{
    {
        PromptAnswer answer{"9", IDOK, {}, {}, {}};
        vlwtest::BoxAnswerer answerer(answerPrompt(answer, L"qsl-getint"));
        // The prompt opens with the variable's 7; the typed 9 is stored in x, which the last form
        // reads back.
        EXPECT_EQ("9 ", run("(do (int x 7) (getInt x \"Count\" 1 10) x)")) << lastBox();
        EXPECT_EQ("7", answer.opened);
        EXPECT_EQ("QSL", answer.caption);
        EXPECT_EQ("Count", answer.label);
    }
    {
        PromptAnswer answer{"9", IDCANCEL, {}, {}, {}};
        vlwtest::BoxAnswerer answerer(answerPrompt(answer, nullptr));
        EXPECT_EQ("#ERROR#", run("(do (int x 7) (getInt x \"Count\" 1 10) x)"));
        EXPECT_EQ("QSL Error 022:\n  User pressed Cancel", lastBox().substr(0, 38));
        EXPECT_EQ("7", answer.opened);
    }
    {
        PromptAnswer answer{nullptr, IDOK, {}, {}, {}};
        vlwtest::BoxAnswerer answerer(answerPrompt(answer, nullptr));
        // 65000 is past the signed 16-bit maximum of 32767, so handling it as signed would show a
        // negative number. The field is accepted as it opened, and the value is the result of
        // getWord itself.
        EXPECT_EQ("65000 ", run("(do (word w 65000) (getWord w \"Size\" 0 65535))"));
        EXPECT_EQ("65000", answer.opened);
    }
}

TEST_F(QslSongBuiltins, GetTimeShowsMeasureBeatTick)
{
    PromptAnswer answer{"2:1:0", IDOK, {}, {}, {}};
    vlwtest::BoxAnswerer answerer(answerPrompt(answer, L"qsl-gettime"));
    const int ppq = m_frame->m_song->GetPPQ();
    // Measure 2, beat 1, tick 0 is one full measure from the start: four quarters of ppq ticks in
    // a new song.
    EXPECT_EQ(std::to_string(ppq * 4) + " ", run("(do (dword t 0) (getTime t \"When\") t)")) << lastBox();
    // Position 0 means that the text starts with "1:", the first measure, for time 0.
    EXPECT_EQ(0u, answer.opened.find("1:"));
}

TEST_F(QslSongBuiltins, PauseShowsItsTextAndCancelRaises22)
{
    {
        vlwtest::BoxAnswerer answerer(std::vector<int>{IDOK});
        EXPECT_EQ("5 ", run("(do (pause \"Bar \" 3) 5)")) << lastBox();
        ASSERT_EQ(1u, answerer.Seen().size());
        EXPECT_EQ("QSL (pause)", answerer.Seen()[0].caption);
        // Joined as "format" does it: "Bar " and then "3 " with the number's trailing space.
        EXPECT_EQ("Bar 3 ", answerer.Seen()[0].text);
    }
    {
        vlwtest::BoxAnswerer answerer(std::vector<int>{IDCANCEL});
        EXPECT_EQ("#ERROR#", run("(do (pause \"Stop?\") 5)"));
        EXPECT_NE(std::string::npos, lastBox().find("022"));
    }
}

} // namespace
