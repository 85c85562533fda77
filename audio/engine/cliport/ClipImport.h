// CClipImport: where the wave files the engine makes for clips go (imports
// converted or copied into the engine's form, stretch results). The import
// itself is CAudEventImp::Import with the clip's ImportNative and
// ImportRiffWave, defined in ClipImport.cpp.
#pragma once

#include "audio/engine/AudApi.h"

struct IFileSys;

class VLWAUD_API CClipImport
{
public:
  // The driver's file system, or the engine's own disk file system while no
  // driver is loaded.
  static IFileSys* TargetFileSys();
};
