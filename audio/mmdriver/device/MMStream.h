// CMMStream: one wave device in one direction during a run: its buffer set
// from the wave core and, for outputs, the mixer, the tracks it plays and
// the ring of mix blocks.
#pragma once

#include "audio/mmdriver/core/WaveCore.h"
#include "util/containers/TypedSet.h"

class CAudMixer;
class CRiffWaveFile;

// The run state of the wave device.
enum MMRunState
{
  RunIdle = 0,        // nothing prepared, no device open
  RunPrerolled = 1,   // buffers filled, outputs open and paused
  RunPlaying = 2,     // devices running, streaming thread busy
  RunStopped = 3,     // stopped, devices still open, stop position kept
  RunScrubbing = 4
};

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
  CSet<int> tracks;               // outputs: keys of the tracks routed here
  long position = 0;              // render (outputs) or record (inputs) position
  long inputAccumulated = 0;
  // The ring: PumpData renders the block at the refill index, the streaming
  // thread cuts the one at the mix index; each index has one writer.
  volatile int refillIndex = 0;
  volatile int mixIndex = 0;
  long offsetInBlock = 0;
  int subBufferCounter = 0;
  int overruns = 0;
  int wraps = 0;                  // loop wraps of the render position
  long startOffset = 0;
  MixBlock* mixBlocks = nullptr;  // M entries (outputs)
  int scrubLoops = 0;             // times the scrub sound is still to sound
  int mixdown = 0;                // this output's sub-buffers are captured
  CRiffWaveFile* mixdownFile[2] = {nullptr, nullptr};  // left (or mono), right
  char mixdownName[2][MAX_PATH] = {{0}, {0}};

  bool IsOpen() const { return set && set->device; }
  bool HasTracks() const { return tracks.GetCount() > 0; }
};
