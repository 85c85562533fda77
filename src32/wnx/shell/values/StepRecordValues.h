// The arithmetic of step recording, without windows: the note values of a
// song's resolution, the effective step and duration, the rhythm pattern
// (normalising what the user typed, moving through it, the right-click
// edits) and moving the step time.
#pragma once

#include <string>

// Step size and duration indexes: 0 whole, 1 half, 2 quarter, 3 triplet
// quarter, 4 eighth, 5 triplet eighth, 6 sixteenth, 7 triplet sixteenth,
// 8 thirty-second, 9 triplet thirty-second, 10 other; the duration also has
// 11, "follow the step size".
enum
{
    StepValueCount = 10,
    StepOther = 10,
    DurationFollowsStep = 11,
    // The longest pattern the dialog's edit holds.
    StepPatternMax = 63
};

// From the ticks per quarter note q: 4q, 2q, q, 2q/3, q/2, q/3, q/4, q/6,
// q/8, q/12 (integer division).
void ComputeStepNoteValues(int ppq, long values[StepValueCount]);
// The other value when the index is "other", else the note value, times
// 3/2 when dotted.
long EffectiveStep(const long values[StepValueCount], int stepIndex, bool dotted, long otherStep);
// As the step, and the effective step itself for DurationFollowsStep.
long EffectiveDuration(const long values[StepValueCount], int durationIndex, bool dotted, long otherDuration,
                       long step);

// Positions are numbered by the digits 1 to 9 and 0, repeating.
char StepPatternDigit(int position);
// A character equal to its position's digit is a step, '.' a rest; blanks,
// 'R' and 'r' become rests, anything else its position's digit. A pattern
// without a step gets the next position's digit appended. True when the
// text changed.
bool NormaliseStepPattern(std::string& pattern);

// The step time moved by step, clamped so it never passes 0x7FFFFFFF;
// back, never below 0 (a step larger than the time leaves it).
long StepTimeForward(long time, long step);
long StepTimeBack(long time, long step);

// After a step with auto advance: the position moves on (wrapping) and the
// time by one step for each position, past the rests.
void AdvanceStep(const std::string& pattern, int* position, long* time, long step);
// Delete with auto advance: the same backwards.
void StepBack(const std::string& pattern, int* position, long* time, long step);

// A right click at caret: at the end of the text a step position is
// appended (refused, false, when the text is at its limit); elsewhere the
// position under the caret toggles between a rest and a step. A double
// click toggles the position and cuts the pattern after it.
bool StepPatternRightClick(std::string& pattern, int caret, bool doubleClick);
