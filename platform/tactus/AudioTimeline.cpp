#include "platform/tactus/AudioTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tactus {

void AudioTimeline::Start(double tick, unsigned long origin, double ticksPerUs, bool loopOn, double loopStart,
                          double loopEnd)
{
    segments_.clear();
    origin_ = origin;
    runTick_ = tick;
    firstPassCount_ = origin;
    firstPassUs_ = 0;
    loopStartFrom_ = LoopStartFrom::Guess;
    SetLoop(loopOn, loopStart, loopEnd);
    if (ticksPerUs > 0)
        segments_.push_back({0, tick, ticksPerUs, 0});
}

void AudioTimeline::Clear()
{
    segments_.clear();
}

void AudioTimeline::SetLoop(bool on, double start, double end)
{
    if (on != loopOn_ || start != loopStart_ || end != loopEnd_)
        loopStartFrom_ = LoopStartFrom::Guess;
    loopOn_ = on && end > start;
    loopStart_ = start;
    loopEnd_ = end;
}

void AudioTimeline::ChangePace(double tick, double ticksPerUs)
{
    if (segments_.empty() || ticksPerUs <= 0)
        return;
    const Segment last = segments_.back();
    // The clock never goes back within a pass: a change it reports late
    // begins where it stands.
    tick = std::max(tick, last.tick);
    if (tick == last.tick) {
        segments_.back().ticksPerUs = ticksPerUs;
        return;
    }
    segments_.push_back({last.us + (tick - last.tick) / last.ticksPerUs, tick, ticksPerUs, last.pass});
}

void AudioTimeline::Wrap(double from, double to)
{
    if (segments_.empty())
        return;
    const Segment last = segments_.back();
    const double us = last.us + (std::max(from, last.tick) - last.tick) / last.ticksPerUs;
    segments_.push_back({us, to, last.ticksPerUs, last.pass + 1});
    // Reports belong to the current pass or the one before it; the first two
    // passes tell where the loop starts. The passes between are let go.
    const int pass = last.pass + 1;
    segments_.erase(std::remove_if(segments_.begin(), segments_.end(),
                                   [pass](const Segment& s) { return s.pass >= 2 && s.pass <= pass - 2; }),
                    segments_.end());
}

int AudioTimeline::Pass() const
{
    return segments_.empty() ? 0 : segments_.back().pass;
}

const AudioTimeline::Segment* AudioTimeline::SegmentAt(int pass, double tick) const
{
    const Segment* found = nullptr;
    for (const Segment& s : segments_) {
        if (s.pass != pass)
            continue;
        if (!found || s.tick <= tick)
            found = &s;
    }
    return found;
}

double AudioTimeline::AudioAt(int pass, double tick) const
{
    if (const Segment* s = SegmentAt(pass, tick))
        return s->us + (tick - s->tick) / s->ticksPerUs;
    if (segments_.empty())
        return 0;
    // A pass the clock has not begun plays at the pace the current one ends
    // with.
    return PassStart(pass) + (tick - loopStart_) / segments_.back().ticksPerUs;
}

double AudioTimeline::AudioAt(double tick) const
{
    return AudioAt(Pass(), tick);
}

double AudioTimeline::PassStart(int pass) const
{
    if (segments_.empty())
        return 0;
    for (const Segment& s : segments_)
        if (s.pass >= pass)
            return s.us;
    // Not begun yet: it begins where the current pass reaches the loop end.
    return AudioAt(Pass(), loopEnd_);
}

double AudioTimeline::LoopStartFromOrigin() const
{
    if (segments_.empty())
        return 0;
    // A run from before the loop passes its start in the first pass.
    if (runTick_ <= loopStart_)
        return AudioAt(0, loopStart_);
    if (loopStartFrom_ != LoopStartFrom::Guess)
        return loopStartFromOrigin_;
    // A run from inside the loop plays the stretch from the loop start to
    // its tick first in the second pass; until a report places it, that
    // stretch is taken at the pace the run began with.
    return -(runTick_ - loopStart_) / segments_.front().ticksPerUs;
}

bool AudioTimeline::KnowsLoopStart() const
{
    return !loopOn_ || runTick_ <= loopStart_ || loopStartFrom_ != LoopStartFrom::Guess;
}

void AudioTimeline::PlaceLoopStart(unsigned long count, int pass, double us)
{
    if (KnowsLoopStart() || pass <= 0)
        return;
    // Both the count and the origin lie inside the loop.
    loopStartFromOrigin_ = static_cast<double>(static_cast<int32_t>(count - origin_)) - (us - PassStart(pass));
    loopStartFrom_ = LoopStartFrom::Report;
}

void AudioTimeline::PlayedTo(double tick)
{
    if (segments_.empty() || !loopOn_ || runTick_ <= loopStart_ || loopStartFrom_ == LoopStartFrom::Play)
        return;
    const int pass = Pass();
    if (pass < 1 || tick < runTick_)
        return;
    // The clock has played the loop start's stretch to the run's tick at the
    // song's own tempos: the audio took as long.
    loopStartFromOrigin_ = -(AudioAt(pass, runTick_) - PassStart(pass));
    loopStartFrom_ = LoopStartFrom::Play;
}

double AudioTimeline::Unfold(unsigned long count, int pass) const
{
    if (pass <= 0 || !loopOn_)
        return firstPassUs_ + static_cast<double>(static_cast<int32_t>(count - firstPassCount_));
    // Read from the audio's count at the loop start (whole microseconds
    // from the origin, folded as the counts are, and the fraction left).
    const double fromOrigin = LoopStartFromOrigin();
    const double whole = std::floor(fromOrigin);
    const uint32_t loopStartCount =
        static_cast<uint32_t>(origin_) + static_cast<uint32_t>(static_cast<int64_t>(whole));
    const int32_t inPass = static_cast<int32_t>(static_cast<uint32_t>(count) - loopStartCount);
    return PassStart(pass) + static_cast<double>(inPass) - (fromOrigin - whole);
}

void AudioTimeline::Took(unsigned long count, int pass, double us)
{
    if (pass > 0 && loopOn_)
        return;
    firstPassCount_ = count;
    firstPassUs_ = us;
}

AudioTimeline::Place AudioTimeline::PlaceOf(double us) const
{
    if (segments_.empty())
        return {0, runTick_};
    const Segment* s = &segments_.front();
    for (const Segment& next : segments_) {
        if (next.us > us)
            break;
        s = &next;
    }
    const double tick = s->tick + (us - s->us) * s->ticksPerUs;
    if (loopOn_ && s->pass == Pass() && s->tick < loopEnd_ && tick >= loopEnd_) {
        const double endUs = s->us + (loopEnd_ - s->tick) / s->ticksPerUs;
        return {s->pass + 1, loopStart_ + (us - endUs) * s->ticksPerUs};
    }
    return {s->pass, tick};
}

} // namespace tactus
