// A device profile: per format index 0..7 (0-3 stereo at 11025, 22050, 44100
// and 48000 Hz, 4-7 mono at the same rates) the device's DMA block size,
// its position offset and whether it plays and records at once. In the INI
// file key i (0..3) holds rows i and i + 4 as one line of ten numbers.
#pragma once

#include "audio/mmdriver/MMDrvApi.h"

struct DeviceProfile
{
  enum UnitSize { SizeMs = 0, SizeSamples = 1, SizeBytes = 2 };
  enum UnitOffset { OffsetMs = 0, OffsetSamples = 1, OffsetBytes = 2, OffsetDmaBlocks = 3 };

  long dmaSize;
  int dmaUnit;
  long offset;
  int offsetUnit;
  int fullDuplex;
};

enum { DeviceProfileRows = 8, DeviceProfileKeys = 4 };

// Parses the line of key i into rows[i] and rows[i + 4]: up to ten numbers
// split at spaces, tabs and commas; from the first missing number on every
// value takes its default (8192 bytes, offset -1 DMA blocks; the mono row
// copies the stereo row; full-duplex flags 0). The count of numbers read.
VLWAUDMM_API int ParseProfileKey(const char* text, int i, DeviceProfile* rows);
// The line of key i, "%ld %d %ld %d %ld %d %ld %d %d %d", into buffer.
VLWAUDMM_API void FormatProfileKey(const DeviceProfile* rows, int i, char* buffer, int size);
