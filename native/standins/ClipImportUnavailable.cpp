// CClipImport as the native build has it: importing converts through the
// Audio Compression Manager onto the driver's file system, neither of which
// the native build has (audio/engine/cliport/ClipImport.cpp is left out), so
// an import fails with E_NOTIMPL and the clips stay as they were.
#include "audio/engine/cliport/ClipImport.h"

#include "audio/engine/entry/AudErrors.h"

int CClipImport::ImportRiffWave(CAudEvent*, const char*, CAudEvent*, long, int)
{
  return AudFailWith(E_NOTIMPL);
}
