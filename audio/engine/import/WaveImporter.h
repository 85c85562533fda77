// CWaveImporter: brings a PCM wave file into the engine's own form, 16-bit
// mono at the engine's sample rate. The Audio Compression Manager converts
// rate and sample size; a stereo source is then split into a left and a right
// file, or mixed into one. The outputs are new temporary files ("CV" names)
// in the data folder of the target file system. A source that already has
// the engine's form may be used where it is.
//
// The caller fills the public fields of one request and calls Convert.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include "audio/engine/AudApi.h"

struct IFile;
struct IFileSys;

class VLWAUD_API CWaveImporter
{
public:
  enum { MaxPath = 260 };

  // Everything null or 0, the rate -1 (the engine's).
  CWaveImporter();

  // Runs the request. S_OK with the made files (or the source itself) in
  // m_szResult; on failure no output file is left, the result paths are
  // empty and the failure is also in theAudHR (E_ABORT when the user
  // cancelled).
  HRESULT Convert();

  // Converts all of source through stream into left (and right, for a
  // stereo source split in two; null otherwise). Failures are also stored
  // in theAudHR.
  static HRESULT Transcode(HACMSTREAM stream, IFile* source, const WAVEFORMATEX* sourceFormat,
                           IFile* left, IFile* right);

  IFileSys* m_pSourceFileSys;
  const char* m_pszSourcePath;
  long m_lSourceOffset;       // byte offset of the RIFF form in the source file
  IFileSys* m_pTargetFileSys; // the outputs go to its data folder
  long m_lSampleRate;         // at or below 0: the transport's rate
  int m_bMono;                // a stereo source becomes one mixed file
  int m_bAlwaysCopy;          // 0 lets a source of the engine's form be used in place
  char m_szResult[2][MaxPath]; // left (or only) and right output; "" when not made

  CWaveImporter(const CWaveImporter&) = delete;
  CWaveImporter& operator=(const CWaveImporter&) = delete;

private:
  HRESULT ConvertOpened(IFile* source, const WAVEFORMATEX& sourceFormat, long rate,
                        IFile* (&outputs)[2]);
  bool CanUseInPlace(const WAVEFORMATEX& sourceFormat, const WAVEFORMATEX& targetFormat) const;
};
