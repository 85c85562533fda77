// The texts and counts of a running print job: the status line of the
// "PRINTING" dialog, formatted bounded (a song title and printer names may
// be of any length), and how many copies of a page go to the driver at once.
#pragma once

#include <cstddef>

const size_t kPrintStatusSize = 220;

// printf into buffer of size characters, cut to fit, always terminated.
void FormatPrintStatus(char* buffer, size_t size, const char* format, ...);

// The next batch of remaining uncollated copies for a driver that makes up
// to deviceMax copies of a page itself: one unless the driver makes more
// than two; never leaves a single copy over, so that no batch but the last
// has to be of one.
int NextCopyBatch(int remaining, int deviceMax);
