// CMMStream: one wave device in one direction during a run: its buffer set
// from the wave core and, for outputs, the mixer and the ring of mix blocks.
#pragma once

#include "audio/mmdriver/core/WaveCore.h"

class CAudMixer;

// One rendered mix block of the ring.
struct MixBlock
{
  long start;   // song position of its first sample
  long length;  // samples
  long slip;    // samples added or dropped to follow the master
};

struct CMMStream
{
  WaveBufferSet* set = nullptr;
  CAudMixer* mixer = nullptr;     // outputs only
  long position = 0;              // render (outputs) or record (inputs) position
  long inputAccumulated = 0;
  int refillIndex = 0;
  int mixIndex = 0;
  long offsetInBlock = 0;
  int subBufferCounter = 0;
  int overruns = 0;
  long startOffset = 0;
  MixBlock* mixBlocks = nullptr;  // M entries (outputs)
  int mixdown = 0;
};
