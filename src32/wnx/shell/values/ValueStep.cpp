// The stepping keys of each value kind: '+' '-' one unit, ']' '[' a large
// step, and for hundredths also '}' '{' and ')' '('.
#include <cstdint>
#include <cstring>
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// The change a key asks for: +1 / -1 small, +2 / -2 large, +3 / -3 the
// hundredths' extra keys ('}' '{' one hundredth, ')' '(' ten).
int directionOf(int key)
{
    switch (key)
    {
    case '+': return 1;
    case '-': return -1;
    case ']': return 2;
    case '[': return -2;
    case '}': return 3;
    case '{': return -3;
    case ')': return 4;
    case '(': return -4;
    default: return 0;
    }
}

// Up n: at most max. Down n: at least min.
long long up(long long v, long long n, long long max)
{
    // Comparing with max - n also pulls a value already above max down to it.
    return v > max - n ? max : v + n;
}

long long down(long long v, long long n, long long min)
{
    return v <= min + n ? min : v - n;
}

// Any direction other than 1 or -1 takes the large step; its sign alone chooses between up and
// down.
long long bounded(long long v, int direction, long long small, long long large, long long min, long long max)
{
    const long long n = direction == 1 || direction == -1 ? small : large;
    return direction > 0 ? up(v, n, max) : down(v, n, min);
}

long long stepMbt(long long v, int direction, long min, long max)
{
    if (direction == 1 || direction == -1)
    {
        // For this kind min and max are step sizes, not bounds: min is the small step, with 0
        // meaning one tick. Going down, a step larger than the time leaves it unchanged.
        const long long step = min ? min : 1;
        return direction > 0 ? v + step : (v >= step ? v - step : v);
    }
    // A max other than 0 is the large step in ticks; with 0 the step goes to the neighbouring beat
    // of the meter map.
    if (max != 0)
        return direction > 0 ? v + max : (v >= max ? v - max : v);
    const CMeterMap& meter = ValueSongMeterMap();
    return direction > 0 ? meter.TickNextBeat(static_cast<long>(v)) : meter.TickPrevBeat(static_cast<long>(v));
}

long long stepSmpte(long long v, int direction)
{
    const CTempoMap& tempo = ValueSongTempoMap();
    // Stepping is done in whole frames, so the new time is the tick of a frame even if the old one
    // lay between two.
    const long frame = tempo.Tick2Frame(static_cast<long>(v));
    if (direction == 1)
        return tempo.Frame2Tick(frame + 1, CTempoMap::RoundNearest);
    // The frame offset is the floor: at or below it the time stays.
    if (direction == -1)
        return frame > tempo.GetFrameOffset() ? tempo.Frame2Tick(frame - 1, CTempoMap::RoundNearest) : v;
    int h, m, s, f;
    tempo.Frame2Hmsf(frame, &h, &m, &s, &f);
    if (direction > 0)
    {
        // Seconds carry into minutes and hours: 0:59:59 becomes 1:00:00.
        if (++s == 60)
        {
            s = 0;
            if (++m == 60)
            {
                m = 0;
                ++h;
            }
        }
    }
    else
    {
        // Without this stop the borrow below would make the hour negative.
        if (h == 0 && m == 0 && s == 0)
            return v;
        if (--s < 0)
        {
            s = 59;
            if (--m < 0)
            {
                m = 59;
                --h;
            }
        }
    }
    // The frame is passed as 0, so a large step lands on a full second: from 5 seconds and 12
    // frames, up gives 6 and down gives 4.
    return tempo.Frame2Tick(tempo.Hmsf2Frame(h, m, s, 0, TRUE), CTempoMap::RoundNearest);
}

long long stepPitch(long long v, int direction)
{
    // Only the note byte is kept. An octave is taken only if it fits whole in 0 to 127, hence the
    // limits 115 and 12.
    long long note = v & 0xFF;
    if (direction == 1 && note < 127)
        ++note;
    else if (direction == -1 && note > 0)
        --note;
    else if (direction == 2 && note <= 115)
        note += 12;
    else if (direction == -2 && note >= 12)
        note -= 12;
    return note; // the spelling becomes "as the key spells it"
}

long long stepSemitones(long long v, int direction, long min, long max)
{
    if (direction == 1 || direction == -1)
        return bounded(v, direction, 1, 1, min, max);
    // An octave that would leave the range is dropped, not clamped: with a max of 12, a value of 5
    // stays at 5.
    const long long next = v + (direction > 0 ? 12 : -12);
    return next >= min && next <= max ? next : v;
}

long long stepTickOffset(long long v, int direction)
{
    // Small steps keep the offset within -0xFFFFFF to 0xFFFFFF.
    if (direction == 1)
        return v < 0xFFFFFF ? v + 1 : v;
    if (direction == -1)
        return v >= -0xFFFFFE ? v - 1 : v;
    const CMeterMap& meter = ValueSongMeterMap();
    // Up moves ten ticks while the result is still before the second beat of measure 1, and from
    // there to the next beat.
    if (direction > 0)
        return v + 10 < meter.Mbt2Tick(1, 2, 0) ? v + 10 : meter.TickNextBeat(static_cast<long>(v));
    // Down moves ten ticks for anything before the third beat of measure 1, negative offsets
    // included, and otherwise to the previous beat.
    return v < meter.Mbt2Tick(1, 3, 0) ? v - 10 : meter.TickPrevBeat(static_cast<long>(v));
}

long long stepLong(long long v, int direction)
{
    // A step of ten that would come too near the 32-bit limits is skipped, not clamped; 0x7FFFFFF5
    // is ten below the maximum.
    switch (direction)
    {
    case 1: return v != INT32_MAX ? v + 1 : v;
    case -1: return v != INT32_MIN ? v - 1 : v;
    case 2: return v < 0x7FFFFFF5 ? v + 10 : v;
    default: return v >= -0x7FFFFFF5 ? v - 10 : v;
    }
}

} // namespace

// Translates the key to a direction, reads the value at its stored width, lets the kind's rule
// compute the new one in 64 bits and writes it back at the same width. The result tells whether
// the key was a stepping key, not whether the value changed.
bool StepValueByKey(int key, int kind, long min, long max, void* value)
{
    kind = RedirectValueKind(kind);
    if (kind == Text || kind == MultiLineText)
        return false;
    int direction = directionOf(key);
    if (direction == 0)
        return false;
    // The hundredths' extra keys are accepted without change by the others.
    if ((direction == 3 || direction == -3 || direction == 4 || direction == -4) && kind != Hundredths)
        return true;

    const bool is16 = IsValueKind16(kind);
    long long v = is16 ? *static_cast<uint16_t*>(value) : *static_cast<int32_t*>(value);
    // Bounds of 16-bit kinds are read as unsigned, like the values, so a max of -1 allows 65535.
    const long long min16 = static_cast<uint16_t>(min), max16 = static_cast<uint16_t>(max);
    switch (kind)
    {
    case Integer:
    case Sixtyfourths: v = bounded(v, direction, 1, 10, min, max); break;
    case LongInteger: v = stepLong(v, direction); break;
    case MbtTime: v = stepMbt(v, direction, min, max); break;
    case SmpteTime: v = stepSmpte(v, direction); break;
    case Pitch: v = stepPitch(v, direction); break;
    case Semitones: v = stepSemitones(v, direction, min, max); break;
    case CoarseInteger: v = bounded(v, direction, 1, 100, min, max); break;
    case Hex16: v = bounded(v, direction, 1, 16, min16, max16); break;
    case Unsigned16: v = bounded(v, direction, 1, 10, min16, max16); break;
    case Hundredths: {
        // Indexed by the size of the direction, in hundredths: '+' adds 1.00, ']' 10.00, '}' 0.01
        // and ')' 0.10, so 150 with '+' becomes 250.
        static const long long steps[5] = {0, 100, 1000, 1, 10};
        const int magnitude = direction > 0 ? direction : -direction;
        v = direction > 0 ? up(v, steps[magnitude], max) : down(v, steps[magnitude], min);
        break;
    }
    case Duration16:
        // The small step keeps to min and max. The large one is a quarter of the PPQ, 30 ticks at
        // 120, and is held only to the 16-bit range.
        if (direction == 1 || direction == -1)
            v = bounded(v, direction, 1, 1, min16, max16);
        else
            v = direction > 0 ? up(v, ValueSongPPQ() / 4, 65535) : down(v, ValueSongPPQ() / 4, 0);
        break;
    case TickOffset: v = stepTickOffset(v, direction); break;
    // A large step of 128 changes the MSB and keeps the LSB: 130, shown as 1:2, becomes 258, shown
    // as 2:2.
    case Bank: v = bounded(v, direction, 1, 128, min, max); break;
    default: return true; // a stepping key without change
    }
    // A 32-bit write to a 16-bit value would overwrite whatever follows it.
    if (is16)
        *static_cast<uint16_t*>(value) = static_cast<uint16_t>(v);
    else
        *static_cast<int32_t*>(value) = static_cast<int32_t>(v);
    return true;
}
