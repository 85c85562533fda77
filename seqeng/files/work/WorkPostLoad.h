// The passes that run over a song once its records are read.
#pragma once

#include "seqeng/model/song/Seq.h"

struct LoadContext;

// Turns the loop counts of the older record 12 into linked copies of each
// looped track's first clip, one after another; where the song is too short
// for all of them (or the count asks for the song's end) only as many as
// reach its end are made. Where fewer are made than asked (the song's end,
// at most 9999 instances, none beyond the largest time) the context notes
// the truncation.
void ExpandTrackLoops(CSeq* song, LoadContext& context, CSeq::FileResult& result);
// Audio clips of files written before clip velocities were scaled: each
// clip's velocity takes in its track's volume and velocity offset on the
// current scale, and the track's volume becomes 127.
void ConvertWaveVelocities(CSeq* song);
