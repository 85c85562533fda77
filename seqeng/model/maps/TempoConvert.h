// Conversions between tempo in hundredths of beats per minute and
// microseconds per quarter note. Each is its own inverse.
#pragma once

#include "seqeng/SeqApi.h"

// (6,000,000,000 + x / 2) / x in unsigned 64-bit arithmetic: 6e9 / x rounded
// to nearest, halves up. x must be at least 2; 0 and 1 give 0.
SEQENG_API unsigned long MicrosecondsPerQuarter(unsigned long x);

// The same value in 32-bit arithmetic, as the Standard MIDI File tempo meta
// event needs it. x must be at least 2; 0 and 1 give 0.
SEQENG_API unsigned long SmfTempoConvert(unsigned long x);
