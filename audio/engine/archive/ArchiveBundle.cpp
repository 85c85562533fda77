// CAudArchive: preparing a bundle's audio for the song read from it next.
#include "audio/engine/archive/AudArchive.h"

#include <cstring>

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/files/IFile.h"
#include "audio/engine/import/WaveImporter.h"

namespace {

// The sample rate of the wave file path on the engine's own file system; 0
// when it cannot be opened or has no format.
long BundleRate(const char* path)
{
  IFile* file = nullptr;
  HRESULT hr = AudGetOwnFileSys().Open(path, AUD_FILE_READ, 0, &file);
  if (FAILED(hr) || !file) {
    AudSetHR(FAILED(hr) ? hr : AUD_E_FILEREF);
    return 0;
  }
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  hr = file->GetWaveFormat(&format, sizeof format);
  file->Release();
  if (FAILED(hr) || format.nSamplesPerSec == 0) {
    AudSetHR(FAILED(hr) ? hr : AUD_E_BADFORMAT);
    return 0;
  }
  return static_cast<long>(format.nSamplesPerSec);
}

}  // namespace

int CAudArchive::PreLoadBundle(const char* path)
{
  IFileSys* driverFs = CAudEngine::GetFileSys();
  if (!driverFs)
    return 1;
  if (!path)
    return AudFailWith(E_INVALIDARG);
  const long rate = BundleRate(path);
  if (rate == 0)
    return 0;
  if (IWaveDev* device = CAudEngine::GetWaveDev()) {
    const HRESULT hr = device->SetSampleRate(rate);
    if (FAILED(hr))
      return AudFailWith(hr);
  }
  // The bundle's wave data become a data file of their own, which the
  // song's "**" references then name.
  CWaveImporter importer;
  importer.m_pSourceFileSys = &AudGetOwnFileSys();
  importer.m_pszSourcePath = path;
  importer.m_lSourceOffset = 0;
  importer.m_pTargetFileSys = driverFs;
  importer.m_lSampleRate = rate;
  importer.m_bMono = 1;
  importer.m_bAlwaysCopy = 1;
  if (FAILED(importer.Convert()))
    return 0;
  ArchiveTables().SetBundleDataFile(importer.m_szResult[0]);
  return 1;
}
