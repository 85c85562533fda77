// When the audio leads, the song clock follows the audio's reports through
// the song's tempo changes, changes of the tempo ratio and loop wraps. The
// test plays a song on the core as the engine does (its pump fills the play
// buffers, the audio's reports come through AdvanceAudioClock and
// ResetAudioClock) beside an audio of its own that plays at the counter's
// rate from its first report: every report is computed from the counter at
// the moment it is made, so nothing depends on how long the test thread
// sleeps. Where the audio is, by the song, comes from the song's tempos, its
// ratio changes and its loop (the oracle below), never from the core.
//
// After every report the clock stands within 20 ms of the audio, it never
// goes back (a loop wrap apart), and every note of every pass leaves at its
// time against the audio, in the song's order: a pass skipped or played
// twice shows as notes out of order. A note may leave 25 ms off its time and
// the median 5 ms, as in CorePlaybackTimingTests.cpp: the timer thread's own
// lateness on a loaded machine; twice that under the emulator
// (tools/emulated-tests.sh sets VLW_EMULATED_32BIT), which runs everything
// several times slower. A clock that turns the
// audio's advance into ticks at one tempo for the whole interval is 300 ms
// off after a tempo halved between two reports; one that reads a report
// that still holds the pass before the wrap as a place near the loop end
// sends a whole pass at once.
#include "platform/tactus/tests/CoreTestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

using namespace tactus_test;

namespace {

const int kFollowPpq = 480;
const double kFollowClockToleranceUs = 20000;
const double kFollowNoteToleranceUs = 25000;
const double kFollowNoteMedianUs = 5000;

double FollowNoteBoundsFactor()
{
    char set[8] = "";
    return GetEnvironmentVariableA("VLW_EMULATED_32BIT", set, sizeof set) > 0 ? 2.0 : 1.0;
}
// Reports come every 150 ms of audio, as a device's blocks complete.
const double kFollowReportEveryUs = 150000;
const double kFollowSkipStepUs = 800000000;

struct FollowTempo {
    int32_t tick;
    uint32_t tempo;  // hundredths of a beat per minute
};

// A change of the tempo ratio, made when the audio has played atUs.
struct FollowRatio {
    double atUs;
    int ratio;
};

struct FollowPlace {
    int pass;
    double tick;
};

// The song as its audio plays it: tempos by tick, ratio changes by audio
// time, the loop. Audio time is microseconds of audio played since the run
// began, unfolded across loop passes.
class FollowSong {
public:
    std::vector<FollowTempo> tempos;
    std::vector<int32_t> notes;
    std::vector<FollowRatio> ratios;
    long runTick = 0;
    bool loop = false;
    long loopStart = 0;
    long loopEnd = 0;
    // A long play the test skips: the audio's first reports step this far
    // on (as if it had played that long), at most kFollowSkipStepUs a report.
    double skipUs = 0;

    uint32_t TempoAt(double tick) const
    {
        uint32_t tempo = tempos.front().tempo;
        for (const FollowTempo& t : tempos)
            if (t.tick <= tick)
                tempo = t.tempo;
        return tempo;
    }

    // Microseconds of the song from its start to tick at normal speed: the
    // audio's own position, as the audio engine counts it.
    double SongMicros(double tick) const
    {
        double us = 0;
        for (size_t i = 0; i < tempos.size() && tempos[i].tick < tick; ++i) {
            const double to = i + 1 < tempos.size() ? std::min<double>(tick, tempos[i + 1].tick) : tick;
            us += (to - tempos[i].tick) * 6000000000.0 / (tempos[i].tempo * static_cast<double>(kFollowPpq));
        }
        return us;
    }

    // The play from the run tick, stretch by stretch (a stretch ends at a
    // tempo change, a ratio change or the loop end): visit(audio start, audio
    // end, pass, first tick, ticks per microsecond) returns false to stop.
    template <typename Visit>
    void Walk(Visit visit) const
    {
        const double never = std::numeric_limits<double>::infinity();
        double at = 0;
        double tick = runTick;
        int pass = 0;
        int ratio = 64;
        size_t nextRatio = 0;
        for (;;) {
            while (nextRatio < ratios.size() && ratios[nextRatio].atUs <= at)
                ratio = ratios[nextRatio++].ratio;
            const double rate = TempoAt(tick) / 100.0 / 60.0 * kFollowPpq * (ratio / 64.0) / 1000000.0;
            double endTick = never;
            for (const FollowTempo& t : tempos)
                if (t.tick > tick) {
                    endTick = t.tick;
                    break;
                }
            bool wraps = false;
            if (loop && tick < loopEnd && loopEnd <= endTick) {
                endTick = loopEnd;
                wraps = true;
            }
            double endAt = at + (endTick - tick) / rate;
            if (nextRatio < ratios.size() && ratios[nextRatio].atUs < endAt) {
                endAt = ratios[nextRatio].atUs;
                endTick = tick + (endAt - at) * rate;
                wraps = false;
            }
            if (!visit(at, endAt, pass, tick, rate))
                return;
            at = endAt;
            tick = wraps ? loopStart : endTick;
            pass += wraps ? 1 : 0;
        }
    }

    FollowPlace PlaceAt(double us) const
    {
        FollowPlace place{0, static_cast<double>(runTick)};
        Walk([&](double from, double to, int pass, double tick, double rate) {
            if (us >= to)
                return true;
            place = {pass, tick + (std::max(us, from) - from) * rate};
            return false;
        });
        return place;
    }

    // When the audio reaches a place of the song (a place past the end of
    // its pass, where a clock may stand for a moment before it wraps, on at
    // the pace of the pass's last stretch).
    double AudioAt(FollowPlace place) const
    {
        double us = 0;
        Walk([&](double from, double to, int pass, double tick, double rate) {
            if (pass > place.pass)
                return false;
            us = from + (place.tick - tick) / rate;
            return pass < place.pass || place.tick >= tick + (to - from) * rate;
        });
        return us;
    }

    // The audio position the audio engine reports: its position in the song
    // in microseconds, folded into the loop.
    unsigned long CountAt(double us) const
    {
        const FollowPlace place = PlaceAt(us);
        const double passStart = place.pass == 0 ? 0 : AudioAt({place.pass, static_cast<double>(loopStart)});
        const double startCount = place.pass == 0 ? SongMicros(runTick) : SongMicros(loopStart);
        return static_cast<unsigned long>(std::llround(startCount + (us - passStart)));
    }

    int KeyOf(size_t note) const { return 30 + static_cast<int>(note % 90); }

    // The entries of a play buffer, as the engine cooks them: the notes and
    // tempo changes in [first, end); a buffer that starts a pass begins with
    // the tempo in force at the loop start.
    std::vector<Entry> EntriesIn(long first, long end, bool loopRestart) const
    {
        std::vector<Entry> entries;
        if (loopRestart)
            entries.push_back(Tempo(first, TempoAt(first)));
        for (const FollowTempo& t : tempos)
            if (t.tick >= first && t.tick < end && !(loopRestart && t.tick == first))
                entries.push_back(Tempo(t.tick, t.tempo));
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes[i] >= first && notes[i] < end)
                entries.push_back(Note(notes[i], KeyOf(i), 100, 60));
        // In tick order; at one tick the tempo first.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tick < b.tick; });
        return entries;
    }

    struct Expected {
        FollowPlace place;
        int key;
    };
    // The notes the audio passes before untilUs, in play order.
    std::vector<Expected> NotesBefore(double untilUs) const
    {
        std::vector<Expected> expected;
        Walk([&](double from, double to, int pass, double tick, double rate) {
            const double endTick = tick + (std::min(to, untilUs) - from) * rate;
            for (size_t i = 0; i < notes.size(); ++i)
                if (notes[i] >= tick && notes[i] < endTick)
                    expected.push_back({{pass, static_cast<double>(notes[i])}, KeyOf(i)});
            return to < untilUs;
        });
        return expected;
    }
};

// How the reports around each loop wrap come.
enum class WrapReports {
    None,
    // The clock wraps first; a report just after it still holds a place just
    // before the loop end (a device reports what it has played, a little
    // late).
    ClockFirst,
    // The audio's wrap is reported (its position goes back) before the clock
    // wraps: a late report held the clock back just before.
    AudioFirst,
};

struct FollowCase {
    const char* name;
    FollowSong song;
    double playUs;
    WrapReports wrapReports;
};

// Where the clock is, by the song and its passes, as the test sees it: a
// position that drops by more than half the loop is a wrap, any other drop
// is the clock going back.
class ClockPasses {
public:
    explicit ClockPasses(const FollowSong& song) : song_(song) {}
    FollowPlace Place(long position)
    {
        if (last_ >= 0 && position < last_) {
            if (song_.loop && last_ - position > (song_.loopEnd - song_.loopStart) / 2)
                ++pass_;
            else
                ++wentBack_;
        }
        last_ = position;
        return {pass_, static_cast<double>(position)};
    }
    int Pass() const { return pass_; }
    int WentBack() const { return wentBack_; }

private:
    const FollowSong& song_;
    long last_ = -1;
    int pass_ = 0;
    int wentBack_ = 0;
};

// A run of the song with its audio; what it measured.
class FollowRun {
public:
    FollowRun(CoreHost& core, const FollowCase& c) : core_(core), case_(c), passes_(c.song) {}

    void Play(unsigned long out)
    {
        const FollowSong& song = case_.song;
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        frequency_ = static_cast<double>(frequency.QuadPart);

        // As the audio timer manager runs the core.
        core_->SetTimebase(kFollowPpq);
        core_->SetTempo(song.TempoAt(song.runTick));
        core_->SetTempoRatio(64);
        core_->SetLoop(song.loop ? 1 : 0, song.loopStart, song.loopEnd);
        core_->StartClock(0, nullptr);
        core_->SeekClock(song.runTick);
        out_ = out;
        nextFirst_ = song.runTick;
        FillNext(0, true);
        FillNext(1, false);
        core_.Pair().playing = 1;
        core_->PrepareAudioClock();
        const unsigned long origin = static_cast<unsigned long>(std::llround(song.SongMicros(song.runTick)));
        core_->SetAudioClockOrigin(origin);
        core_->SetAudioClockPosition(origin);
        core_->RunAudioClock();
        core_->RunClock(song.runTick);

        // The audio starts: its first report.
        QueryPerformanceCounter(&start_);
        Report(0);
        while (skippedUs_ < song.skipUs) {
            skippedUs_ = std::min(song.skipUs, skippedUs_ + kFollowSkipStepUs);
            Report(AudioNow());
        }
        size_t nextRatio = 0;
        double nextReport = song.skipUs + kFollowReportEveryUs;
        const bool wrapReports = case_.wrapReports != WrapReports::None && song.loop;
        for (;;) {
            const double now = AudioNow();
            if (now >= song.skipUs + case_.playUs)
                break;
            Pump();
            passes_.Place(core_->GetPosition());
            if (nextRatio < song.ratios.size() && now >= song.ratios[nextRatio].atUs - 200) {
                // Made at the time the oracle has it, to the microsecond.
                while (AudioNow() < song.ratios[nextRatio].atUs) {
                }
                core_->SetTempoRatio(static_cast<unsigned long>(song.ratios[nextRatio].ratio));
                ++nextRatio;
            }
            if (wrapReports)
                ReportAroundWrap();
            if (now >= nextReport) {
                // Around a wrap only the case's own reports come.
                if (!wrapReports || std::fabs(now - NextWrapUs()) > 70000)
                    Report(AudioNow());
                nextReport += kFollowReportEveryUs;
            }
            Sleep(1);
        }
        stopUs_ = AudioNow();
        core_->StopClock();
    }

    double AudioNow() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000000.0 / frequency_ + skippedUs_;
    }
    double AudioOfCounter(int64_t counter) const
    {
        return static_cast<double>(counter - start_.QuadPart) * 1000000.0 / frequency_ + skippedUs_;
    }

    // The largest distance between the clock and the audio right after a
    // report, and how often the clock went back.
    double WorstAfterReportUs() const { return worstAfterReport_; }
    int WentBack() const { return passes_.WentBack(); }
    int Passes() const { return passes_.Pass(); }
    int WrapReportsMade() const { return wrapReportsMade_; }
    double StopUs() const { return stopUs_; }

private:
    // Reports the audio at heardUs and checks where the clock stands then.
    void Report(double heardUs)
    {
        const unsigned long count = case_.song.CountAt(heardUs);
        const double before = AudioNow();
        if (reported_ && static_cast<long>(count - lastCount_) < 0)
            core_->ResetAudioClock(count);
        else
            core_->AdvanceAudioClock(count);
        FollowPlace clock = passes_.Place(core_->GetPosition());
        // A report from the pass after the clock's: the clock stands at the
        // loop end until its thread has played out the pass and wrapped.
        const int heardPass = case_.song.PlaceAt(heardUs).pass;
        while (clock.pass < heardPass && AudioNow() - before < 50000) {
            Pump();
            clock = passes_.Place(core_->GetPosition());
        }
        const double after = AudioNow();
        reported_ = true;
        lastCount_ = count;
        // The clock stands where the report puts the audio, or where the
        // audio really is (a report behind the clock holds it): either way
        // within the tolerance of both.
        const double clockUs = case_.song.AudioAt(clock);
        const double low = std::min(before, heardUs);
        const double high = std::max(after, heardUs + (after - before));
        const double off = clockUs < low ? low - clockUs : clockUs > high ? clockUs - high : 0.0;
        worstAfterReport_ = std::max(worstAfterReport_, off);
        EXPECT_LE(off, kFollowClockToleranceUs + kTickUs(clock)) << "clock at pass " << clock.pass << " tick " << clock.tick
                                                            << " after the report of " << heardUs / 1000 << " ms at "
                                                            << before / 1000 << " ms";
    }

    // A tick's length in microseconds where the clock stands (positions are
    // whole ticks).
    double kTickUs(FollowPlace place) const
    {
        return 6000000000.0 / (case_.song.TempoAt(place.tick) * static_cast<double>(kFollowPpq));
    }

    // The wrap the reports around it are made for: when it comes (by the
    // audio) and the pass it begins.
    double NextWrapUs() const
    {
        return case_.song.AudioAt({wrapsReported_ + 1, static_cast<double>(case_.song.loopStart)});
    }

    void ReportAroundWrap()
    {
        const int pass = wrapsReported_ + 1;
        const double wrapUs = NextWrapUs();
        const double now = AudioNow();
        if (case_.wrapReports == WrapReports::ClockFirst) {
            if (now < wrapUs - 5000)
                return;
            // Watch for the clock's wrap; once it has come (just now), the
            // audio reports a place 5 ms before the loop end.
            while (passes_.Place(core_->GetPosition()).pass < pass && AudioNow() < wrapUs + 10000)
                Pump();
            if (passes_.Pass() >= pass && AudioNow() < wrapUs + 8000) {
                Report(wrapUs - 5000);
                ++wrapReportsMade_;
            }
            ++wrapsReported_;
            return;
        }
        // A late report 60 ms before the wrap holds the clock 40 ms behind
        // the audio; then, 30 ms after the audio's wrap, before the clock's,
        // the audio reports where it is: the clock plays out its pass and
        // goes on from there at once, not from the loop start.
        if (!lateReportMade_) {
            if (now < wrapUs - 60000)
                return;
            Report(now - 40000);
            lateReportMade_ = true;
            return;
        }
        if (now < wrapUs + 30000)
            return;
        if (passes_.Place(core_->GetPosition()).pass < pass) {
            Report(AudioNow());
            ++wrapReportsMade_;
        }
        lateReportMade_ = false;
        ++wrapsReported_;
    }

    // The engine's pump: each buffer the core hands back gets the next
    // window of the song.
    void Pump()
    {
        if (core_.Buffer(nextBuffer_).ready == 0)
            FillNext(nextBuffer_, false);
    }
    void FillNext(int which, bool restart)
    {
        const FollowSong& song = case_.song;
        long first = nextFirst_;
        long end = first + 2 * kFollowPpq;
        bool loopEnd = false;
        if (song.loop && end + 2 * kFollowPpq > song.loopEnd) {
            end = song.loopEnd;
            first = std::min(first, song.loopEnd);
            loopEnd = true;
        }
        const bool loopRestart = nextLoopRestart_;
        core_.Fill(which, first, end, song.EntriesIn(first, end, loopRestart), out_, restart, loopRestart, loopEnd);
        nextFirst_ = loopEnd ? song.loopStart : end;
        nextLoopRestart_ = loopEnd;
        nextBuffer_ = 1 - which;
    }

    CoreHost& core_;
    const FollowCase& case_;
    ClockPasses passes_;
    double frequency_ = 1;
    LARGE_INTEGER start_{};
    double skippedUs_ = 0;
    unsigned long out_ = 0;
    long nextFirst_ = 0;
    bool nextLoopRestart_ = false;
    int nextBuffer_ = 0;
    bool reported_ = false;
    unsigned long lastCount_ = 0;
    double worstAfterReport_ = 0;
    int wrapsReported_ = 0;
    bool lateReportMade_ = false;
    int wrapReportsMade_ = 0;
    double stopUs_ = 0;
};

std::vector<int32_t> EveryQuarterBeat(int32_t from, int32_t to)
{
    std::vector<int32_t> ticks;
    for (int32_t t = from; t < to; t += kFollowPpq / 2)
        ticks.push_back(t);
    return ticks;
}

FollowSong TempoSong(std::vector<FollowTempo> tempos, std::vector<FollowRatio> ratios = {})
{
    FollowSong song;
    song.tempos = std::move(tempos);
    song.ratios = std::move(ratios);
    song.notes = EveryQuarterBeat(0, 20 * kFollowPpq);
    return song;
}

std::vector<FollowTempo> TempoRamp()
{
    // 20 changes a tenth of a beat apart, from 120 down to 63 beats a minute.
    std::vector<FollowTempo> tempos{{0, 12000}};
    for (int i = 1; i <= 20; ++i)
        tempos.push_back({kFollowPpq / 2 + i * kFollowPpq / 10, static_cast<uint32_t>(12000 - 300 * i)});
    return tempos;
}

// A loop of one second, half of it at half the tempo, four notes a pass (the
// first 62.5 ms after the loop start, before a report puts right a clock
// that lost the audio at the wrap; none in the 60 ms before the wrap and the
// 30 ms after it, where the cases hold the clock back), played from before
// its start.
FollowSong LoopSong()
{
    FollowSong song;
    song.tempos = {{0, 12000}, {2 * kFollowPpq, 6000}};
    song.notes = {0, kFollowPpq / 2, kFollowPpq + 60, 3 * kFollowPpq / 2, 2 * kFollowPpq, 9 * kFollowPpq / 4};
    song.runTick = kFollowPpq / 2;
    song.loop = true;
    song.loopStart = kFollowPpq;
    song.loopEnd = 5 * kFollowPpq / 2;
    return song;
}

// A loop of 1.5 s over a tempo halved inside it (a third of it at 120 beats
// a minute, the rest at 60), played from inside it after the change: the
// clock meets the stretch from the loop start to the run's tick only in the
// second pass, but the audio plays it at the song's tempos from the first
// wrap on. Notes as in LoopSong, the first on the run's tick.
FollowSong LoopEnteredAfterItsTempoChange()
{
    FollowSong song;
    song.tempos = {{0, 12000}, {2 * kFollowPpq, 6000}};
    song.notes = {kFollowPpq + 60, 3 * kFollowPpq / 2, 2 * kFollowPpq, 5 * kFollowPpq / 2, 11 * kFollowPpq / 4};
    song.runTick = 11 * kFollowPpq / 4;
    song.loop = true;
    song.loopStart = kFollowPpq;
    song.loopEnd = 3 * kFollowPpq;
    return song;
}

// A loop of one second at 120 beats a minute that begins past a fold of the
// audio's counts from the run's start (they fold at 2^31 microseconds as a
// distance, at 2^32 as counts): before it a few ticks at a hundredth of a
// beat a minute, 12.5 s each, which the audio skips through.
FollowSong LoopPastTheCountsFold(int32_t loopStart)
{
    FollowSong song;
    song.tempos = {{0, 1}, {loopStart, 12000}};
    for (int32_t tick : {60, 240, 480, 720, 900})
        song.notes.push_back(loopStart + tick);
    song.loop = true;
    song.loopStart = loopStart;
    song.loopEnd = loopStart + 2 * kFollowPpq;
    song.skipUs = song.SongMicros(loopStart);
    return song;
}

// The tempo changes of the first case come 10 ms before a report: the
// stretch of audio before a change is then most of the report's.
std::vector<FollowCase> FollowCases()
{
    const double seconds = 1000000;
    return {
        {"TempoHalvedAndDoubledBetweenReports",
         TempoSong({{0, 12000}, {422, 6000}, {566, 12000}, {1286, 24000}, {2439, 12000}}), 3 * seconds,
         WrapReports::None},
        {"RampOfTwentyTempoChanges", TempoSong(TempoRamp()), 3 * seconds, WrapReports::None},
        {"TempoRatioChangesBetweenReports", TempoSong({{0, 12000}}, {{380000, 32}, {1120000, 128}, {1880000, 64}}),
         3 * seconds, WrapReports::None},
        {"LoopReportsBehindJustAfterEachWrap", LoopSong(), 4.6 * seconds, WrapReports::ClockFirst},
        {"LoopReportsTheWrapJustBeforeTheClocks", LoopSong(), 4.6 * seconds, WrapReports::AudioFirst},
        {"LoopEnteredAfterItsTempoChangeReportsBehindJustAfterEachWrap", LoopEnteredAfterItsTempoChange(),
         5 * seconds, WrapReports::ClockFirst},
        {"LoopEnteredAfterItsTempoChangeReportsTheWrapJustBeforeTheClocks", LoopEnteredAfterItsTempoChange(),
         5 * seconds, WrapReports::AudioFirst},
        // 2,150 s and 4,300 s from the run's start.
        {"LoopPastTheHalfFoldOfTheCounts", LoopPastTheCountsFold(172), 3 * seconds, WrapReports::None},
        {"LoopPastTheFoldOfTheCounts", LoopPastTheCountsFold(344), 3 * seconds, WrapReports::None},
    };
}

void PrintTo(const FollowCase& c, std::ostream* out)
{
    *out << c.name;
}

class CoreAudioFollow : public testing::TestWithParam<FollowCase> {};

TEST_P(CoreAudioFollow, TheClockAndEveryNoteKeepWithTheAudio)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    CaptureReader capture("VLW Capture 1");
    const unsigned long out = core.OpenOut("VLW Capture 1");
    ASSERT_NE(out, 0u);
    capture.Clear();

    const FollowCase& c = GetParam();
    FollowRun run(core, c);
    run.Play(out);

    EXPECT_EQ(0, run.WentBack()) << "the clock went back";
    if (c.song.loop && c.wrapReports != WrapReports::None) {
        // The wraps the test reported around came as the case has them
        // (a test thread held back past a wrap leaves that one out).
        EXPECT_GE(run.WrapReportsMade(), 2);
    }

    // The notes that left, against the notes the audio passed: the same
    // notes in the same order (no pass skipped or played twice), each at its
    // time. The last 50 ms before the stop may or may not have left.
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<Captured> sent;
    for (const Captured& m : capture.Read())
        if ((m.record.shortMsg & 0xF0) == 0x90 && ((m.record.shortMsg >> 16) & 0x7F) > 0)
            sent.push_back(m);
    const std::vector<FollowSong::Expected> sure = c.song.NotesBefore(run.StopUs() - 50000);
    const std::vector<FollowSong::Expected> all = c.song.NotesBefore(run.StopUs() + 50000);
    EXPECT_GE(sent.size(), sure.size());
    EXPECT_LE(sent.size(), all.size());
    std::vector<double> offs;
    for (size_t i = 0; i < sent.size() && i < all.size(); ++i) {
        const int key = static_cast<int>((sent[i].record.shortMsg >> 8) & 0x7F);
        ASSERT_EQ(all[i].key, key) << "note " << i << " (pass " << all[i].place.pass << " tick " << all[i].place.tick
                                   << ")";
        const double due = c.song.AudioAt(all[i].place);
        const double left = run.AudioOfCounter(sent[i].record.time);
        offs.push_back(std::fabs(left - due));
        EXPECT_NEAR(due / 1000, left / 1000, kFollowNoteToleranceUs * FollowNoteBoundsFactor() / 1000)
            << "note " << i << " (pass " << all[i].place.pass << " tick " << all[i].place.tick << ")";
    }
    ASSERT_FALSE(offs.empty());
    std::sort(offs.begin(), offs.end());
    EXPECT_LE(offs[offs.size() / 2], kFollowNoteMedianUs * FollowNoteBoundsFactor());
    std::printf("%s: the clock stood at most %.1f ms from the audio after a report; the notes left at most %.1f ms "
                "from their time; %d passes, %d reports around a wrap\n",
                c.name, run.WorstAfterReportUs() / 1000, offs.back() / 1000, run.Passes(), run.WrapReportsMade());
}

INSTANTIATE_TEST_SUITE_P(Songs, CoreAudioFollow, testing::ValuesIn(FollowCases()),
                         [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

} // namespace
