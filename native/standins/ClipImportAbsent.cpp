// Importing a wave file into clips as the native build has it. An import
// converts through the Audio Compression Manager, which the native program
// does not have, so it fails with E_NOTIMPL (in theAudHR) and changes
// nothing. The native build compiles this file in place of
// audio/engine/cliport/ClipImport.cpp; it defines the calls native code
// reaches.
#include "audio/engine/cliport/ClipImport.h"

#include "audio/engine/entry/AudErrors.h"

int CClipImport::ImportRiffWave(CAudEvent*, const char*, CAudEvent*, long, int)
{
  return AudFailWith(E_NOTIMPL);
}
