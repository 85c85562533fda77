// The tempo map's conversions between ticks, SMPTE frames and samples.
//
// A clock count is microseconds times the PPQ, so a tick distance times
// microseconds per quarter adds to it without a division. Frames are
// count * F100 / (PPQ * 100,000,000), samples count * rate / (PPQ * 1,000,000).
#include "seqeng/model/maps/TempoMap.h"

#include <cstdio>

#include "seqeng/model/maps/MapText.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoConvert.h"
#include "seqeng/model/maps/TimeArith.h"

using TimeArith::MulRoundedDiv;
using TimeArith::RoundedDiv;
using TimeArith::SaturateToLong;

namespace
{
// Converts song positions by way of the tempo map's clock count. Going out, clockAt finds the
// tempo at a tick and extends its count to that tick, and Tick2Frame or Tick2Sample scales the
// result. Coming back, Frame2Tick and Sample2Tick turn the position into a count, find the tempo
// there and divide the remainder by its microseconds per quarter. Frames carry m_lFrameOffset,
// samples do not. Tempo entries are read under m_lock, while Frame2Hmsf and Hmsf2Frame only do
// label arithmetic and take no lock.
const int64_t MicrosPerSecond = 1000000;
// Microseconds per second times 100, as frame rates are kept in hundredths.
const int64_t MicrosPerSecond100 = 100000000;
// Frames further from the offset than this would overflow the 64-bit
// intermediates of Frame2Tick; it is more than 40 days at 30 frames per
// second, beyond any song's last tick.
const int64_t MaxFrameDistance = 150000000;

// Drop-frame labels: labels 00 and 01 of every minute not a multiple of ten
// are skipped, so ten minutes hold 17,982 frames under 18,000 labels.
long dropCountToLabel(long n)
{
    long b = n % 17982;
    // The first counts of minutes 9 down to 1 in a ten-minute block: minute 0 has 1,800 frames,
    // the others 1,798. Count 1800 meets the last entry (k = 8), gains 2 and becomes label 1802,
    // read as 00:01:00:02.
    static const long starts[] = {16184, 14386, 12588, 10790, 8992, 7194, 5396, 3598, 1800};
    for (int k = 0; k < 9; ++k)
    {
        if (b >= starts[k])
        {
            b += 2 * (9 - k);
            break;
        }
    }
    return b + (n / 17982) * 18000;
}

long dropLabelToCount(long n)
{
    long b = n % 18000;
    // The first labels in use in minutes 9 down to 1, so label 1802 goes back to count 1800. The
    // skipped labels 1800 and 1801 pass unchanged and so share the counts of 1802 and 1803.
    static const long starts[] = {16202, 14402, 12602, 10802, 9002, 7202, 5402, 3602, 1802};
    for (int k = 0; k < 9; ++k)
    {
        if (b >= starts[k])
        {
            b -= 2 * (9 - k);
            break;
        }
    }
    return b + (n / 18000) * 17982;
}
}

int CTempoMap::GetFPS100() const
{
    switch (m_eSmpteFormat)
    {
    case Smpte24: return 2400;
    case Smpte25: return 2500;
    case Smpte30Drop: return 2997;
    default: return 3000;
    }
}

int CTempoMap::GetMTCFormatBitmask() const
{
    // The rate code sits in bits 5 and 6, as in the hours byte of MIDI time code, clear of an hour
    // from 0 to 23.
    switch (m_eSmpteFormat)
    {
    case Smpte24: return 0x00;
    case Smpte25: return 0x20;
    case Smpte30Drop: return 0x40;
    default: return 0x60;
    }
}

// The caller must hold m_lock for as long as it uses the index. With PPQ 120 and 500,000
// microseconds per quarter from tick 0 at count 0, tick 240 gives 120,000,000, which is one
// second.
int64_t CTempoMap::clockAt(long tick, int* index) const
{
    int i = indexForTimeLocked(tick);
    if (index)
        *index = i;
    const CTempo& t = m_pTempos[i];
    const int64_t micros = MicrosecondsPerQuarter(static_cast<unsigned long>(t.GetBPM()));
    return t.GetCount() + micros * (static_cast<int64_t>(tick) - t.GetTime());
}

long CTempoMap::Tick2Frame(long tick) const
{
    CMapLockHold hold(m_lock);
    const int64_t clock = clockAt(tick, nullptr);
    // That one-second count at 3000 hundredths gives 120,000,000 * 3000 / 12,000,000,000 = 30
    // frames, to which the offset is added.
    const int64_t frames = MulRoundedDiv(clock, GetFPS100(), ppq() * MicrosPerSecond100);
    return SaturateToLong(m_lFrameOffset + frames);
}

long CTempoMap::Frame2Tick(long frame, RoundMode mode) const
{
    CMapLockHold hold(m_lock);
    const int64_t f100 = GetFPS100();
    const int64_t scale = ppq() * MicrosPerSecond100;
    int64_t distance = static_cast<int64_t>(frame) - m_lFrameOffset;
    // At PPQ 480 the largest product is 150,000,000 * 480 * 100,000,000 = 7.2e18, still under the
    // 64-bit limit of about 9.22e18.
    if (distance > MaxFrameDistance)
        distance = MaxFrameDistance;
    else if (distance < -MaxFrameDistance)
        distance = -MaxFrameDistance;

    const int i = indexForCountLocked(RoundedDiv(distance * scale, f100));
    const CTempo& t = m_pTempos[i];
    // Both sides stay multiplied by f100, so the only rounding of the tick is the final division;
    // the rounded count above serves just to pick the tempo. For 30 frames in the example, n / d
    // is 360,000,000,000 / 1,500,000,000 = 240 ticks.
    const int64_t n = scale * distance - f100 * t.GetCount();
    const int64_t d = f100 * MicrosecondsPerQuarter(static_cast<unsigned long>(t.GetBPM()));
    int64_t ticks;
    switch (mode)
    {
    // A quotient of 2.25 ticks becomes 2, 3 and 2 in the order of these cases.
    case RoundNearest: ticks = RoundedDiv(n, d); break;
    case RoundUp: ticks = (n + d - 1) / d; break;
    default: ticks = n / d; break;
    }
    return SaturateToLong(t.GetTime() + ticks);
}

long CTempoMap::Tick2Sample(long tick, long rate) const
{
    CMapLockHold hold(m_lock);
    const int64_t clock = clockAt(tick, nullptr);
    return SaturateToLong(MulRoundedDiv(clock, rate, ppq() * MicrosPerSecond));
}

int CTempoMap::IndexForSample(long sample, long rate) const
{
    // The rate is the divisor below, so it is checked before the division.
    if (rate <= 0)
        return 0;
    CMapLockHold hold(m_lock);
    return indexForCountLocked(RoundedDiv(static_cast<int64_t>(sample) * MicrosPerSecond * ppq(), rate));
}

int CTempoMap::IndexForFrame(long frame) const
{
    CMapLockHold hold(m_lock);
    const int64_t distance = static_cast<int64_t>(frame) - m_lFrameOffset;
    return indexForCountLocked(RoundedDiv(distance * ppq() * MicrosPerSecond100, GetFPS100()));
}

long CTempoMap::Sample2Tick(long sample, long rate) const
{
    // A rate of 0 has no sample clock; a negative one none that makes sense.
    if (rate <= 0)
        return 0;
    CMapLockHold hold(m_lock);
    const int64_t scaled = static_cast<int64_t>(sample) * MicrosPerSecond * ppq();
    const int i = indexForCountLocked(RoundedDiv(scaled, rate));
    const CTempo& t = m_pTempos[i];
    const int64_t micros = MicrosecondsPerQuarter(static_cast<unsigned long>(t.GetBPM()));
    // As in Frame2Tick, the count is scaled up by the rate instead of dividing the sample, so
    // rounding happens once.
    const int64_t ticks = RoundedDiv(scaled - static_cast<int64_t>(rate) * t.GetCount(), rate * micros);
    return SaturateToLong(t.GetTime() + ticks);
}

void CTempoMap::Frame2Hmsf(long frame, int* h, int* m, int* s, int* f) const
{
    long n = frame;
    long fps;
    if (m_eSmpteFormat == Smpte30Drop)
    {
        // Once the skipped labels are counted in, drop-frame time splits like plain 30 frames per
        // second.
        n = dropCountToLabel(n);
        fps = 30;
    }
    else
    {
        fps = GetFPS100() / 100;
    }
    const int frames = static_cast<int>(n % fps);
    n /= fps;
    const int seconds = static_cast<int>(n % 60);
    n /= 60;
    const int minutes = static_cast<int>(n % 60);
    n /= 60;
    if (h)
        *h = static_cast<int>(n % 24);
    if (m)
        *m = minutes;
    if (s)
        *s = seconds;
    if (f)
        *f = frames;
}

long CTempoMap::Hmsf2Frame(int h, int m, int s, int f, BOOL clamp) const
{
    const bool drop = m_eSmpteFormat == Smpte30Drop;
    const int64_t fps = drop ? 30 : GetFPS100() / 100;
    // Fields past their range carry over: 45 frames at 30 per second count as one second and 15
    // frames.
    int64_t n = f + fps * (static_cast<int64_t>(h) * 3600 + static_cast<int64_t>(m) * 60 + s);
    long frame = SaturateToLong(n);
    if (drop)
        frame = dropLabelToCount(frame);
    if (clamp && frame < m_lFrameOffset)
        frame = m_lFrameOffset;
    return frame;
}

char* CTempoMap::Tick2HmsfStr(long tick, char* text) const
{
    if (!text)
        return text;
    int h, m, s, f;
    Frame2Hmsf(Tick2Frame(tick), &h, &m, &s, &f);
    snprintf(text, HmsfTextSize, "%02u:%02u:%02u:%02u", static_cast<unsigned>(h), static_cast<unsigned>(m),
             static_cast<unsigned>(s), static_cast<unsigned>(f));
    return text;
}

void CTempoMap::HmsfStr2Hmsf(const char* text, int* h, int* m, int* s, int* f)
{
    long fields[4] = {0, 0, 0, 0};
    ParseMapTextFields(text, fields, 4);
    if (fields[0] > 23)
        fields[0] = 23;
    if (h)
        *h = static_cast<int>(fields[0]);
    if (m)
        *m = static_cast<int>(fields[1]);
    if (s)
        *s = static_cast<int>(fields[2]);
    if (f)
        *f = static_cast<int>(fields[3]);
}

void CTempoMap::HmsfStr2Mbt(const char* text, int* measure, int* beat, int* tick) const
{
    int h, m, s, f;
    HmsfStr2Hmsf(text, &h, &m, &s, &f);
    // Clamping keeps a text earlier than the song's start offset from giving a negative frame
    // distance.
    const long ticks = Frame2Tick(Hmsf2Frame(h, m, s, f, 1), RoundNearest);
    CMeterMap* meter = m_pSeq ? m_pSeq->GetMeterMap() : nullptr;
    if (meter)
    {
        meter->Tick2Mbt(ticks, measure, beat, tick);
        return;
    }
    // Without a meter map: 4/4 at the song's PPQ.
    const long perBeat = ppq();
    // Measure and beat count from 1, the tick from 0: at PPQ 120, tick 1000 is measure 3, beat 1,
    // tick 40.
    if (measure)
        *measure = static_cast<int>(ticks / (4 * perBeat) + 1);
    if (beat)
        *beat = static_cast<int>((ticks % (4 * perBeat)) / perBeat + 1);
    if (tick)
        *tick = static_cast<int>(ticks % perBeat);
}
