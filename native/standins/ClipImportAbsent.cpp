// Importing a wave file into clips as the native build has it. An import
// converts through the Audio Compression Manager, which the native program
// does not have, so it fails with E_NOTIMPL (in theAudHR) and changes
// nothing. The native build compiles this file in place of
// audio/engine/cliport/ClipImport.cpp.
#include "audio/engine/cliport/ClipImport.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/files/DosFileSys.h"

IFileSys* CClipImport::TargetFileSys()
{
  IFileSys* fs = CAudEngine::GetFileSys();
  return fs ? fs : &AudGetOwnFileSys();
}

int CAudEventImp::Import(IFileSys*, int, const char*, long, CAudEvent*[2])
{
  return AudFailWith(E_NOTIMPL);
}

int CAudEvent::ImportNative(const char*, CAudEvent*)
{
  return AudFailWith(E_NOTIMPL);
}

int CAudEvent::ImportRiffWave(const char*, CAudEvent*, long, int)
{
  return AudFailWith(E_NOTIMPL);
}
