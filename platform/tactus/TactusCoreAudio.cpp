// Following the audio that leads a run: the audio clock operations. The
// audio reports its position after it has played (AdvanceAudioClock), and
// reports a position behind the last one when it wraps at the loop end
// (ResetAudioClock). Each report is placed in the song through the clock's
// own pace as it was while that audio played and in the loop pass it
// belongs to (AudioTimeline); a clock behind the audio moves on to it, and a
// clock ahead of it stands until the audio gets there, so that Now never
// goes back and no note is sent twice or left out.
#include "platform/tactus/TactusCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tactus {

unsigned long TactusCore::PrepareAudioClock()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    audioClock_ = true;
    audioLeads_ = false;
    audioEarlyReport_ = false;
    audioTimeline_.Clear();
    audioOrigin_ = audioPosition_ = 0;
    return 0;
}

unsigned long TactusCore::SetAudioClockOrigin(unsigned long count)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    audioOrigin_ = count;
    return 0;
}

unsigned long TactusCore::SetAudioClockPosition(unsigned long count)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    audioPosition_ = count;
    return 0;
}

// The audio transport has started: the run that follows takes its time
// from the audio's reports.
unsigned long TactusCore::RunAudioClock()
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    audioLeads_ = audioClock_;
    return 0;
}

unsigned long TactusCore::AdvanceAudioClock(unsigned long count)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    OnAudioReport(count, false, TickClock::Now());
    return 0;
}

unsigned long TactusCore::ResetAudioClock(unsigned long count)
{
    std::lock_guard<std::recursive_mutex> hold(stateLock_);
    OnAudioReport(count, true, TickClock::Now());
    return 0;
}

// The first report starts a clock that waits for the audio; every report
// then puts the clock where the audio is. A report that came before the run
// (the device started at once) is taken when the run begins.
void TactusCore::OnAudioReport(unsigned long count, bool wentBack, int64_t time)
{
    audioPosition_ = count;
    if (!audioClock_ || slaveArmed_)
        return;
    if (!audioTimeline_.IsOn()) {
        audioEarlyReport_ = true;
        audioEarlyCount_ = count;
        audioEarlyTime_ = time;
        return;
    }
    if (!waitingForAudio_ && !clock_.IsRunning())
        return;
    // A position behind the last one is the audio's wrap at the loop end,
    // unless read in the same pass it lies nearer to where the audio has got
    // to since the last report (a device that steps back a little).
    int pass = 0;
    if (audioReported_) {
        pass = audioReportPass_;
        if (wentBack && loopOn_) {
            const double expected = audioReportUs_ + MicrosecondsOf(time - audioReportTime_);
            if (std::fabs(audioTimeline_.Unfold(count, pass + 1) - expected)
                < std::fabs(audioTimeline_.Unfold(count, pass) - expected))
                ++pass;
        }
    }
    // The first report of a pass after a run that began inside the loop:
    // the audio is where the recent reports say it has got to by now.
    if (pass > 0 && !audioTimeline_.KnowsLoopStart())
        audioTimeline_.PlaceLoopStart(count, pass, AudioReachedBy(time));
    audioReported_ = true;
    audioReportPass_ = pass;
    audioReportUs_ = audioTimeline_.Unfold(count, pass);
    audioReportTime_ = time;
    audioTimeline_.Took(count, pass, audioReportUs_);
    audioRecent_[audioRecentNext_] = {audioReportUs_, time};
    audioRecentNext_ = (audioRecentNext_ + 1) % kAudioRecentReports;
    audioRecentCount_ = std::min(audioRecentCount_ + 1, kAudioRecentReports);
    if (waitingForAudio_) {
        waitingForAudio_ = false;
        clock_.Run(time);
        WakeTimer();
    }
    FollowAudio(audioReportUs_, time);
}

// Where the audio has got to by the counter's time, unfolded, by its recent
// reports: the middle one of where each puts it, so that one report that
// came late (or a device that counted a block early) does not decide it.
double TactusCore::AudioReachedBy(int64_t time) const
{
    double reached[kAudioRecentReports] = {};
    for (int i = 0; i < audioRecentCount_; ++i) {
        reached[i] = audioRecent_[i].us + MicrosecondsOf(time - audioRecent_[i].time);
        for (int j = i; j > 0 && reached[j] < reached[j - 1]; --j)
            std::swap(reached[j], reached[j - 1]);
    }
    return reached[audioRecentCount_ / 2];
}

// The audio has played up to heardUs (unfolded) at the counter's time.
void TactusCore::FollowAudio(double heardUs, int64_t time)
{
    const double shown = clock_.TickAt(time);
    const double shownUs = audioTimeline_.AudioAt(shown);
    if (heardUs < shownUs) {
        // Ahead of the audio (it ran on while the report was on its way):
        // the clock stands until the audio gets there.
        clock_.HoldAt(shown, time + static_cast<int64_t>((shownUs - heardUs) * clock_.Frequency() / 1000000.0));
        return;
    }
    const AudioTimeline::Place heard = audioTimeline_.PlaceOf(heardUs);
    if (heard.pass > audioTimeline_.Pass()) {
        // The audio has wrapped before the clock: the clock plays out its
        // pass at once, and its wrap takes it on to the audio.
        clock_.HoldAt(std::max(shown, static_cast<double>(loopEnd_)), time);
        audioAheadOfWrap_ = true;
    } else {
        // A tempo change the clock has yet to play changes where the audio
        // is: the clock goes no further than the change, plays it (which
        // moves its pace, and the timeline's, exactly there) and then follows
        // the audio on (AfterTempoChange).
        double to = std::max(shown, heard.tick);
        const double change = NextTempoChange(shown);
        if (to > change) {
            to = change;
            audioBeyondTempoChange_ = true;
        }
        clock_.HoldAt(to, time);
    }
    WakeTimer();
}

// The tick of the first tempo change ahead of tick that the clock has yet to
// play, in the buffer it plays or the one after it in the same pass;
// infinity when there is none. A tempo entry that repeats the tempo in
// force (a buffer after a locate or a wrap begins with one) changes nothing.
double TactusCore::NextTempoChange(double tick)
{
    const seqcore::PlayBuffer* buffer = CurrentBuffer();
    uint32_t tempo = clock_.Tempo();
    for (int look = 0; look < 2 && buffer && buffer->ready; ++look) {
        for (int i = look == 0 ? buffer->corePlayed : 0; i < buffer->count && i < seqcore::kMaxPlayEntries; ++i) {
            const seqcore::PlayEntry& entry = buffer->entries[i];
            const uint32_t next = entry.data & 0x0FFFFFFF;
            if (seqcore::KindOf(entry.data) != seqcore::kTempo || next == 0 || next == tempo)
                continue;
            if (entry.tick >= tick)
                return entry.tick;
            tempo = next;
        }
        if (buffer->loopEnd && loopOn_)
            break;
        buffer = buffer == buffers_[0] ? buffers_[1] : buffers_[0];
    }
    return std::numeric_limits<double>::infinity();
}

// The clock has played a tempo change that a report had it stop at: it
// follows the audio on from there, at the pace the change set.
void TactusCore::FollowAudioAfterTempoChange()
{
    if (!audioBeyondTempoChange_)
        return;
    audioBeyondTempoChange_ = false;
    const int64_t now = TickClock::Now();
    FollowAudio(audioReportUs_ + MicrosecondsOf(now - audioReportTime_), now);
}

// The clock has wrapped: where the audio has got to since its last report,
// when that report found it in the new pass already.
void TactusCore::CatchUpWithAudioAfterWrap(int64_t now)
{
    if (!audioAheadOfWrap_)
        return;
    audioAheadOfWrap_ = false;
    FollowAudio(audioReportUs_ + MicrosecondsOf(now - audioReportTime_), now);
}

// The clock's pace changed at tick: the audio that follows plays the song at
// the new pace.
void TactusCore::NoteClockPace(double tick)
{
    audioTimeline_.ChangePace(tick, clock_.TicksPerMicrosecond());
}

// A run that follows the audio begins: the timeline starts at the run's
// tick (less the count-in, which the audio's origin stands for).
void TactusCore::StartFollowingAudio(long tick)
{
    audioReported_ = false;
    audioRecentCount_ = audioRecentNext_ = 0;
    audioAheadOfWrap_ = false;
    audioBeyondTempoChange_ = false;
    if (!audioLeads_) {
        audioTimeline_.Clear();
        return;
    }
    audioTimeline_.Start(static_cast<double>(tick) - countIn_, audioOrigin_, clock_.TicksPerMicrosecond(), loopOn_,
                         loopStart_, loopEnd_);
    if (audioEarlyReport_) {
        audioEarlyReport_ = false;
        OnAudioReport(audioEarlyCount_, false, audioEarlyTime_);
    }
}

double TactusCore::MicrosecondsOf(int64_t counts) const
{
    return static_cast<double>(counts) * 1000000.0 / static_cast<double>(clock_.Frequency());
}

// A clock that waits for audio that never reports (its device plays
// nothing) starts all the same, late.
void TactusCore::StopWaitingForSilentAudio(int64_t now)
{
    if (waitingForAudio_ && now - runStartTime_ > clock_.Frequency() * kLongestAudioWaitMs / 1000) {
        waitingForAudio_ = false;
        clock_.Run(now);
    }
}

} // namespace tactus
