// The sizes of a run's buffers, from the rate, the frame size, the output's
// DMA block, the page size and the settings. Two ways: the normal one fills
// the device with a few large sub-buffers; low-latency mixing keeps two
// short sub-buffers per output and cuts each mix block into many.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/mmdriver/MMDrvApi.h"

struct BufferSizingInput
{
  long rate;           // R, samples per second
  int frameBytes;      // F, 2 mono or 4 stereo
  long dmaSamples;     // D, the output's DMA block in samples (at least 1)
  long pageBytes;      // P, the system page size
  int lowLatency;
  long queueMs;        // queue time of low-latency mixing
  int waveOutBuffers;
  long scrubMs;
};

struct BufferSizes
{
  long subBufferSamples;   // S
  int headersPerOutput;    // K
  long blockBytes;         // bytes of one mix block of mono 16-bit audio (2B)
  int subBuffersPerBlock;  // N
  int mixBlocks;           // M
  long slipLimit;          // L, 10 % of the samples of a mix block
  long scrubSamples;
  long outputHeaderBytes;
  long inputBufferBytes;
};

// The largest buffer the devices are given at once.
const long kMaxDeviceBufferBytes = 64512;

// E_FAIL when the sizes cannot be made (no sub-buffer), else S_OK.
VLWAUDMM_API HRESULT ComputeBufferSizes(const BufferSizingInput& in, BufferSizes* out);
