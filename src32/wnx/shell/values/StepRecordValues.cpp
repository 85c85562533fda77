/*
 * Derives note lengths from a resolution, picks step and duration from them, and walks a rhythm
 * pattern while moving the time along. The caller owns all state: pattern, position and time are
 * changed in place. ComputeStepNoteValues must fill the table before EffectiveStep reads it, and
 * the result of EffectiveStep is what EffectiveDuration takes as its step.
 */
#include "src32/wnx/shell/values/StepRecordValues.h"

namespace {

const long kMaxTime = 0x7FFFFFFF;

// Everything but '.' counts as a step, so the pattern should be normalised first; position must
// lie inside it.
bool isStep(const std::string& pattern, int position)
{
    return pattern[static_cast<size_t>(position)] != '.';
}

} // namespace

void ComputeStepNoteValues(int ppq, long values[StepValueCount])
{
    const long q = ppq;
    // The triplets multiply before dividing to lose less: at 120 PPQ, 2 * q / 3 gives 80.
    const long table[StepValueCount] = {4 * q, 2 * q, q, 2 * q / 3, q / 2, q / 3, q / 4, q / 6, q / 8, q / 12};
    for (int i = 0; i < StepValueCount; ++i)
        values[i] = table[i];
}

long EffectiveStep(const long values[StepValueCount], int stepIndex, bool dotted, long otherStep)
{
    if (stepIndex < 0 || stepIndex >= StepValueCount)
        return otherStep;
    // Integer division rounds a dotted value down: 15 becomes 22.
    return dotted ? values[stepIndex] * 3 / 2 : values[stepIndex];
}

long EffectiveDuration(const long values[StepValueCount], int durationIndex, bool dotted, long otherDuration,
                       long step)
{
    if (durationIndex == DurationFollowsStep)
        return step;
    if (durationIndex < 0 || durationIndex >= StepValueCount)
        return otherDuration;
    return dotted ? values[durationIndex] * 3 / 2 : values[durationIndex];
}

char StepPatternDigit(int position)
{
    return "1234567890"[position % 10];
}

bool NormaliseStepPattern(std::string& pattern)
{
    const std::string before = pattern;
    bool anyStep = false;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        char& c = pattern[i];
        const char digit = StepPatternDigit(static_cast<int>(i));
        if (c == ' ' || c == 'R' || c == 'r')
            c = '.';
        else if (c != '.')
            c = digit;
        anyStep |= c != '.';
    }
    // An empty pattern becomes "1", and ".." becomes "..3".
    if (!anyStep)
        pattern += StepPatternDigit(static_cast<int>(pattern.size()));
    return pattern != before;
}

long StepTimeForward(long time, long step)
{
    // Comparing with the room left avoids overflowing a 32-bit long; a step that does not fit
    // leaves the time unchanged.
    return step > kMaxTime - time ? time : time + step;
}

long StepTimeBack(long time, long step)
{
    return time >= step ? time - step : time;
}

void AdvanceStep(const std::string& pattern, int* position, long* time, long step)
{
    const int length = static_cast<int>(pattern.size());
    // A pattern of rests only would never stop: one lap at most.
    for (int moves = 0; moves <= length; ++moves)
    {
        // From position 0 of "1..4" with a step of 30, the position ends at 3 and the time has
        // moved 90. An empty pattern moves the time once and leaves the position.
        if (length > 0)
            *position = (*position + 1) % length;
        *time = StepTimeForward(*time, step);
        if (length == 0 || isStep(pattern, *position))
            break;
    }
}

void StepBack(const std::string& pattern, int* position, long* time, long step)
{
    const int length = static_cast<int>(pattern.size());
    for (int moves = 0; moves <= length; ++moves)
    {
        if (length > 0)
            *position = *position > 0 ? *position - 1 : length - 1;
        *time = StepTimeBack(*time, step);
        if (length == 0 || isStep(pattern, *position))
            break;
    }
}

bool StepPatternRightClick(std::string& pattern, int caret, bool doubleClick)
{
    if (caret < 0)
        return false;
    if (static_cast<size_t>(caret) >= pattern.size())
    {
        if (pattern.size() >= StepPatternMax)
            return false;
        pattern += StepPatternDigit(static_cast<int>(pattern.size()));
        return true;
    }
    char& c = pattern[static_cast<size_t>(caret)];
    c = c == '.' ? StepPatternDigit(caret) : '.';
    // The character under the caret survives the cut: "12345" at caret 2 becomes "12.".
    if (doubleClick)
        pattern.resize(static_cast<size_t>(caret) + 1);
    return true;
}
