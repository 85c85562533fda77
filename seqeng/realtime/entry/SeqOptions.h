// The engine's integer settings: section "Options" of "VLWSEQ.INI", the
// settings file beside the engine library. Every part of the engine reads
// and writes its options through these two functions.
#pragma once

#include "seqeng/SeqApi.h"

extern "C" {
// The integer value of key, with the profile reading rules: a missing key or
// a text that does not begin with a number gives defaultValue; a leading
// number is taken as far as it goes ("12abc" gives 12, "-5" gives -5).
SEQENG_API int ReadSeqOption(const char* key, int defaultValue);
// Stores value as decimal text ("%d") under key.
SEQENG_API void WriteSeqOption(const char* key, int value);
}

// The full path of "VLWSEQ.INI" beside the engine library; "" when the path
// cannot be made. Valid for the life of the process.
SEQENG_API const char* SeqGetOptionsPath();
