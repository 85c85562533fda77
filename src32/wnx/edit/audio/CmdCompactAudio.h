// File > Utilities > Compact Audio Data: the song's audio rewritten so that
// it takes as little disk space as possible (exactly the samples its clips
// use, in one new wave file). It cannot be undone: the undo history and the
// clipboard song are cleared first.
#pragma once

class CSeq;

// The frame's handler: asks first; nonzero when done or declined.
int CompactAudioData();

// Hands every clip of song to the compactor (started by the caller) track
// by track under a progress box, then writes the compacted file. Nonzero on
// success and on a cancel (*cancelled, when given, then becomes 1 and the
// compaction is dropped); a failure is shown.
int WriteCompactedAudio(CSeq* song, int* cancelled);
