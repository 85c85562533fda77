// The wave core: every call of the sound-card driver to the system's wave
// devices, every buffer handed to them and all state the completion
// callbacks update go through one IWaveCore. The records below are shared
// with a 16-bit core and keep its byte layout in the 32-bit build.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdint>

#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/mixing/AudVolPan.h"
#include "audio/mmdriver/MMDrvApi.h"

#pragma pack(push, 2)

// What the completion callbacks and the driver share to keep the audio in
// step with a master clock.
struct WaveSyncBlock
{
  long ringA[8];           // master clock counts of the last 8 played mix blocks
  long sumA;               // sum of ring A
  long ringB[8];           // corrections applied to blocks not yet played
  long sumB;               // sum of ring B
  int16_t ringBWrite;      // ring B write index (driver side)
  int16_t ringIndex;       // advanced per completed mix block (callback side)
  long masterPosition;     // master position in samples
  long error;              // master position minus audio position
  unsigned long lastClock; // master clock count at the last completion
  int16_t startRequest;    // set through the core advise, cleared by the driver
};

// Volume and pan of 256 channels, 4 effect sends and every channel's level
// and pan into each send; the real-time mixer reads the channel part.
struct WaveControllerTable
{
  enum { Channels = 256, Sends = 4 };
  AudVolPan channel[Channels];
  AudVolPan send[Sends];                  // volume is the send's level
  AudVolPan channelSend[Sends][Channels]; // volume is the level into the send
  int16_t linkSendPan;                    // a channel's pan also sets its send pans
};
static_assert(offsetof(WaveControllerTable, send) ==
                  WaveControllerTable::Channels * sizeof(AudVolPan),
              "the send masters continue the channel table");

// One direction's buffers of one device: a header followed by count
// WAVEHDRs; the tables and the data live in their own blocks.
struct WaveBufferSet
{
  void* timeAdvise;          // CAudTimeAdvise* (built-in core) or the 16-bit form
  void* timeMaster;          // CAudTimeMaster* or the 16-bit form
  DWORD self16;              // 0 in the built-in core
  HANDLE device;             // HWAVEOUT or HWAVEIN, 0 when closed
  volatile int16_t doneIndex;    // next header to complete
  volatile int16_t fillIndex;    // next header to write or take in
  volatile int16_t outstanding;  // headers with the device
  volatile int16_t skipCount;    // completions left out of the timing
  volatile long positionBase;    // end of the last completed header + offset
  volatile DWORD lastTime;       // timeGetTime of the last completion
  DWORD sampleRate;
  long positionOffset;       // output latency from the device profile
  int16_t adviseMark;        // this stream sends OnNewTime
  int16_t syncMark;          // this stream drives the synchronisation
  int16_t moreData;          // the driver keeps feeding or re-queueing
  int16_t traceIsr;
  int16_t altTiming;         // no timing work in the callback
  int16_t scrubHold;         // no timing work in the output callback
  int16_t stampMark;         // completion times go into table A
  volatile int16_t nesting;  // folds overlapping callbacks into one loop
  int16_t count;             // headers
  WaveSyncBlock* sync;
  DWORD tableA16;            // 16-bit core only
  long* tableA;              // block-length mark, expected length or a time
  DWORD tableB16;            // 16-bit core only
  long* tableB;              // end position of each header
  char** data;               // data pointer of each header
  WAVEHDR headers[1];        // count of them

  WAVEHDR& Header(int i) { return headers[i]; }
};

#pragma pack(pop)

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(WaveSyncBlock) == 90, "shared with the 16-bit core");
static_assert(sizeof(WaveControllerTable) == 5138, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, doneIndex) == 16, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, positionBase) == 24, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, adviseMark) == 40, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, sync) == 58, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, tableA) == 66, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, data) == 78, "shared with the 16-bit core");
static_assert(offsetof(WaveBufferSet, headers) == 82, "shared with the 16-bit core");
static_assert(sizeof(WAVEHDR) == 32, "shared with the 16-bit core");
#endif

// Bytes of a buffer set with count headers.
inline size_t WaveBufferSetBytes(int count)
{
  return offsetof(WaveBufferSet, headers) + sizeof(WAVEHDR) * (count > 0 ? count : 0);
}

// Open flags that ask for the core's completion callback.
const DWORD kWaveCoreCallbackFlags = 0x30000;

// The 30 operations of a wave core, in table order. Multimedia wrappers
// return the system's result unchanged.
class IWaveCore
{
public:
  virtual int Init() = 0;
  virtual int Term() = 0;
  virtual WaveBufferSet* AllocBufferSet(int count, long bytes) = 0;
  virtual void FreeBufferSet(WaveBufferSet* set) = 0;
  virtual WAVEFORMATEX* GetFormat() = 0;
  virtual WaveSyncBlock* GetSyncBlock() = 0;
  virtual WaveControllerTable* GetControllers() = 0;
  virtual CAudCoreAdvise* GetCoreAdvise() = 0;
  virtual void SetController(int index, DWORD message) = 0;
  virtual long MeasureDmaFill(WaveBufferSet* set) = 0;

  virtual MMRESULT OutOpen(WaveBufferSet* set, UINT device, DWORD flags) = 0;
  virtual MMRESULT OutClose(WaveBufferSet* set) = 0;
  virtual MMRESULT OutPrepare(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT OutUnprepare(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT OutWrite(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT OutPause(WaveBufferSet* set) = 0;
  virtual MMRESULT OutRestart(WaveBufferSet* set) = 0;
  virtual MMRESULT OutReset(WaveBufferSet* set) = 0;
  virtual MMRESULT OutGetPosition(WaveBufferSet* set, DWORD* samples) = 0;

  virtual MMRESULT InOpen(WaveBufferSet* set, UINT device, DWORD flags) = 0;
  virtual MMRESULT InClose(WaveBufferSet* set) = 0;
  virtual MMRESULT InPrepare(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT InUnprepare(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT InAddBuffer(WaveBufferSet* set, int i) = 0;
  virtual MMRESULT InStart(WaveBufferSet* set) = 0;
  virtual MMRESULT InStop(WaveBufferSet* set) = 0;
  virtual MMRESULT InReset(WaveBufferSet* set) = 0;
  virtual MMRESULT InGetPosition(WaveBufferSet* set, DWORD* samples) = 0;

  virtual void SetChannelController(int index, DWORD message) = 0;
  virtual void RequestStart() = 0;

protected:
  ~IWaveCore() = default;
};
