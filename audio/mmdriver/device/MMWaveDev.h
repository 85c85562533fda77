// CMMWaveDev: the sound-card driver's wave device behind IWaveDev. It pairs
// the outputs with the inputs of the same card, checks formats, fixes the
// sample rate and sizes every buffer a run uses. It runs playback: it
// prepares a run, renders the song's tracks into a ring of mix blocks ahead
// of time (PumpData), and its streaming thread cuts the blocks into
// sub-buffers for the wave outputs, slipping samples to follow a master
// clock, and feeds the tracks through their effect inserts and loops. It
// records takes, meters, scrubs and captures mixdowns.
#pragma once

#include <vector>

#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/settings/AudThread.h"
#include "audio/mmdriver/core/WaveCore.h"
#include "audio/mmdriver/device/BufferSizing.h"
#include "audio/mmdriver/device/DevicePairing.h"
#include "audio/mmdriver/device/MMStream.h"
#include "audio/mmdriver/device/MMWaveDevExtensions.h"
#include "audio/mmdriver/effects/FxFactory.h"
#include "audio/mmdriver/settings/MMConfig.h"
#include "audio/mmdriver/stream/BlockRanges.h"
#include "audio/mmdriver/sync/DriftMeasure.h"
#include "audio/mmdriver/sync/PlayStartWatch.h"
#include "audio/mmdriver/sync/SampleSlip.h"

// The track limit that lets the device use every installed card.
const int kUnlimitedTracks = 0x7FFFFFFF;

class CAudMixer;
class CRiffWaveFile;
class IProfilerClock;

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
  // The clock of the profiling on the first open; null (the default) for
  // the system's.
  void SetProfilerClock(IProfilerClock* clock) { m_pProfilerClock = clock; }
  // Takes the settings anew after the settings dialogs changed them.
  HRESULT ReapplySettings();
  // The chains of the transport's effect loops take this output channel
  // count (and input count too when inputToo) where they differ.
  HRESULT MatchEffectLoopChannels(int channels, bool inputToo);
  // Half-duplex operation: play and record not at the same time.
  int IsHalfDuplexOperation() const { return m_bHalfDuplexOp; }
  const BufferSizes& GetBufferSizes() const { return m_sizes; }
  const DevicePairing& GetPairing() const { return m_pairing; }
  int IsRateFixed() const { return m_bRateFixed; }
  int IsMono() const;
  int GetMultiMix() const { return m_pConfig->m_nMultiMix; }
  // The current format index 0..7.
  int CurrentFormatIndex() const;
  // The output's (or input's) DMA block of the current format in samples
  // (at least 1).
  long DmaBlockSamples(bool input = false) const;
  CMMStream* GetOutputStream(int i) const;
  CMMStream* GetInputStream(int i) const;
  MMRunState GetRunState() const { return m_state; }
  int IsFatalUnderrun() const { return m_bFatalUnderrun; }
  long GetLoopStart() const { return m_lLoopStart; }
  long GetLoopEnd() const { return m_lLoopEnd; }
  CDriftMeasure& Drift() { return m_drift; }
  int IsRecordingFlag() const { return m_bRecording; }
  const std::vector<long>& RecordRanges() const { return m_ranges; }
  // The extension tables' work.
  HRESULT SetController(int track, DWORD message);
  HRESULT ResetControllers();
  HRESULT GetOutputMeters(long* levels);
  HRESULT GetInputMeters(long* levels);
  HRESULT EnableInputMonitor(int on);
  int IsInputMonitor() const { return m_bInputMonitor; }
  HRESULT EnableScrubbing(int on);
  HRESULT ScrubTo(long position);
  HRESULT EnableMixdown(int output, int on);
  HRESULT GetMixdownEvents(int output, CAudEvent** left, CAudEvent** right);
  // The position as the driver itself reads it: while playing, advanced by
  // the time since the last completion.
  long CurrentPosition(bool interpolate);

  CMMWaveDev(const CMMWaveDev&) = delete;
  CMMWaveDev& operator=(const CMMWaveDev&) = delete;

private:
  DWORD OnTick() override;
  void Tick();
  // Run preparation and control.
  HRESULT PrepareVoices();
  HRESULT RenderAllBlocks();
  HRESULT OpenRunDevices();
  HRESULT CloseOutputs();
  // Starts the open devices; startThread also sets the streaming thread
  // going (a half-duplex switch leaves it running).
  void Go(bool startThread = true);
  // Half-duplex switching: stops the inputs and writes what they recorded;
  // closes the outputs and records; closes the inputs and plays on from
  // resume; switches when the open direction has run out.
  void StopInputsTakingIn();
  HRESULT SwitchToRecording();
  HRESULT SwitchToPlaying(long resume);
  HRESULT SwitchWhenDrained();
  // The end of the record range that touches from..from + length, or -1:
  // in half-duplex operation the input stops there.
  long RecordEndWithin(long from, long length) const;
  HRESULT Relocate(long position);
  // Prepares the voices and renders every mix block from position on.
  HRESULT RenderFrom(long position);
  // Releases a prepared or stopped run, then fixes the rate and sizes the
  // buffers (scrubbing and input monitoring start from there).
  HRESULT ReleaseRunAndSizeBuffers();
  HRESULT FixRateAndSizeBuffers();
  void ResetRing(CMMStream& stream);
  long ProfileOffsetSamples() const;
  static void PrepareVoicesGuarded(void* device);
  static void OpenStepsGuarded(void* device);
  HRESULT OpenSteps();
  // Profiles the devices once, on the first open: asks the user, measures,
  // then stores that the question has been asked.
  void ProfileFirstTime();
  // Recording: the record ranges, the inputs, the take files.
  bool ChannelArmed(int channel) const { return channel >= 0 && channel < kTakeSlots && m_takes[channel].track; }
  bool InputArmed(int input) const;
  int AnyChannelArmed() const;
  int ChannelsPerInput() const { return IsMono() ? 1 : 2; }
  // Half-duplex operation with a song to play: recording switches the card
  // over from playing.
  bool HalfDuplexPlaying() const { return m_bHalfDuplexOp && m_nOutputsWithTracks > 0; }
  long Boundary(size_t index) const { return index < m_ranges.size() ? m_ranges[index] : -1; }
  void SetUpRecordRanges();
  bool LoopOn() const { return m_lLoopStart >= 0 && m_lLoopStart < m_lLoopEnd; }
  // The loop range, narrowed to the punch range while punch is armed, as
  // the next record range (none when that leaves it empty).
  void AppendLoopRange();
  // An input's running position moved on: past the loop end it goes back
  // into the loop.
  void FoldInputPosition(CMMStream& input);
  // A recorded buffer on its way into the take files: its frames once
  // slipped onto the master's clock, the slip, and what has been done to
  // its data.
  struct RecordedBuffer
  {
    long frames;
    long slip;
    bool slipped;
    bool split;
  };
  // The slip of an input buffer of length frames: the drift part, or with
  // full on the input that carries the synchronisation the whole slip.
  long InputSlip(CMMStream& input, long length, bool full);
  // Writes what a recorded buffer holds of the song positions from..to,
  // the first of them at offset samples into the buffer.
  void WriteRecordedPart(CMMStream& input, int buffer, long from, long to, long offset,
                         RecordedBuffer* taken, HRESULT* hr);
  void QueueInputPositions();
  HRESULT OpenTakeFiles();
  void CloseTakeFiles(bool remove);
  // Opens the inputs of armed channels, or every input.
  HRESULT OpenInputs(bool all);
  void CloseInputs();
  void TakeInInputs();
  HRESULT WriteRecorded(CMMStream& input, int buffer);
  HRESULT TakesIntoClips();
  void PumpScrub();
  // Mixdown capture: the files of a run, one per channel of each output
  // that captures, written after each sub-buffer.
  void CreateMixdownFiles();
  void CloseMixdownFiles();
  void DeleteMixdownFiles();
  HRESULT AppendMixdown(CMMStream& stream, int header);
  // Real-time effects: inserts after each output's block is flattened,
  // loops once every output has rendered a block index.
  bool EffectsOn() const { return !m_bOneDeviceOnly; }
  HRESULT FeedInserts(CMMStream& stream, int block);
  HRESULT MixLoops(int block);
  void PrepareLoops();
  void FlushEffects();
  // Streaming.
  HRESULT RenderBlock(CMMStream& stream, int block);
  void CutSubBuffer(CMMStream& stream, int header);
  HRESULT Fill();
  // The stream whose device position is the song's time: the active
  // output, or the active input while the outputs are closed.
  CMMStream* TimedStream() const;
  // The device position of the timed stream since the run started.
  bool DevicePosition(const CMMStream& stream, long* position) const;
  // Timing from the device position (AltTiming): every half mix block the
  // position goes to the synchronisation or the time advise.
  void ReportDevicePosition();
  // Timing from the completions reports a block or two after the device
  // starts: until then, once, what the device has played as soon as its
  // position shows that it plays (polled every tick from the start), so
  // that a song clock waiting for the audio starts with it.
  void ReportDeviceStart();
  // The high-resolution counter in seconds (the multimedia timer where the
  // system has none).
  double SecondsNow() const;
  SlipSettings CurrentSlipSettings() const;
  bool SyncOn() const { return m_pTimeMaster && m_pConfig->m_nSmpteMode != 0; }
  int OutputDevice(int output) const { return m_bOneDeviceOnly ? m_pConfig->m_nDriverID : output; }
  HRESULT SizeBuffers();
  void ReleaseBuffers();
  void WriteFormat(long rate, int channels);
  long RateOfFs() const;

  IUnknown* m_pOuter;
  IWaveCore* m_pCore;
  CMMConfig* m_pConfig;
  IProfilerClock* m_pProfilerClock;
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
  long m_lPosition;          // the start position of the next run
  MMRunState m_state;
  long m_lStopPosition;
  long m_lLoopStart;
  long m_lLoopEnd;
  long m_lDeferredStart;     // -1 when none
  long m_lInputStart;
  long m_lScrubPosition;
  long m_lLastDevicePosition;  // the last one reported with AltTiming
  bool m_bStartToReport;       // ReportDeviceStart has still to report
  long m_lStartPosition;       // where the run started, in samples
  CPlayStartWatch m_startWatch;
  CMMStream* m_pActiveOut;
  CMMStream* m_pActiveIn;
  int m_nOpenedOutputs;
  int m_nOutputsWithTracks;
  volatile LONG m_bFatalUnderrun;
  volatile LONG m_bSwitching;
  int m_bStopping;
  int m_bDiskFull;
  int m_bRunWrites;           // the run writes take or mixdown files
  int m_bMixdownAll;
  volatile LONG m_bCapturing;  // the run writes mixdown files from the streaming thread
  // Take slots, one per input channel: the take track exists exactly while
  // the channel is armed.
  enum { kTakeSlots = 64 };
  struct TakeSlot
  {
    CAudTrack* track;
    CRiffWaveFile* file;
    char name[MAX_PATH];
  };
  TakeSlot m_takes[kTakeSlots];
  std::vector<long> m_ranges;  // record ranges as {start, end} pairs
  size_t m_nRangeIndex;        // the pair being recorded or awaited
  long m_lLastRangeEnd;        // where the last range passed ended
  int m_bRecordArmed;
  int m_bRecording;
  int m_bInputMonitor;        // the inputs run for the meters, nothing is written
  int m_bPunchArmed;
  int m_bLoopRecording;       // every loop pass records a range of its own
  long m_lPunchIn;
  long m_lPunchOut;
  std::vector<char> m_mixdownFlags;  // per output, kept across runs
  HRESULT m_hrHalfway;        // the result of a guarded step
  int m_nVoices;              // voices of the last voice-memory allocation
  int m_nVoiceSize;           // bytes of one voice as allocated
  const SlipRoutineTable* m_pSlip;
  CDriftMeasure m_drift;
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
  // Held by Stop, FinishStop and the writers of take and mixdown files,
  // which share the scratch; always after the audio I/O lock
  // (CDeviceWriteLock).
  CRITICAL_SECTION m_lock;
  // Held by the streaming thread for one tick and by whoever closes the
  // devices, so that no header is written to a device being closed; always
  // after the device lock where both are held.
  CRITICAL_SECTION m_tickLock;

  CMMMidiController m_midiController;
  CMMScrub m_scrub;
  CMMVUMeter m_vuMeter;
  CMMMixdown m_mixdown;
  CFxFactory m_fxFactory;
  std::vector<CAudMixer*> m_fxMixers;  // per output, null without voices
};
