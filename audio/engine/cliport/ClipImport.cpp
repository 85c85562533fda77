// Import of wave files into clips: CAudEventImp::Import and the clip's
// ImportNative and ImportRiffWave.
#include "audio/engine/cliport/ClipImport.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/import/WaveImporter.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/transport/AudTransport.h"

IFileSys* CClipImport::TargetFileSys()
{
  IFileSys* fs = CAudEngine::GetFileSys();
  return fs ? fs : &AudGetOwnFileSys();
}

int CAudEventImp::Import(IFileSys* fileSys, int copy, const char* path, long offset, CAudEvent* clips[2])
{
  if (!path || !fileSys || !clips || !clips[0])
    return AudFailWith(E_INVALIDARG);

  // Tells the device the rate again, so that the import converts to the
  // rate the device really runs at.
  CAudTransport::SetSampleRate(CAudTransport::GetSampleRate());

  CWaveImporter importer;
  importer.m_pSourceFileSys = fileSys;
  importer.m_pszSourcePath = path;
  importer.m_lSourceOffset = offset;
  importer.m_pTargetFileSys = CClipImport::TargetFileSys();
  importer.m_lSampleRate = CAudTransport::GetSampleRate();
  importer.m_bMono = clips[1] == nullptr;
  importer.m_bAlwaysCopy = copy;
  if (FAILED(importer.Convert()))
    return 0; // the importer left its cause in theAudHR

  // The source itself, used in place: never the engine's to delete.
  const bool inPlace = importer.m_szResult[1][0] == '\0' &&
                       std::strcmp(importer.m_szResult[0], path) == 0;
  // Made files that no region took are deleted when the import fails, so
  // that nothing is left behind unreferenced.
  auto dropFrom = [&](int first, HRESULT hr) {
    for (int j = first; j < 2 && !inPlace; ++j) {
      if (importer.m_szResult[j][0] != '\0')
        importer.m_pTargetFileSys->Delete(importer.m_szResult[j]);
    }
    return AudFailWith(hr);
  };
  for (int i = 0; i < 2; ++i) {
    if (!clips[i] || importer.m_szResult[i][0] == '\0')
      continue;
    if (!CAudEventImp::AllocImp(clips[i]->GetImpRef()))
      return dropFrom(i, E_OUTOFMEMORY);
    CRegion region;
    if (!region.Init(importer.m_szResult[i]))
      return dropFrom(i, AUD_E_CREATE);
    if (inPlace)
      region.GetFileRef()->SetExternal(TRUE);
    // A failed paste drops the region, and with it its file.
    if (!(*clips[i]->GetImpRef())->PasteRegion(region, 0))
      return dropFrom(i + 1, static_cast<HRESULT>(theAudHR));
  }
  return 1;
}

int CAudEvent::ImportNative(const char* path, CAudEvent* right)
{
  CAudEvent* clips[2] = {this, right};
  IFileSys* fs = CAudEngine::GetFileSys();
  if (!fs)
    return AudFailWith(E_INVALIDARG);
  return CAudEventImp::Import(fs, 0, path, 0, clips);
}

int CAudEvent::ImportRiffWave(const char* path, CAudEvent* second, long offset, int copy)
{
  CAudEvent* clips[2] = {this, second};
  return CAudEventImp::Import(&AudGetOwnFileSys(), copy || theAudCfg.m_bCopyOnImport, path, offset, clips);
}
