// The device profiler: for every wave output and the input paired with it,
// it measures what the streaming engine needs to know of the card (the DMA
// transfer size of the input in each format, whether a freshly started
// output plays its first buffer a DMA block late or early, whether the pair
// plays and records at once) and writes the results as the devices'
// profile sections into the driver's settings file. Every step goes into
// the log "VevuDazu.Txt"; a modeless dialog shows progress and can cancel.
//
// A run is synchronous on the caller's thread; the completion callbacks
// stamp the test buffers. The figures depend on the card and its driver.
#pragma once

#include <string>

#include "audio/mmdriver/core/WaveCore.h"
#include "audio/mmdriver/profiler/ProfilerClock.h"
#include "audio/mmdriver/profiler/ProfilerLog.h"
#include "audio/mmdriver/settings/MMConfig.h"

class CProfilerDialog;

class VLWAUDMM_API CMMProfiler
{
public:
  enum { Formats = 8 };

  // module holds the strings, dialog and icons; the files lie beside the
  // settings file of config. The clock defaults to the system's.
  CMMProfiler(IWaveCore* core, CMMConfig* config, HINSTANCE module, IProfilerClock* clock = nullptr);
  ~CMMProfiler();

  // Asks the user, then profiles every device. firstTime: the run the
  // driver makes by itself on its first open (no parent); otherwise the one
  // the settings dialog asks for. Non-zero when the run ended without
  // errors; 0 when the user said No, cancelled, or a step failed.
  BOOL Run(BOOL firstTime, HWND parent);

  // The results of the last device tested, by format index.
  long DmaSize(int format) const { return m_dmaSize[format]; }
  int Offset(int format) const { return m_offset[format]; }
  int FullDuplex(int format) const { return m_fullDuplex[format]; }
  int Errors() const { return m_nErrors; }
  int Warnings() const { return m_nWarnings; }
  const std::string& LogPath() const { return m_logPath; }

  CMMProfiler(const CMMProfiler&) = delete;
  CMMProfiler& operator=(const CMMProfiler&) = delete;

private:
  std::string String(UINT id) const;
  int Ask(HWND owner, const std::string& text, UINT style) const;
  // Whether device d needs testing; its input in *input.
  bool Inspect(int d, int* input, std::string* outSection, std::string* inSection, std::string* outName,
               std::string* inName);
  bool TestDevice(int d, int input, const std::string& outSection, const std::string& inSection,
                  const std::string& outName, const std::string& inName);
  bool FindDmaBufferSizes(int input);
  bool FindBufferOffsets(int d);
  bool CheckFullDuplex(int d, int input);
  void WriteProfile(const std::string& outSection, const std::string& inSection, const std::string& outName,
                    const std::string& inName);
  // Steps the animation and lets the dialog work; false (logged, the run
  // counts as cancelled) when the user cancelled.
  bool Step();
  void DispatchPending();
  void SetFormat(int format);
  void LogFormat(int format);
  void Error() { if (m_nErrors >= 0) ++m_nErrors; }

  IWaveCore* m_pCore;
  CMMConfig* m_pConfig;
  HINSTANCE m_hModule;
  IProfilerClock* m_pClock;
  WAVEFORMATEX* m_pFormat;
  CProfilerDialog* m_pDialog;
  CProfilerLog m_log;
  std::string m_logPath;
  std::string m_iniPath;
  std::string m_shippedPath;
  long m_dmaSize[Formats];
  int m_offset[Formats];
  int m_fullDuplex[Formats];
  int m_inputOpened[Formats];
  int m_outputOpened[Formats];
  int m_nErrors;    // -1 after the user cancelled
  int m_nWarnings;  // formats a device would not open: rates it lacks
};
