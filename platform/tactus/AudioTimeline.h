// Where the audio that leads a run lies in the song. The audio reports its
// position in clock counts: microseconds of the song at its own speed from
// the song's start, folded into the loop in loop play. The song's tick of
// such a position comes from the clock's own pace as it was while that
// audio played: the timeline keeps a segment for every stretch the clock
// played at one pace (a tempo change, a change of the tempo ratio or of the
// timebase begins one) and begins a new pass at every loop wrap. Positions
// are compared unfolded, in microseconds of audio since the run began, so
// that a report and the clock compare across a wrap whichever of the two
// wrapped first.
#pragma once

#include <vector>

namespace tactus {

class AudioTimeline {
public:
    struct Place {
        int pass;
        double tick;
    };

    // A run from tick, played at ticksPerUs, whose audio position there is
    // origin; the loop as the clock plays it.
    void Start(double tick, unsigned long origin, double ticksPerUs, bool loopOn, double loopStart, double loopEnd);
    // No run follows the audio.
    void Clear();
    bool IsOn() const { return !segments_.empty(); }
    void SetLoop(bool on, double start, double end);

    // The clock plays on at ticksPerUs from tick of the current pass.
    void ChangePace(double tick, double ticksPerUs);
    // The clock wraps from tick 'from' (the loop end) to tick 'to' (the loop
    // start): a new pass begins.
    void Wrap(double from, double to);
    int Pass() const;

    // The audio's unfolded microseconds where the current pass reaches tick.
    double AudioAt(double tick) const;
    // The place the audio reaches at unfolded microseconds; past the loop end
    // of the current pass, a place of the next one.
    Place PlaceOf(double us) const;
    // The unfolded microseconds of a reported position of the given pass.
    double Unfold(unsigned long count, int pass) const;
    // A report of the given pass was taken as the audio at unfolded us: the
    // first pass's later reports are read on from it.
    void Took(unsigned long count, int pass, double us);
    // Whether the audio's count at the loop start is known (a run from
    // before the loop passes it; one from inside it learns it later).
    bool KnowsLoopStart() const;
    // The audio of a later pass's report (count) is taken to be at us: the
    // count at the loop start follows, until the clock knows it.
    void PlaceLoopStart(unsigned long count, int pass, double us);
    // The clock has played the current pass up to tick with every pace
    // change before it noted.
    void PlayedTo(double tick);

private:
    struct Segment {
        double us;  // unfolded microseconds where the segment begins
        double tick;
        double ticksPerUs;
        int pass;
    };
    // The segment of the pass that holds tick (the pass's first one for a
    // tick before it).
    const Segment* SegmentAt(int pass, double tick) const;
    double AudioAt(int pass, double tick) const;
    // Where a pass begins, unfolded; a pass the clock has not begun begins
    // where the current one reaches the loop end.
    double PassStart(int pass) const;
    // The audio position of the loop start, less the run's origin, in
    // microseconds.
    double LoopStartFromOrigin() const;

    // How the audio's count at the loop start is known, for a run that
    // began inside the loop: taken from the pace the run began with (good
    // enough to tell a wrap from a step back), placed by a report, or
    // measured by the clock's own play of the next pass.
    enum class LoopStartFrom { Guess, Report, Play };

    std::vector<Segment> segments_;
    unsigned long origin_ = 0;
    double runTick_ = 0;
    // The last report of the first pass, and where it was taken.
    unsigned long firstPassCount_ = 0;
    double firstPassUs_ = 0;
    LoopStartFrom loopStartFrom_ = LoopStartFrom::Guess;
    double loopStartFromOrigin_ = 0;
    bool loopOn_ = false;
    double loopStart_ = 0;
    double loopEnd_ = 0;
};

} // namespace tactus
