// Run control: preparing a run (buffers, voices, the first mix blocks),
// opening the devices in the configured order with their timing roles,
// starting, stopping and releasing.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/AudFileSys.h"
#include "audio/engine/mixer/SectionLock.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudGuard.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tracks/AudTrackImp.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/device/DeviceWriteLock.h"
#include "audio/mmdriver/effects/FxProcessing.h"

namespace {

// The manufacturer and product of the card whose outputs must open first.
const WORD kOutputsFirstMid = 24;
const WORD kOutputsFirstPid = 13;

} // namespace

// Converts the output profile's offset for the current format into samples, the unit
// positionOffset is filled with. 10 ms at 44100 Hz become 441 samples, and 400 bytes at a block
// align of 4 become 100. A unit that is none of the three named ones counts in DMA blocks.
long CMMWaveDev::ProfileOffsetSamples() const
{
  const DeviceProfile& row = m_pConfig->m_outputProfile[CurrentFormatIndex()];
  const long rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  // A block align of 0 falls back to 4, so the division for a byte offset cannot be by zero.
  const long align = m_pFormat->nBlockAlign ? m_pFormat->nBlockAlign : 4;
  switch (row.offsetUnit) {
  case DeviceProfile::OffsetMs:
    return static_cast<long>(static_cast<long long>(rate) * row.offset / 1000);
  case DeviceProfile::OffsetSamples:
    return row.offset;
  case DeviceProfile::OffsetBytes:
    return row.offset / align;
  default:
    return row.offset * DmaBlockSamples();
  }
}

HRESULT CMMWaveDev::FixRateAndSizeBuffers()
{
  // The first run fixes the rate of the settings; later runs keep it.
  if (!m_bRateFixed) {
    const HRESULT hr = SetSampleRate(GetSampleRate());
    if (FAILED(hr))
      return hr;
  }
  const HRESULT hr = SizeBuffers();
  return FAILED(hr) ? AudSetHR(hr) : S_OK;
}

// Empties the ring's bookkeeping for outputs and inputs alike and marks the stream as having more
// to come. It also drops the time pointers, so in a preroll OpenRunDevices hands them to the timed
// stream after this has run.
void CMMWaveDev::ResetRing(CMMStream& stream)
{
  WaveBufferSet* set = stream.set;
  set->fillIndex = 0;
  set->doneIndex = 0;
  set->outstanding = 0;
  set->moreData = 1;
  set->timeAdvise = nullptr;
  set->timeMaster = nullptr;
  stream.refillIndex = 0;
  stream.mixIndex = 0;
  stream.offsetInBlock = 0;
  stream.subBufferCounter = 0;
  stream.overruns = 0;
  stream.wraps = 0;
}

// AudRunGuarded takes a plain function and a void pointer, so the result comes back through
// m_hrHalfway. Callers set that to S_OK first and read it only when the guard reports
// AudGuardDone.
void CMMWaveDev::PrepareVoicesGuarded(void* device)
{
  CMMWaveDev* self = static_cast<CMMWaveDev*>(device);
  self->m_hrHalfway = self->PrepareVoices();
}

// Sorts the transport's tracks onto the outputs, then shares one block of voice memory among the
// mixers of the outputs that have tracks. m_lPosition must already hold the start of the run,
// because each track's play position is taken from it.
HRESULT CMMWaveDev::PrepareVoices()
{
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].tracks.RemoveAll();
  CAudTrackDict* tracks = CAudTransport::m_pTracks;
  const int count = tracks ? tracks->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    int key = 0;
    CAudTrack* track = nullptr;
    tracks->GetAt(i, &key, &track);
    if (!track)
      continue;
    if (track->GetImp())
      track->GetImp()->SetPlayPosition(m_lPosition);
    const int output = track->GetOutputChannel();
    // A track whose output channel lies outside the outputs joins none of them, though its play
    // position and polyphony are still set.
    if (output >= 0 && output < m_nOutputs)
      m_pOutputs[output].tracks.Add(key);
    // A track with an insert plays one clip at a time, so that its voices
    // run through the insert one after the other.
    track->SetPolyphonic(FxTrackHasInsert(key) ? 0 : 1);
  }
  m_nOutputsWithTracks = 0;
  for (int o = 0; o < m_nOutputs; ++o)
    if (m_pOutputs[o].HasTracks())
      ++m_nOutputsWithTracks;

  const int M = m_sizes.mixBlocks;
  const int multiMix = m_pConfig->m_nMultiMix;
  // Each ring block of each output with tracks gets multiMix voices: 8 voices, 4 blocks and 2 such
  // outputs make 64. Without tracks the product is 0 and is raised to 1, so the allocation still
  // has a size.
  int voices = multiMix * M * m_nOutputsWithTracks;
  if (voices < 1)
    voices = 1;
  const int channels = m_pFormat->nChannels;
  long bytes = 2 * m_sizes.slipLimit + 2 * m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock;
  if (m_sizes.scrubSamples * channels * 2 > bytes)
    bytes = m_sizes.scrubSamples * channels * 2;
  if (voices != m_nVoices || !m_pVoiceMemory) {
    CAudMixer::FreeVoiceMemory(m_pVoiceMemory);
    m_pVoiceMemory = CAudMixer::AllocVoiceMemory(voices, static_cast<int>(bytes), &m_nVoiceSize);
    if (!m_pVoiceMemory) {
      m_nVoices = 0;
      return E_OUTOFMEMORY;
    }
    m_nVoices = voices;
  }
  char* memory = static_cast<char*>(m_pVoiceMemory);
  // The memory is cut block by block, and inside a block output by output. With a multiMix of 8
  // and two outputs with tracks, ring block 1 starts 16 voices in. Outputs without tracks take no
  // share and get a null pointer, so the shares add up to the voices counted above.
  for (int i = 0; i < M; ++i) {
    m_ppVoices[i] = memory;
    for (int o = 0; o < m_nOutputs; ++o) {
      CMMStream& stream = m_pOutputs[o];
      if (stream.HasTracks()) {
        stream.mixer->SetVoiceMemory(i, memory, m_nVoiceSize);
        memory += static_cast<size_t>(multiMix) * m_nVoiceSize;
      } else {
        stream.mixer->SetVoiceMemory(i, nullptr, 0);
      }
    }
  }
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].mixer->Reset();
  PrepareLoops();
  return S_OK;
}

// Renders the whole ring from the current position before anything is queued. Block j is done for
// all outputs with tracks before block j + 1 begins, because MixLoops(j) follows once they have
// rendered that block. The first failure ends the rendering and is returned.
HRESULT CMMWaveDev::RenderAllBlocks()
{
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    ResetRing(stream);
    stream.set->syncMark = 0;
  }
  // This mark serves the rendering alone: OpenRunDevices clears it again and sets it on the stream
  // that carries time.
  if (SyncOn()) {
    for (int o = 0; o < m_nOutputs; ++o)
      if (m_pOutputs[o].HasTracks()) {
        m_pOutputs[o].set->syncMark = 1;
        break;
      }
  }
  for (int j = 0; j < m_sizes.mixBlocks; ++j) {
    for (int o = 0; o < m_nOutputs; ++o) {
      CMMStream& stream = m_pOutputs[o];
      if (!stream.HasTracks())
        continue;
      const HRESULT hr = RenderBlock(stream, j);
      if (FAILED(hr))
        return hr;
    }
    const HRESULT hr = MixLoops(j);
    if (FAILED(hr))
      return hr;
  }
  // Every block of the ring is rendered: the refill index has gone round.
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].refillIndex = 0;
  return S_OK;
}

void CMMWaveDev::OpenStepsGuarded(void* device)
{
  CMMWaveDev* self = static_cast<CMMWaveDev*>(device);
  self->m_hrHalfway = self->OpenSteps();
}

// The order of the steps matters. The wave files are opened before the blocks are rendered from
// them, and QueueInputPositions runs before OpenRunDevices because OpenInputs relies on the buffer
// lengths, moreData and fillIndex it leaves behind.
HRESULT CMMWaveDev::OpenSteps()
{
  // Every wave file a clip refers to is open for reading; a missing file's
  // clips play silence.
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext()) {
    if (ref->IsOpen() || ref->IsMissing())
      continue;
    const HRESULT hr = ref->Open();
    if (FAILED(hr))
      return hr;
  }
  FlushEffects();
  HRESULT hr = RenderAllBlocks();
  if (FAILED(hr))
    return hr;
  QueueInputPositions();
  return OpenRunDevices();
}

// Takes an idle run up to the point where Start only has to let the devices go: buffer sizes,
// voices, record ranges, take files, rendered blocks, open devices. A stopped run counts as
// prepared too, since its devices stay open until FinishStop.
HRESULT STDMETHODCALLTYPE CMMWaveDev::PreRoll()
{
  if (m_state == RunPrerolled || m_state == RunStopped)
    return S_OK;
  if (m_state != RunIdle)
    return AudSetHR(E_FAIL);
  if (!m_pCore || !m_pFormat)
    return AudSetHR(E_FAIL);
  HRESULT hr = FixRateAndSizeBuffers();
  if (FAILED(hr))
    return hr;
  m_pSlip = SlipTableOfMode(m_pConfig->m_nSmpteMode);
  // Needs the final block size and rate, so it comes after FixRateAndSizeBuffers.
  if (m_pTimeMaster)
    m_drift.Init(m_pTimeMaster, m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock,
                 static_cast<long>(m_pFormat->nSamplesPerSec), m_pSync);

  __int64 total = 0, freeBytes = 0;
  m_bRecordArmed = AnyChannelArmed();
  m_bRunWrites = 0;
  // Free space that cannot be read counts as a full disk. With the flag set WriteRecordedPart
  // writes nothing, and FinishStop reports it only if m_bRunWrites is set as well.
  m_bDiskFull = !CAudFileSys::GetDiskFree(&total, &freeBytes) || freeBytes < m_sizes.blockBytes;
  m_bFatalUnderrun = 0;
  m_bHalfDuplexOp = m_pConfig->m_bHalfDuplex;
  for (int o = 0; o < m_nOutputs; ++o) {
    m_pOutputs[o].set->traceIsr = static_cast<int16_t>(m_pConfig->m_nTraceISR);
    m_pOutputs[o].set->altTiming = static_cast<int16_t>(m_pConfig->m_bAltTiming);
  }
  for (int i = 0; i < m_nInputs; ++i) {
    m_pInputs[i].set->traceIsr = static_cast<int16_t>(m_pConfig->m_nTraceISR);
    m_pInputs[i].set->altTiming = static_cast<int16_t>(m_pConfig->m_bAltTiming);
  }
  SetPosition(m_lPosition, 0);
  m_lInputStart = m_lPosition;

  m_hrHalfway = S_OK;
  if (AudRunGuarded(&PrepareVoicesGuarded, this, nullptr) != AudGuardDone)
    return AudSetHR(E_ABORT);
  if (FAILED(m_hrHalfway))
    return AudSetHR(m_hrHalfway);

  SetUpRecordRanges();
  m_nRangeIndex = 0;
  m_bRecording = 0;
  if (m_bRecordArmed && !m_ranges.empty()) {
    // A punch or loop range records at once when the run starts inside it,
    // a manual one when the run starts where it does.
    const long start = m_ranges[0];
    const long end = Boundary(1);
    // The end of a range is exclusive. With a punch from 1000 to 5000, a run from 3000 records at
    // once and one from 5000 does not; a negative end leaves the range open. A manual range at
    // 3000 needs a run that starts at exactly 3000.
    if (m_bPunchArmed || m_bLoopRecording)
      m_bRecording = start <= m_lPosition && (end < 0 || m_lPosition < end);
    else
      m_bRecording = start == m_lPosition;
    if (m_bRecording)
      m_lInputStart = m_lPosition;
    else if (HalfDuplexPlaying())
      m_lInputStart = start;  // the inputs start when the song gets there
  }
  if (m_pTimeMaster)
    CDriftMeasure::ResetError(m_pSync, m_lPosition);
  // -1 means that no start is deferred; Relocate stores a song position here.
  m_lDeferredStart = -1;
  for (int o = 0; o < m_nOutputs; ++o) {
    m_pOutputs[o].position = m_lPosition;
    m_pOutputs[o].set->positionBase = m_lPosition;
    m_pOutputs[o].set->skipCount = static_cast<int16_t>(m_pConfig->m_nOldPreSync);
  }
  for (int i = 0; i < m_nInputs; ++i) {
    m_pInputs[i].position = m_lInputStart;
    m_pInputs[i].set->positionBase = m_lInputStart;
    m_pInputs[i].set->skipCount = static_cast<int16_t>(m_pConfig->m_nOldPreSync);
  }

  // The take files come before the devices, because WriteRecordedPart passes over a slot that has
  // no file.
  if (m_bRecordArmed) {
    hr = OpenTakeFiles();
    if (FAILED(hr))
      return AudSetHR(hr);
  }

  m_hrHalfway = S_OK;
  if (AudRunGuarded(&OpenStepsGuarded, this, nullptr) != AudGuardDone)
    hr = E_ABORT;
  else
    hr = m_hrHalfway;
  // m_state has not left RunIdle on this path, so after the clean-up PreRoll can be called again.
  if (FAILED(hr)) {
    CloseTakeFiles(true);
    m_bRecording = 0;
    CloseOutputs();
    CloseInputs();
    return AudSetHR(hr);
  }
  m_state = RunPrerolled;
  // Open errors of single devices are reported; the run goes on with the
  // devices that opened.
  return hr;
}

// Opens the devices the run needs and makes one stream the keeper of time. Outputs are paused as
// soon as they open, so the Fill at the end can queue blocks that stay silent until Go restarts
// the devices. An output that fails to open is noted in the collected result while the loop goes
// on to the next.
HRESULT CMMWaveDev::OpenRunDevices()
{
  m_nOpenedOutputs = 0;
  HRESULT collected = S_OK;
  int order = m_pConfig->m_nFirstWaveOpen;
  // 0 leaves the order to the card: a match on the output or the input side gives 2, outputs
  // first, and anything else gives 1, inputs first. A failed caps query counts as no match.
  if (order == 0) {
    WAVEOUTCAPSA out = {};
    WAVEINCAPSA in = {};
    const IWaveDeviceList& devices = m_pConfig->Devices();
    const bool outMatch =
        devices.OutputCaps(static_cast<UINT>(m_pConfig->m_nDriverID), &out) == MMSYSERR_NOERROR &&
        out.wMid == kOutputsFirstMid && out.wPid == kOutputsFirstPid;
    const bool inMatch =
        devices.InputCaps(static_cast<UINT>(m_pConfig->m_nWaveInID), &in) == MMSYSERR_NOERROR &&
        in.wMid == kOutputsFirstMid && in.wPid == kOutputsFirstPid;
    order = (outMatch || inMatch) ? 2 : 1;
  }
  // Monitoring opens every input and no output. A half-duplex card plays
  // or records: the outputs while it plays the song, the inputs of armed
  // channels while it records (or has nothing to play).
  const bool outputs = !m_bInputMonitor && !(m_bHalfDuplexOp && m_bRecording);
  const bool inputs = m_bInputMonitor || (m_bRecordArmed && !(HalfDuplexPlaying() && !m_bRecording));
  if (inputs && order == 1) {
    const HRESULT opened = OpenInputs(m_bInputMonitor != 0);
    if (FAILED(opened))
      collected = opened;
    else if (m_bInputMonitor)
      collected = S_OK;
  }
  int lastOpened = -1;
  for (int o = 0; outputs && o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.HasTracks())
      continue;
    const MMRESULT mm = m_pCore->OutOpen(stream.set, static_cast<UINT>(OutputDevice(o)),
                                         kWaveCoreCallbackFlags);
    if (mm != MMSYSERR_NOERROR) {
      collected = AUD_E_MMSYSTEM(mm);
      continue;
    }
    m_pCore->OutPause(stream.set);
    ++m_nOpenedOutputs;
    lastOpened = o;
    if (m_bOneDeviceOnly)
      break;
  }
  if (inputs && order == 2) {
    const HRESULT opened = OpenInputs(m_bInputMonitor != 0);
    if (FAILED(opened))
      collected = opened;
    else if (m_bInputMonitor)
      collected = S_OK;
  }

  // The output that carries time: DriverID's when it opened (or when none
  // did), else the last one opened.
  const int driverOut = m_pConfig->m_nDriverID;
  const bool driverValid = driverOut >= 0 && driverOut < m_nOutputs;
  m_pActiveOut = nullptr;
  // If DriverID names output 1, which failed, while 0 and 2 opened, output 2 carries the time.
  if (m_nOutputs > 0) {
    if (m_bOneDeviceOnly)
      m_pActiveOut = &m_pOutputs[0];
    else if (driverValid && (m_pOutputs[driverOut].IsOpen() || lastOpened < 0))
      m_pActiveOut = &m_pOutputs[driverOut];
    else
      m_pActiveOut = &m_pOutputs[lastOpened >= 0 ? lastOpened : 0];
  }
  const int waveIn = m_pConfig->m_nWaveInID;
  m_pActiveIn = m_nInputs > 0
                    ? &m_pInputs[(m_bOneDeviceOnly || waveIn < 0 || waveIn >= m_nInputs) ? 0 : waveIn]
                    : nullptr;
  // Both pointers are needed even when only one direction was opened, as m_pActiveOut is read
  // below in either case. A device without at least one output and one input therefore ends here.
  if (!m_pActiveOut || !m_pActiveIn)
    return E_FAIL;

  // A half-duplex switch goes on capturing into the run's files.
  if (!m_bSwitching)
    CreateMixdownFiles();

  const DWORD now = timeGetTime();
  const long offset = ProfileOffsetSamples();
  // All marks are cleared first, including the one from RenderAllBlocks, so that afterwards one
  // stream at most advises the time and carries the synchronisation.
  for (int o = 0; o < m_nOutputs; ++o) {
    WaveBufferSet* set = m_pOutputs[o].set;
    set->adviseMark = 0;
    set->syncMark = 0;
    set->lastTime = now;
    set->positionOffset = offset;
  }
  for (int i = 0; i < m_nInputs; ++i) {
    WaveBufferSet* set = m_pInputs[i].set;
    set->adviseMark = 0;
    set->syncMark = 0;
    set->lastTime = now;
    set->positionOffset = 0;
  }
  // Makes the same choice as TimedStream, so the stream that is marked here is also the one
  // CurrentPosition reads. With no output open, as when a half-duplex card records, the input
  // takes over.
  CMMStream* timed = m_pActiveOut->IsOpen() ? m_pActiveOut : m_pActiveIn;
  timed->set->timeAdvise = m_pTimeAdvise;
  timed->set->timeMaster = m_pTimeMaster;
  timed->set->adviseMark = m_pTimeAdvise ? 1 : 0;
  timed->set->syncMark = SyncOn() ? 1 : 0;

  const long headerBytes = m_sizes.subBufferSamples * m_pFormat->nBlockAlign;
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.IsOpen())
      continue;
    WaveBufferSet* set = stream.set;
    for (int h = 0; h < set->count; ++h) {
      // The wave API wants the buffer length in the header before the header is prepared.
      set->Header(h).dwBufferLength = static_cast<DWORD>(headerBytes);
      const MMRESULT mm = m_pCore->OutPrepare(set, h);
      if (mm != MMSYSERR_NOERROR)
        collected = AUD_E_MMSYSTEM(mm);
    }
    // Nothing is queued yet, so the fill and done indexes start level.
    set->fillIndex = set->doneIndex;
    set->moreData = m_pActiveOut->set->moreData;
  }
  const HRESULT filled = Fill();
  if (FAILED(filled))
    return filled;
  return collected;
}

// Holds the tick lock throughout, so no tick can queue a buffer between the reset and the close.
// An error returns at once and leaves that output and the ones after it as they are.
HRESULT CMMWaveDev::CloseOutputs()
{
  CSectionLock tick(&m_tickLock);
  HRESULT result = S_OK;
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    WaveBufferSet* set = stream.set;
    set->adviseMark = 0;
    set->syncMark = 0;
    set->moreData = 0;
    if (!stream.IsOpen())
      continue;
    // The reset makes the device hand back its queued buffers; a header that is still queued
    // cannot be unprepared.
    MMRESULT mm = m_pCore->OutReset(set);
    if (mm != MMSYSERR_NOERROR)
      return AudSetHR(AUD_E_MMSYSTEM(mm));
    for (int h = 0; h < set->count; ++h)
      m_pCore->OutUnprepare(set, h);
    mm = m_pCore->OutClose(set);
    if (mm != MMSYSERR_NOERROR)
      return AudSetHR(AUD_E_MMSYSTEM(mm));
  }
  return result;
}

// Lets the paused outputs go, then starts the open inputs, and resumes the streaming thread if
// asked to. The devices must be open already and the first blocks rendered.
void CMMWaveDev::Go(bool startThread)
{
  m_lLastDevicePosition = 0;
  if (m_pTimeMaster && SyncOn())
    m_pSync->lastClock = m_pTimeMaster->GetClockCount();
  const bool altTiming = m_pConfig->m_bAltTiming != 0;
  m_bStartToReport = false;
  if (m_pActiveOut && m_pActiveOut->IsOpen()) {
    m_lStartPosition = m_pActiveOut->set->positionBase;
    m_bStartToReport = m_pTimeAdvise && !SyncOn() && !altTiming;
    Fill();
    // The listener is told the start position before the first device is restarted.
    if (m_pTimeAdvise)
      m_pTimeAdvise->OnStart(m_pActiveOut->set->positionBase);
    const DWORD now = timeGetTime();
    for (int o = 0; o < m_nOutputs; ++o) {
      CMMStream& stream = m_pOutputs[o];
      if (!stream.IsOpen())
        continue;
      stream.set->lastTime = now;
      // Where the device stood before it was let go: what it takes in as it
      // restarts (and counts as played) is then an advance the start watch
      // sees as too fast to be play.
      DWORD stood = 0;
      const bool watched = m_bStartToReport && &stream == m_pActiveOut &&
                           m_pCore->OutGetPosition(stream.set, &stood) == MMSYSERR_NOERROR;
      const double restarted = SecondsNow();
      m_pCore->OutRestart(stream.set);
      DWORD at = 0;
      // The counter read just after the restart becomes the zero point that DevicePosition
      // subtracts. If the device stood at 300 and reads 480 here, startOffset is 480, a later
      // reading of 1480 means 1000 samples played, and the start watch begins at -180.
      if ((altTiming || m_bStartToReport) && m_pCore->OutGetPosition(stream.set, &at) == MMSYSERR_NOERROR)
        stream.startOffset = static_cast<long>(at);
      if (watched)
        m_startWatch.Start(static_cast<long>(stood) - stream.startOffset, restarted);
    }
  }
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    if (!input.IsOpen())
      continue;
    m_pCore->InStart(input.set);
    DWORD at = 0;
    if (altTiming && m_pCore->InGetPosition(input.set, &at) == MMSYSERR_NOERROR)
      input.startOffset = static_cast<long>(at);
  }
  // Set before the thread resumes, so that its first tick already finds a playing run.
  m_state = RunPlaying;
  if (!startThread)
    return;
  m_thread.SetInterval(5);
  // Refilling must not wait behind other threads; Stop lowers the priority again.
  m_thread.SetPriority(THREAD_PRIORITY_TIME_CRITICAL);
  m_thread.Resume();
}

// Moves a prepared run to another position and renders its ring again without opening or closing a
// device. m_lPosition is set first because PrepareVoices reads it, and the voices come before the
// blocks that are mixed with them.
HRESULT CMMWaveDev::RenderFrom(long position)
{
  m_lPosition = position;
  for (int o = 0; o < m_nOutputs; ++o) {
    m_pOutputs[o].position = position;
    m_pOutputs[o].set->positionBase = position;
  }
  m_hrHalfway = S_OK;
  if (AudRunGuarded(&PrepareVoicesGuarded, this, nullptr) != AudGuardDone)
    return AudSetHR(E_ABORT);
  if (FAILED(m_hrHalfway))
    return AudSetHR(m_hrHalfway);
  const HRESULT hr = RenderAllBlocks();
  return FAILED(hr) ? AudSetHR(hr) : S_OK;
}

// The deferred start is noted only once the rendering has succeeded. The run is not started here,
// so m_state stays as it was.
HRESULT CMMWaveDev::Relocate(long position)
{
  const HRESULT hr = RenderFrom(position);
  if (FAILED(hr))
    return hr;
  m_lDeferredStart = position;
  return S_OK;
}

// FinishStop refuses a playing or scrubbing run, so buffers are never resized while such a run
// uses them.
HRESULT CMMWaveDev::ReleaseRunAndSizeBuffers()
{
  if (m_state != RunIdle) {
    const HRESULT hr = FinishStop();
    if (FAILED(hr))
      return hr;
  }
  return FixRateAndSizeBuffers();
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::Start()
{
  if (m_state == RunPlaying)
    return S_OK;
  if (m_state != RunPrerolled && m_state != RunStopped)
    return AudSetHR(E_FAIL);
  const long rate = static_cast<long>(m_pFormat->nSamplesPerSec);
  if (m_pTimeMaster && m_pActiveOut) {
    const long master = m_pTimeMaster->GetSampleTime();
    const long here = m_pActiveOut->set->positionBase;
    // More than half a second between master and run means the rendered blocks are of no use. At
    // 44100 Hz, with the run at 0 and the master at 100000, the gap exceeds 22050 and the run is
    // rendered again from 188200, two seconds ahead of the master.
    const long apart = master > here ? master - here : here - master;
    if (apart > rate / 2)
      return Relocate(master + 2 * rate);
  }
  m_lDeferredStart = -1;
  for (int o = 0; o < m_nOutputs; ++o) {
    m_pOutputs[o].set->scrubHold = 0;
    m_pOutputs[o].set->nesting = 0;
  }
  for (int i = 0; i < m_nInputs; ++i) {
    m_pInputs[i].set->scrubHold = 0;
    m_pInputs[i].set->nesting = 0;
  }
  Go();
  return S_OK;
}

// Halts the run but keeps its devices open; FinishStop releases them. A prerolled run has played
// nothing, so its stop position is simply its start. Stopping twice does no harm, while an idle or
// scrubbing run is refused.
HRESULT STDMETHODCALLTYPE CMMWaveDev::Stop()
{
  // Stopping writes what the inputs hold and closes the run's files.
  CDeviceWriteLock lock(&m_lock);
  if (m_state == RunStopped)
    return S_OK;
  if (m_state == RunPrerolled) {
    m_bRecording = 0;
    m_state = RunStopped;
    m_lStopPosition = m_lPosition;
    return S_OK;
  }
  if (m_state != RunPlaying)
    return AudSetHR(E_FAIL);
  m_thread.Suspend();
  m_thread.SetPriority(THREAD_PRIORITY_IDLE);
  {
    // A tick under way ends before the devices pause; none starts after.
    CSectionLock tick(&m_tickLock);
    m_bStopping = 1;
    // Read while m_state is still RunPlaying, since in RunStopped CurrentPosition would return the
    // old m_lStopPosition.
    m_lStopPosition = CurrentPosition(true);
    for (int o = 0; o < m_nOutputs; ++o) {
      m_pOutputs[o].set->adviseMark = 0;
      m_pOutputs[o].set->syncMark = 0;
      if (m_pOutputs[o].IsOpen())
        m_pCore->OutPause(m_pOutputs[o].set);
    }
    // The last input buffers are taken in before the recording flag and the range index are
    // cleared, because WriteRecordedPart decides by both what belongs in the takes.
    StopInputsTakingIn();
    m_bRecording = 0;
    m_nRangeIndex = 0;
    // The punch ends with the run; with m_lPunchIn at -1 the next StartRecord opens a manual
    // range.
    m_lPunchIn = -1;
    m_lPunchOut = -1;
    m_bPunchArmed = 0;
    m_bLoopRecording = 0;
    m_state = RunStopped;
  }
  // Called after the tick lock is released, though m_lock is still held.
  if (m_pTimeAdvise)
    m_pTimeAdvise->OnStop();
  m_bStopping = 0;
  return S_OK;
}

// Releases a stopped or prerolled run and returns to idle. After a stop the next run starts where
// this one stopped; a run that was only prerolled keeps its start position.
HRESULT STDMETHODCALLTYPE CMMWaveDev::FinishStop()
{
  // Stopping writes what the inputs hold and closes the run's files.
  CDeviceWriteLock lock(&m_lock);
  if (m_state == RunIdle)
    return S_OK;
  if (m_state != RunStopped && m_state != RunPrerolled)
    return AudSetHR(E_FAIL);
  if (m_state == RunPrerolled)
    m_bRecording = 0;
  // On failure m_state is unchanged, so FinishStop can be called again.
  const HRESULT closed = CloseOutputs();
  if (FAILED(closed))
    return closed;
  CloseInputs();
  if (m_state == RunStopped)
    m_lPosition = m_lStopPosition;
  // The result is kept for later, so that the mixdown files are closed and the state becomes idle
  // even if the takes fail.
  const HRESULT takes = TakesIntoClips();
  {
    // Taken inside m_lock, in the same order as in Stop, so the two cannot block each other.
    CSectionLock tick(&m_tickLock);
    CloseMixdownFiles();
  }
  m_state = RunIdle;
  // Clears only the flag of this run. The take tracks stay in m_takes, and PreRoll sets the flag
  // from them again.
  m_bRecordArmed = 0;
  if (FAILED(takes))
    return takes;
  // Too little room matters only to a run that writes files (takes,
  // mixdown); a run that only plays has lost nothing.
  if (m_bDiskFull && m_bRunWrites) {
    m_bDiskFull = 0;
    return AudSetHR(AUD_E_WRITE);
  }
  return S_OK;
}
