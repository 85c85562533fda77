/*
 * Measures wave outputs and their paired inputs through the wave core and stores one line of
 * figures per sample rate in the settings file. Run asks the user, opens the log and takes each
 * device through Inspect and TestDevice. The three measurements keep a fixed order: the offset
 * test sizes its buffers from the DMA sizes found first, and the duplex check reads which formats
 * opened. Results pass between them in arrays indexed by format, 0 to 3 stereo and 4 to 7 mono.
 * m_nErrors holds the outcome: 0 for success, a positive count of errors, or -1 after a cancel.
 */
#include "audio/mmdriver/profiler/DeviceProfiler.h"

#include <cstdio>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/device/DevicePairing.h"
#include "audio/mmdriver/dialogs/MMDialogContext.h"
#include "audio/mmdriver/entry/MMModule.h"
#include "audio/mmdriver/profiler/ProfilerDialog.h"

namespace {

// Mono first; the 48000 Hz formats (3 and 7) are never measured but take
// the result just found for 44100 Hz.
const int kTestOrder[CMMProfiler::Formats] = {4, 5, 6, 7, 0, 1, 2, 3};
// Indexed by format % 4. Format 6, for example, gives 6 % 4 = 2, so 44100 Hz, and being 4 or more
// it is mono.
const DWORD kDeviceProfilerRates[4] = {11025, 22050, 44100, 48000};
// Holds about 2.9 seconds at 11025 Hz mono (22050 bytes a second) but only about 0.37 seconds at
// 44100 Hz stereo (176400 bytes a second).
const long kInputBufferBytes = 64512;
const long kDuplexBufferBytes = 4096;
// Written to the profile for a format whose size is still 0 after the tests.
const long kDefaultDmaBytes = 8192;

bool Is48k(int format) { return format % 4 == 3; }
DWORD RateOf(int format) { return kDeviceProfilerRates[format % 4]; }
WORD ChannelsOf(int format) { return format >= 4 ? 1 : 2; }

// The result keeps its trailing backslash, so a file name can be appended directly. A path without
// a backslash gives an empty string, which makes that file name relative.
std::string FolderOf(const char* path)
{
  const char* slash = std::strrchr(path, '\\');
  return slash ? std::string(path, static_cast<size_t>(slash - path + 1)) : std::string();
}

} // namespace

// The core, settings and clock stay the caller's and must outlive the profiler. The arrays are
// cleared here too, so the result getters are valid before any run.
CMMProfiler::CMMProfiler(IWaveCore* core, CMMConfig* config, HINSTANCE module, IProfilerClock* clock)
    : m_pCore(core), m_pConfig(config), m_hModule(module), m_pClock(clock ? clock : &SystemProfilerClock()),
      m_pFormat(nullptr), m_pDialog(nullptr), m_nErrors(0), m_nWarnings(0)
{
  std::memset(m_dmaSize, 0, sizeof m_dmaSize);
  std::memset(m_offset, 0, sizeof m_offset);
  std::memset(m_fullDuplex, 0, sizeof m_fullDuplex);
  std::memset(m_inputOpened, 0, sizeof m_inputOpened);
  std::memset(m_outputOpened, 0, sizeof m_outputOpened);
}

CMMProfiler::~CMMProfiler()
{
  delete m_pDialog;
}

std::string CMMProfiler::String(UINT id) const
{
  return MMLoadText(m_hModule, id);
}

int CMMProfiler::Ask(HWND owner, const std::string& text, UINT style) const
{
  return MessageBoxA(owner, text.c_str(), String(IDS_MM_PROFILE_TITLE).c_str(), style);
}

// Works through the devices on the calling thread and returns only after the closing message box.
// A No to the first question, a missing core format or a log that cannot be created ends it before
// any device is touched.
BOOL CMMProfiler::Run(BOOL firstTime, HWND parent)
{
  const std::string prompt = firstTime ? String(IDS_MM_PROFILE_FIRST) + String(IDS_MM_PROFILE_FIRST2) +
                                             String(IDS_MM_PROFILE_FIRST3) + String(IDS_MM_PROFILE_FIRST4)
                                       : String(IDS_MM_PROFILE_ASK) + String(IDS_MM_PROFILE_ASK2);
  if (Ask(parent, prompt, MB_ICONINFORMATION | MB_YESNO) != IDYES)
    return FALSE;

  const IWaveDeviceList& devices = m_pConfig->Devices();
  const UINT outputs = devices.OutputCount();
  m_pFormat = m_pCore->GetFormat();
  if (!m_pFormat) {
    // Reported as a failure: a run that measured nothing did not succeed.
    AudSetHR(E_OUTOFMEMORY);
    return FALSE;
  }
  m_iniPath = m_pConfig->GetIniFileName();
  m_shippedPath = m_pConfig->GetShippedProfilesName();
  m_logPath = FolderOf(m_iniPath.c_str()) + "VevuDazu.Txt";
  if (!m_log.Create(m_logPath.c_str()))
    return FALSE;

  std::memset(m_dmaSize, 0, sizeof m_dmaSize);
  std::memset(m_offset, 0, sizeof m_offset);
  std::memset(m_fullDuplex, 0, sizeof m_fullDuplex);
  std::memset(m_inputOpened, 0, sizeof m_inputOpened);
  std::memset(m_outputOpened, 0, sizeof m_outputOpened);
  // m_pFormat points into the core, and SetFormat overwrites it for every test. The copy is put
  // back after the last device, so the core ends up with the format it had.
  const WAVEFORMATEX savedFormat = *m_pFormat;
  delete m_pDialog;
  m_pDialog = new CProfilerDialog(m_hModule, parent);
  m_pDialog->Create();
  m_nErrors = 0;
  m_nWarnings = 0;

  // A false from Inspect skips one device and the run goes on. A false from TestDevice means a
  // cancel or a failed buffer allocation and ends the run, leaving later devices untested.
  for (UINT d = 0; d < outputs && d < MaxWaveDevices; ++d) {
    int input = -1;
    std::string outSection, inSection, outName, inName;
    if (!Inspect(static_cast<int>(d), &input, &outSection, &inSection, &outName, &inName))
      continue;
    if (!TestDevice(static_cast<int>(d), input, outSection, inSection, outName, inName))
      break;
  }

  if (m_pDialog->GetHWnd()) {
    ShowWindow(m_pDialog->GetHWnd(), SW_HIDE);
    DestroyWindow(m_pDialog->GetHWnd());
  }
  delete m_pDialog;
  m_pDialog = nullptr;
  *m_pFormat = savedFormat;

  std::string message;
  // Refused formats are mentioned only in a run without errors; they are warnings and do not make
  // the result FALSE.
  if (m_nErrors == 0) {
    message = String(IDS_MM_PROFILE_DONE);
    if (m_nWarnings > 0)
      message += String(IDS_MM_PROFILE_SOME_RATES);
  } else if (m_nErrors < 0) {
    message = String(IDS_MM_PROFILE_CANCELLED);
  } else {
    message = String(IDS_MM_PROFILE_FAILED) + String(IDS_MM_PROFILE_FAILED2);
  }
  m_log.Print("\r\n%s\r\n", message.c_str());
  m_log.Close();
  Ask(parent, message, MB_ICONINFORMATION | MB_OK);
  return m_nErrors == 0;
}

// Fills in the input number, profile section names and device names that TestDevice needs. False
// has three meanings: the capabilities could not be read, which counts as an error; the output has
// no partner input; or the user accepted the shipped profile. The last two leave the error count
// alone.
bool CMMProfiler::Inspect(int d, int* input, std::string* outSection, std::string* inSection,
                          std::string* outName, std::string* inName)
{
  const IWaveDeviceList& devices = m_pConfig->Devices();
  WAVEOUTCAPSA outCaps = {};
  MMRESULT mm = devices.OutputCaps(static_cast<UINT>(d), &outCaps);
  if (mm != MMSYSERR_NOERROR) {
    m_log.Print("Error %u getting waveOut caps\r\n", mm);
    Error();
    return false;
  }
  const WaveDeviceIdentity outId = IdentityOf(outCaps);
  *outSection = CMMConfig::ProfileSectionName(outId);
  *outName = outId.name;
  m_log.Print("\r\n[%s] '%s' Fmt=%08lX Chan=%u Support=%08lX\r\n", outSection->c_str(), outId.name,
              static_cast<unsigned long>(outCaps.dwFormats), static_cast<unsigned>(outCaps.wChannels),
              static_cast<unsigned long>(outCaps.dwSupport));

  const DevicePairing pairing = PairWaveDevices(devices, false);
  *input = pairing.partner[d];
  if (*input == -1) {
    m_log.Print("This driver supports playback only.  Skipping...\r\n");
    return false;
  }
  WAVEINCAPSA inCaps = {};
  mm = devices.InputCaps(static_cast<UINT>(*input), &inCaps);
  if (mm != MMSYSERR_NOERROR) {
    m_log.Print("Error %u getting waveIn caps\r\n", mm);
    Error();
    return false;
  }
  const WaveDeviceIdentity inId = IdentityOf(inCaps);
  *inSection = CMMConfig::ProfileSectionName(inId);
  *inName = inId.name;
  m_log.Print("[%s] '%s' Fmt=%08lX Chan=%u\r\n", inSection->c_str(), inId.name,
              static_cast<unsigned long>(inCaps.dwFormats), static_cast<unsigned>(inCaps.wChannels));

  char keys[64] = "";
  // With a null key the call lists the section's key names, so a result of 0 means the section is
  // absent or empty. The list may be cut off at 64 bytes, as only zero or non-zero matters.
  if (GetPrivateProfileStringA(outSection->c_str(), nullptr, "", keys, sizeof keys, m_shippedPath.c_str()) == 0)
    return true;
  // A shipped profile exists: the user may take it instead of testing.
  char question[512];
  std::snprintf(question, sizeof question, String(IDS_MM_PROFILE_SHIPPED).c_str(), outId.name);
  if (Ask(m_pDialog->GetHWnd(), question, MB_ICONQUESTION | MB_YESNO) != IDYES)
    return true;
  // A null key name deletes the whole section, so no earlier measurement of either device remains
  // in the settings file.
  WritePrivateProfileStringA(outSection->c_str(), nullptr, nullptr, m_iniPath.c_str());
  WritePrivateProfileStringA(inSection->c_str(), nullptr, nullptr, m_iniPath.c_str());
  // With all three names null the call flushes the cached settings file to disk.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_iniPath.c_str());
  return false;
}

// The profile is written only after all three measurements return true, so a cancel halfway leaves
// the device's stored sections as they were.
bool CMMProfiler::TestDevice(int d, int input, const std::string& outSection, const std::string& inSection,
                             const std::string& outName, const std::string& inName)
{
  m_pDialog->ShowDevice(outName.c_str());
  if (!FindDmaBufferSizes(input) || !FindBufferOffsets(d) || !CheckFullDuplex(d, input))
    return false;
  WriteProfile(outSection, inSection, outName, inName);
  return true;
}

void CMMProfiler::WriteProfile(const std::string& outSection, const std::string& inSection,
                               const std::string& outName, const std::string& inName)
{
  // Replaces the zeros in the member array itself, so DmaSize also reports 8192 for such a format
  // afterwards.
  for (long& size : m_dmaSize) {
    if (size == 0)
      size = kDefaultDmaBytes;
  }
  m_log.Print("\r\n--- Write to %s ---\r\n", m_iniPath.c_str());
  const char* ini = m_iniPath.c_str();
  // Each key is a rate index from 0 to 3, and its line joins the stereo format k with the mono
  // format k + 4.
  for (int k = 0; k < 4; ++k) {
    char key[2] = {static_cast<char>('0' + k), '\0'};
    char value[128];
    // The 2s and 3s are fixed text. With stereo size 4096 and offset 0, mono size 2048 and offset
    // -1, and full duplex in both, the line reads "4096 2 0 3 2048 2 -1 3 1 1".
    std::snprintf(value, sizeof value, "%u 2 %d 3 %u 2 %d 3 %d %d", static_cast<unsigned>(m_dmaSize[k]),
                  m_offset[k], static_cast<unsigned>(m_dmaSize[k + 4]), m_offset[k + 4], m_fullDuplex[k],
                  m_fullDuplex[k + 4]);
    // Output and input sections get identical figures, as these belong to the pair; only the Name
    // entries differ.
    WritePrivateProfileStringA(outSection.c_str(), key, value, ini);
    WritePrivateProfileStringA(inSection.c_str(), key, value, ini);
    m_log.Print("%s=%s\r\n", key, value);
  }
  WritePrivateProfileStringA(outSection.c_str(), "Name", outName.c_str(), ini);
  WritePrivateProfileStringA(inSection.c_str(), "Name", inName.c_str(), ini);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini);
  m_log.Print("%s=%s\r\n", "Name", outName.c_str());
}

// The run blocks its thread, so no other loop on it serves the window meanwhile. Without this the
// dialog would not repaint and a press of Cancel would never arrive. IsDialogMessageA comes first
// so that the dialog's keyboard handling works.
void CMMProfiler::DispatchPending()
{
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (m_pDialog && m_pDialog->GetHWnd() && IsDialogMessageA(m_pDialog->GetHWnd(), &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Called before each format. Pending messages are dispatched before the flag is read, so a waiting
// Cancel takes effect at this step; one pressed during a measurement waits until that format is
// finished.
bool CMMProfiler::Step()
{
  m_pDialog->Step();
  DispatchPending();
  if (m_pDialog->ShouldContinue())
    return true;
  m_log.Print("Aborted by user\r\n");
  // Replaces any errors counted so far. Error leaves negative values alone, so a cancel stays a
  // cancel to the end of the run.
  m_nErrors = -1;
  return false;
}

// The open calls take no format argument, so this must run before them. Format 2, for example,
// becomes 44100 Hz with 2 channels, a block of 4 bytes and 176400 bytes a second.
void CMMProfiler::SetFormat(int format)
{
  const WORD channels = ChannelsOf(format);
  m_pFormat->wFormatTag = WAVE_FORMAT_PCM;
  m_pFormat->nChannels = channels;
  m_pFormat->nSamplesPerSec = RateOf(format);
  m_pFormat->wBitsPerSample = 16;
  m_pFormat->nBlockAlign = static_cast<WORD>(channels * 2);
  m_pFormat->nAvgBytesPerSec = RateOf(format) * channels * 2;
  m_pFormat->cbSize = 0;
}

void CMMProfiler::LogFormat(int format)
{
  m_log.Print("%lu Hz (%s) ", static_cast<unsigned long>(RateOf(format)), format >= 4 ? "M" : "S");
}

// For each measured format it opens the input, records into a single large buffer and takes the
// size from the core's MeasureDmaFill. A failed step is logged and the loop moves on; only a
// cancel or a failed allocation returns false.
bool CMMProfiler::FindDmaBufferSizes(int input)
{
  m_log.Print("\r\n--- FindDmaBufferSizes ---\r\n");
  WaveBufferSet* set = m_pCore->AllocBufferSet(1, kInputBufferBytes);
  if (!set) {
    m_log.Print("Failed allocating waveIn memory\r\n");
    Error();
    return false;
  }
  set->stampMark = 1;
  set->traceIsr = static_cast<int16_t>(m_pConfig->m_nTraceISR);
  // Lives across the loop passes: a format that does not open is given the size of the format
  // before it, or 0 if there was none.
  long size = 0;
  for (int format : kTestOrder) {
    if (!Step()) {
      m_pCore->FreeBufferSet(set);
      return false;
    }
    LogFormat(format);
    if (Is48k(format)) {
      m_log.Print("[from 44kHz] ");
      // kTestOrder puts 44100 Hz directly before 48000 Hz, so the entry at format - 1 is ready: 7
      // copies 6 and 3 copies 2.
      size = m_dmaSize[format - 1];
      m_inputOpened[format] = m_inputOpened[format - 1];
      m_dmaSize[format] = size;
      m_log.Print("Size = %u\r\n", static_cast<unsigned>(size));
      continue;
    }
    SetFormat(format);
    MMRESULT mm = m_pCore->InOpen(set, static_cast<UINT>(input), kWaveCoreCallbackFlags);
    // A refusal to open is taken as a rate the device lacks, so it counts as a warning and not as
    // an error.
    if (mm != MMSYSERR_NOERROR) {
      m_log.Print("Warning: Open waveIn returned %u\r\n", mm);
      ++m_nWarnings;
    } else {
      m_inputOpened[format] = 1;
      WAVEHDR& header = set->Header(0);
      // Gives every test the same known content, so that no recording from the format before is
      // left in the buffer.
      std::memset(set->data[0], 0x7F, kInputBufferBytes);
      header.dwFlags = 0;
      header.dwBytesRecorded = 0;
      size = 0;
      int r = m_pCore->InPrepare(set, 0);
      // The first failing call ends the chain with size still 0. The stop, unprepare and close
      // below run in either case.
      if (r != MMSYSERR_NOERROR) {
        m_log.Print("Error %d preparing waveIn header\r\n", r);
        Error();
      } else if ((mm = m_pCore->InAddBuffer(set, 0)) != MMSYSERR_NOERROR) {
        m_log.Print("Error %u adding waveIn buffer\r\n", mm);
        Error();
      } else if ((mm = m_pCore->InStart(set)) != MMSYSERR_NOERROR) {
        m_log.Print("Error %u starting record\r\n", mm);
        Error();
      } else {
        size = m_pCore->MeasureDmaFill(set);
      }
      m_pCore->InStop(set);
      // A header still queued at the driver cannot be unprepared, so a late buffer gets one more
      // second to come back.
      if (set->outstanding > 0) {
        m_pClock->Wait(1000);
        m_log.Print("Warning: Timed out waiting for waveIn buffer to come back\r\n");
      }
      if ((r = m_pCore->InUnprepare(set, 0)) != MMSYSERR_NOERROR) {
        m_log.Print("Warning: Error %d unpreparing waveIn header\r\n", r);
      }
      if ((mm = m_pCore->InClose(set)) != MMSYSERR_NOERROR) {
        m_log.Print("Warning: Error %u closing waveIn device\r\n", mm);
      }
    }
    m_dmaSize[format] = size;
    m_log.Print("Size = %u\r\n", static_cast<unsigned>(size));
  }
  m_pCore->FreeBufferSet(set);
  return true;
}

// Queues two buffers of twice the DMA size on a paused output, restarts it and times the first
// buffer's completion. The delay is compared with the playing time of two and of three DMA blocks
// and stored as -1, 0 or 1.
bool CMMProfiler::FindBufferOffsets(int d)
{
  m_log.Print("\r\n--- FindBufferOffsets ---\r\n");
  for (int format : kTestOrder) {
    if (!Step())
      return false;
    LogFormat(format);
    if (Is48k(format)) {
      m_log.Print("[from 44kHz] ");
      m_offset[format] = m_offset[format - 1];
      m_outputOpened[format] = m_outputOpened[format - 1];
      m_log.Print("Offset = %d\r\n", m_offset[format]);
      continue;
    }
    const long e = m_dmaSize[format];
    // Without a DMA size there is nothing to size the buffers by, so the offset is recorded as 0
    // and the output is not opened.
    if (e == 0) {
      m_offset[format] = 0;
      m_log.Print("Offset = %d [size=%lu delay=%lu delta=%ld]\r\n", 0, 0UL, 0UL, 0L);
      continue;
    }
    SetFormat(format);
    const DWORD bytesPerSecond = m_pFormat->nAvgBytesPerSec;
    // Milliseconds needed to play two and three DMA blocks, multiplied in 64 bits and rounded
    // down. For 4096 bytes at 176400 bytes a second, t2 is 46 and t3 is 69.
    const DWORD t2 = static_cast<DWORD>(2LL * e * 1000 / bytesPerSecond);
    const DWORD t3 = static_cast<DWORD>(3LL * e * 1000 / bytesPerSecond);
    DWORD delay = 0;
    // Kept so that errors of this format can be told from those of earlier ones.
    const int errorsBefore = m_nErrors;
    WaveBufferSet* set = m_pCore->AllocBufferSet(2, 2 * e);
    if (!set) {
      m_log.Print("Error allocating waveOut memory\r\n");
      Error();
    } else {
      set->stampMark = 1;
      MMRESULT mm = m_pCore->OutOpen(set, static_cast<UINT>(d), kWaveCoreCallbackFlags);
      if (mm != MMSYSERR_NOERROR) {
        m_log.Print("Warning: Open waveOut returned %u\r\n", mm);
        ++m_nWarnings;
      } else {
        m_outputOpened[format] = 1;
        bool ok = true;
        for (int i = 0; i < 2 && ok; ++i) {
          if ((mm = m_pCore->OutPrepare(set, i)) != MMSYSERR_NOERROR) {
            m_log.Print("Error %u preparing waveOut header\r\n", mm);
            Error();
            ok = false;
          }
        }
        // Pausing before the writes lets both buffers queue up first, so playback starts at the
        // known moment of the restart.
        if (ok && (mm = m_pCore->OutPause(set)) != MMSYSERR_NOERROR) {
          m_log.Print("Error %u pausing waveOut device\r\n", mm);
          Error();
          ok = false;
        }
        // The completion callback stamps this entry. It must be zero before the writes, because a
        // non-zero value is read below as a finished first buffer.
        set->tableA[0] = 0;
        for (int i = 0; i < 2 && ok; ++i) {
          if ((mm = m_pCore->OutWrite(set, i)) != MMSYSERR_NOERROR) {
            m_log.Print("Error %u adding waveOut buffer\r\n", mm);
            Error();
            ok = false;
          }
        }
        if (ok) {
          // Waits as long as the first buffer would play. A device that honours the pause has
          // finished nothing by then.
          m_pClock->Wait(t2);
          if (set->tableA[0] != 0) {
            // The device played while paused: it counts as late.
            m_log.Print("Warning: Driver doesn't obey waveOutPause on an empty queue\r\n");
            // The bare clock reading stands in for a delay. It is normally far above t3, which
            // gives an offset of 1.
            delay = m_pClock->Now();
          } else {
            const DWORD restarted = m_pClock->Now();
            if ((mm = m_pCore->OutRestart(set)) != MMSYSERR_NOERROR) {
              m_log.Print("Error %u restarting waveOut device\r\n", mm);
              Error();
            } else {
              // The two buffers together play for about 2 * t2, so this leaves a margin of one
              // more t2.
              m_pClock->Wait(3 * t2);
              if (set->outstanding == 0) {
                // Unsigned subtraction stays correct when the millisecond clock wraps between the
                // restart and the stamp.
                delay = static_cast<DWORD>(set->tableA[0]) - restarted;
              } else {
                m_log.Print("Warning: Timed out waiting for waveOut buffer to come back\r\n");
              }
            }
          }
        }
        // An error in any step of this format discards the measured delay.
        if (m_nErrors != errorsBefore)
          delay = 0;
        // The reset makes the driver hand back buffers it still holds, which has to happen before
        // they are unprepared.
        m_pCore->OutReset(set);
        if (set->outstanding > 0) {
          m_pClock->Wait(1000);
          m_log.Print("Warning: Timed out waiting for waveOut buffers to come back\r\n");
        }
        for (int i = 0; i < 2; ++i) {
          if ((mm = m_pCore->OutUnprepare(set, i)) != MMSYSERR_NOERROR) {
            m_log.Print("Warning: Error %u unpreparing waveOut header\r\n", mm);
          }
        }
        if ((mm = m_pCore->OutClose(set)) != MMSYSERR_NOERROR) {
          m_log.Print("Warning: Error %u closing waveOut device\r\n", mm);
        }
      }
      m_pCore->FreeBufferSet(set);
    }
    // With t2 = 46 and t3 = 69, a delay of 40 gives -1, 50 gives 0 and 80 gives 1. Both limits
    // themselves count as 0.
    m_offset[format] = delay < t2 ? -1 : delay > t3 ? 1 : 0;
    // The size in this log line is t2 in milliseconds, not a number of bytes, and delta is the
    // delay less t2.
    m_log.Print("Offset = %d [size=%lu delay=%lu delta=%ld]\r\n", m_offset[format], static_cast<unsigned long>(t2),
                static_cast<unsigned long>(delay), static_cast<long>(delay) - static_cast<long>(t2));
  }
  return true;
}

// Opens the output and then the input in the same format, without callbacks and without playing or
// recording. The pair counts as full duplex only when both are open together.
bool CMMProfiler::CheckFullDuplex(int d, int input)
{
  m_log.Print("\r\n--- CheckFullDuplex ---\r\n");
  WaveBufferSet* in = m_pCore->AllocBufferSet(1, kDuplexBufferBytes);
  if (!in) {
    m_log.Print("Failed allocating waveIn memory\r\n");
    Error();
    return false;
  }
  WaveBufferSet* out = m_pCore->AllocBufferSet(1, kDuplexBufferBytes);
  if (!out) {
    m_pCore->FreeBufferSet(in);
    m_log.Print("Failed allocating waveOut memory\r\n");
    Error();
    return false;
  }
  bool result = true;
  for (int format : kTestOrder) {
    // Leaves the loop instead of returning, so that both buffer sets are freed below.
    if (!Step()) {
      result = false;
      break;
    }
    LogFormat(format);
    if (Is48k(format)) {
      m_log.Print("[from 44kHz] ");
      m_fullDuplex[format] = m_fullDuplex[format - 1];
    } else if (m_inputOpened[format] || m_outputOpened[format]) {
      SetFormat(format);
      const bool outOpen = m_pCore->OutOpen(out, static_cast<UINT>(d), 0) == MMSYSERR_NOERROR;
      const bool inOpen = m_pCore->InOpen(in, static_cast<UINT>(input), 0) == MMSYSERR_NOERROR;
      m_fullDuplex[format] = outOpen && inOpen ? 1 : 0;
      if (inOpen)
        m_pCore->InClose(in);
      if (outOpen)
        m_pCore->OutClose(out);
    } else {
      // The formats after an unsupported one keep half duplex.
      m_log.Print("... skipping unsupported format\r\n");
      break;
    }
    m_log.Print(m_fullDuplex[format] ? "Full-duplex\r\n" : "Half-duplex\r\n");
  }
  m_pCore->FreeBufferSet(out);
  m_pCore->FreeBufferSet(in);
  return result;
}
