// The "AudEvtParams" dialog over a clip of the audio view: the Time and
// Sample fields follow each other, a velocity of 128 is refused and the
// dialog stays, and OK changes velocity and name (in place) or moves the
// clip, each as one undo step.
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/params/AudioEventParamsIds.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"

namespace {

// Each test puts one clip on track 0, opens the audio view over it, hits the clip and runs the
// properties command. A DialogScript set up beforehand fills in the modal dialog while the command
// is still running, and the checks on the clip and the undo history follow once it returns.
class AudioEventParams : public AudioViewFixture
{
protected:
    std::string Field(HWND dialog, int id) { return DialogScript::WindowText(::GetDlgItem(dialog, id)); }
    static void Type(HWND dialog, int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); }
};

TEST_F(AudioEventParams, TimeAndSampleFollowEachOtherAndVelocity128IsRefused)
{
    AddClip(0, 44100, SineSamples(20000, 5000, 100), "Take");
    CStream* stream = Track(0)->GetStreams()->GetAt(0);
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    // With the origin at sample 0, sample 50000 falls inside the clip, which runs from 44100 to
    // 64100. The command is given no position, so the clip is hit first.
    view->m_time.SetOrigin(0, false);
    ASSERT_TRUE(view->HitTest(view->m_time.UnitToPixel(50000), 30));
    const CTempoMap* tempos = Song()->GetTempoMap();
    const long sampleOfBeat2 = tempos->Tick2Sample(480, 44100);
    std::string duration, sampleAfterTime, timeAfterSample, firstVelocityError;
    bool stayed = false;
    // The handler captures locals by reference and keeps what it reads there, because the dialog's
    // fields are gone by the time the expectations run.
    DialogScript script({{"Audio Event Properties", [&](HWND dialog) {
                              duration = Field(dialog, IDC_AEP_DURATION);
                              Type(dialog, IDC_AEP_TIME, "1:2:000");
                              // Read straight after the Time field is set, with no focus change or
                              // OK between, so the dialog must update Sample at once.
                              sampleAfterTime = Field(dialog, IDC_AEP_SAMPLE);
                              Type(dialog, IDC_AEP_SAMPLE, "88200");
                              timeAfterSample = Field(dialog, IDC_AEP_TIME);
                              Type(dialog, IDC_AEP_VELOCITY, "128");
                              Type(dialog, IDC_AEP_NAME, "Renamed");
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                              // A dialog ended with EndDialog can still be a valid window until
                              // its procedure returns, so visibility is checked too.
                              stayed = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
                              // Only the velocity is typed again; the sample and the name must
                              // survive the refused OK.
                              Type(dialog, IDC_AEP_VELOCITY, "100");
                              ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                          }}});
    view->OnCommand(CMD_AUDIO_EVENT_PROPERTIES, 0);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("20000 Samples", duration);
    EXPECT_EQ(std::to_string(sampleOfBeat2), sampleAfterTime);
    char mbt[64] = "";
    // The expected text takes the same route from sample to tick to measure, beat and tick, so it
    // holds whatever the tempo map says.
    const int32_t tick = tempos->Sample2Tick(88200, 44100);
    ASSERT_TRUE(FormatValue(&tick, MbtTime, mbt, 0, sizeof mbt));
    EXPECT_EQ(std::string(mbt), timeAfterSample);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(s_boxes.empty());
    long start = 0;
    const CEvent& event = stream->GetRefAtSamples(0, &start, nullptr);
    // The start is the exact sample typed last, not one rounded through the tick shown in Time.
    EXPECT_EQ(88200, start);
    EXPECT_EQ(100, event.GetVel());
    EXPECT_STREQ("Renamed", event.GetAudEvent()->GetDescription());
    EXPECT_TRUE(CanUndo());
}

TEST_F(AudioEventParams, CancelChangesNothing)
{
    AddClip(0, 1000, SineSamples(5000, 5000, 100), "Keep");
    CStream* stream = Track(0)->GetStreams()->GetAt(0);
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    view->m_time.SetOrigin(0, false);
    // Sample 3000 lies inside the clip, which covers 1000 to 6000.
    ASSERT_TRUE(view->HitTest(view->m_time.UnitToPixel(3000), 30));
    DialogScript script({{"Audio Event Properties", [&](HWND dialog) {
                              Type(dialog, IDC_AEP_NAME, "Lost");
                              ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                          }}});
    view->OnCommand(CMD_AUDIO_EVENT_PROPERTIES, 0);
    EXPECT_STREQ("Keep", stream->GetRefAtSamples(0, nullptr, nullptr).GetAudEvent()->GetDescription());
    // Adding the clip must leave no undo step either, or this would fail without the dialog's
    // doing.
    EXPECT_FALSE(CanUndo());
}

} // namespace
