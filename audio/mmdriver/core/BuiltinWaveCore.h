// CBuiltinWaveCore: the wave core over the 32-bit waveOut and waveIn
// functions, whose completion work runs in ordinary callback functions.
#pragma once

#include "audio/mmdriver/core/WaveCore.h"

class CBuiltinWaveCore;

// The core's advise object handed to the sequencer: its two operations are
// the core's last two.
class VLWAUDMM_API CWaveCoreAdvise : public CAudCoreAdvise
{
public:
  explicit CWaveCoreAdvise(IWaveCore* core) : m_pCore(core) {}
  void SetChannelController(int channel, DWORD message) override;
  void RequestStart() override;

private:
  IWaveCore* m_pCore;
};

class VLWAUDMM_API CBuiltinWaveCore final : public IWaveCore
{
public:
  CBuiltinWaveCore();

  // The process's one built-in core.
  static CBuiltinWaveCore& Instance();

  int Init() override;
  int Term() override;
  WaveBufferSet* AllocBufferSet(int count, long bytes) override;
  void FreeBufferSet(WaveBufferSet* set) override;
  WAVEFORMATEX* GetFormat() override { return &m_format; }
  WaveSyncBlock* GetSyncBlock() override { return &m_sync; }
  WaveControllerTable* GetControllers() override { return &m_controllers; }
  CAudCoreAdvise* GetCoreAdvise() override { return &m_advise; }
  void SetController(int index, DWORD message) override;
  long MeasureDmaFill(WaveBufferSet* set) override;

  MMRESULT OutOpen(WaveBufferSet* set, UINT device, DWORD flags) override;
  MMRESULT OutClose(WaveBufferSet* set) override;
  MMRESULT OutPrepare(WaveBufferSet* set, int i) override;
  MMRESULT OutUnprepare(WaveBufferSet* set, int i) override;
  MMRESULT OutWrite(WaveBufferSet* set, int i) override;
  MMRESULT OutPause(WaveBufferSet* set) override;
  MMRESULT OutRestart(WaveBufferSet* set) override;
  MMRESULT OutReset(WaveBufferSet* set) override;
  MMRESULT OutGetPosition(WaveBufferSet* set, DWORD* samples) override;

  MMRESULT InOpen(WaveBufferSet* set, UINT device, DWORD flags) override;
  MMRESULT InClose(WaveBufferSet* set) override;
  MMRESULT InPrepare(WaveBufferSet* set, int i) override;
  MMRESULT InUnprepare(WaveBufferSet* set, int i) override;
  MMRESULT InAddBuffer(WaveBufferSet* set, int i) override;
  MMRESULT InStart(WaveBufferSet* set) override;
  MMRESULT InStop(WaveBufferSet* set) override;
  MMRESULT InReset(WaveBufferSet* set) override;
  MMRESULT InGetPosition(WaveBufferSet* set, DWORD* samples) override;

  void SetChannelController(int index, DWORD message) override;
  void RequestStart() override;

  // The completion work of one returned header, as the device callbacks do
  // it; now is the completion time.
  static void OnOutputDone(WaveBufferSet* set, DWORD now);
  static void OnInputDone(WaveBufferSet* set, DWORD now);

  CBuiltinWaveCore(const CBuiltinWaveCore&) = delete;
  CBuiltinWaveCore& operator=(const CBuiltinWaveCore&) = delete;

private:
  WAVEFORMATEX m_format;
  WaveSyncBlock m_sync;
  WaveControllerTable m_controllers;
  CWaveCoreAdvise m_advise;
  int m_nInitCount;
};

// The size of one transfer the way an input fills a buffer prefilled with
// the byte 0x7F: the most frequent of the recorded distances (the smallest
// among equals), 0 when none. Exposed for the measuring's own checks.
VLWAUDMM_API long WaveMostFrequentSize(const long* sizes, int count);
