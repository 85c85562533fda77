// CMMWaveDev: the sound-card driver's wave device behind IWaveDev. It pairs
// the outputs with the inputs of the same card, checks formats, fixes the
// sample rate and sizes every buffer a run uses. The run itself (streaming,
// recording, synchronisation, meters, scrub, mixdown, effects) is not in
// this library yet: those operations answer E_NOTIMPL.
#pragma once

#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/settings/AudThread.h"
#include "audio/mmdriver/core/WaveCore.h"
#include "audio/mmdriver/device/BufferSizing.h"
#include "audio/mmdriver/device/DevicePairing.h"
#include "audio/mmdriver/device/MMStream.h"
#include "audio/mmdriver/device/MMWaveDevExtensions.h"
#include "audio/mmdriver/settings/MMConfig.h"

// The track limit that lets the device use every installed card.
const int kUnlimitedTracks = 0x7FFFFFFF;

class VLWAUDMM_API CMMWaveDev : public IWaveDev, private IAudThreadClient
{
public:
  // outer receives the IUnknown calls; core and config outlive the device.
  CMMWaveDev(IUnknown* outer, IWaveCore* core, CMMConfig* config);
  virtual ~CMMWaveDev();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE Open() override;
  GUID STDMETHODCALLTYPE GetDeviceCLSID() override;
  HRESULT STDMETHODCALLTYPE QueryExtension(REFIID iid, void** out) override;
  int STDMETHODCALLTYPE GetOutputCount() override;
  int STDMETHODCALLTYPE GetInputCount() override;
  HRESULT STDMETHODCALLTYPE GetOutputDescription(int output, char* buffer, int size) override;
  HRESULT STDMETHODCALLTYPE GetInputDescription(int input, char* buffer, int size) override;
  int STDMETHODCALLTYPE GetOutputBus(int output) override;
  int STDMETHODCALLTYPE GetInputBus(int input) override;
  HRESULT STDMETHODCALLTYPE CheckFormat(const WAVEFORMATEX* format) override;
  HRESULT STDMETHODCALLTYPE AssignOutputChannel(int channel, int claim) override;
  HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) override;
  long STDMETHODCALLTYPE GetSampleRate() override;
  HRESULT STDMETHODCALLTYPE ArmRecord(int input, int track, int arm) override;
  int STDMETHODCALLTYPE IsRecordArmed(int input) override;
  HRESULT STDMETHODCALLTYPE GetRecordEvents(int input, CAudTrack* track) override;
  HRESULT STDMETHODCALLTYPE SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie) override;
  HRESULT STDMETHODCALLTYPE SetTimeMaster(CAudTimeMaster* master, unsigned long cookie) override;
  CAudCoreAdvise* STDMETHODCALLTYPE GetCoreAdvise() override;
  HRESULT STDMETHODCALLTYPE Start() override;
  HRESULT STDMETHODCALLTYPE PumpData() override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  int STDMETHODCALLTYPE IsPlaying() override;
  int STDMETHODCALLTYPE IsRecording() override;
  HRESULT STDMETHODCALLTYPE SetPosition(long position, int origin) override;
  HRESULT STDMETHODCALLTYPE GetPosition(long* position) override;
  HRESULT STDMETHODCALLTYPE EnableAutoPunch(long from, long to) override;
  HRESULT STDMETHODCALLTYPE DisableAutoPunch() override;
  HRESULT STDMETHODCALLTYPE StartRecord() override;
  HRESULT STDMETHODCALLTYPE StopRecord() override;
  HRESULT STDMETHODCALLTYPE EnableLoopPlay(long from, long to) override;
  HRESULT STDMETHODCALLTYPE DisableLoopPlay() override;
  HRESULT STDMETHODCALLTYPE PreRoll() override;
  HRESULT STDMETHODCALLTYPE FinishStop() override;

  // Checks that the pair plays the current format; with assumeFullDuplex 0
  // it also finds out whether the input opens while the output is open.
  HRESULT ProbeFullDuplex(int assumeFullDuplex);
  // Takes the settings anew after the settings dialogs changed them.
  HRESULT ReapplySettings();
  // Half-duplex operation: play and record not at the same time.
  int IsHalfDuplexOperation() const { return m_bHalfDuplexOp; }
  const BufferSizes& GetBufferSizes() const { return m_sizes; }
  const DevicePairing& GetPairing() const { return m_pairing; }
  int IsRateFixed() const { return m_bRateFixed; }
  int IsMono() const;
  // The current format index 0..7.
  int CurrentFormatIndex() const;
  // The output's DMA block of the current format in samples (at least 1).
  long DmaBlockSamples() const;
  CMMStream* GetOutputStream(int i) const;
  CMMStream* GetInputStream(int i) const;

  CMMWaveDev(const CMMWaveDev&) = delete;
  CMMWaveDev& operator=(const CMMWaveDev&) = delete;

private:
  DWORD OnTick() override;
  HRESULT SizeBuffers();
  void ReleaseBuffers();
  void WriteFormat(long rate, int channels);
  long RateOfFs() const;

  IUnknown* m_pOuter;
  IWaveCore* m_pCore;
  CMMConfig* m_pConfig;
  CAudThread m_thread;
  LONGLONG m_llPerfFrequency;
  WAVEFORMATEX* m_pFormat;
  WaveSyncBlock* m_pSync;
  WaveControllerTable* m_pControllers;
  DevicePairing m_pairing;
  bool m_bOneDeviceOnly;
  int m_bRateFixed;
  long m_lLastRate;
  int m_bHalfDuplexOp;
  long m_lPosition;
  CAudTimeAdvise* m_pTimeAdvise;
  unsigned long m_ulTimeAdvise16;
  CAudTimeMaster* m_pTimeMaster;
  unsigned long m_ulTimeMaster16;

  BufferSizes m_sizes;
  CMMStream* m_pOutputs;
  int m_nOutputs;
  CMMStream* m_pInputs;
  int m_nInputs;
  void** m_ppVoices;       // one voice-memory pointer per mix block
  char* m_pScratch;        // deinterleave scratch
  char* m_apWork[2];       // effect work buffers
  long m_lWorkBytes;
  void* m_pVoiceMemory;
  CRITICAL_SECTION m_lock;

  CMMMidiController m_midiController;
  CMMScrub m_scrub;
  CMMVUMeter m_vuMeter;
  CMMMixdown m_mixdown;
};
