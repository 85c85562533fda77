// CClipImport: brings the audio of a wave file into clips. The file is
// made into the engine's form by CWaveImporter (converted or copied into the
// driver's data folder, or used where it is) and each resulting mono file
// becomes a region over the whole file at the start of its clip.
//
// Results are 1 for success and 0 for failure with the cause in theAudHR.
#pragma once

#include "audio/engine/AudApi.h"

class CAudEvent;
struct IFileSys;

class VLWAUD_API CClipImport
{
public:
  // Imports path from fileSys (offset: byte offset of the RIFF form in the
  // file) into clips[0] and, for a stereo file, clips[1] (right; may be
  // null, and then a stereo file is mixed into clips[0]). With copy 0 a
  // file already in the engine's form is referred to where it is, marked
  // external so the engine never deletes it.
  static int Import(IFileSys* fileSys, int copy, const char* path, long offset, CAudEvent* clips[2]);

  // From the driver's file system, never forcing a copy.
  static int ImportNative(CAudEvent* clip, const char* path, CAudEvent* right);
  // From an ordinary disk file (at offset inside it), copied when copy is
  // set or the "CopyOnImport" setting asks for it.
  static int ImportRiffWave(CAudEvent* clip, const char* path, CAudEvent* right, long offset, int copy);

  // The file system converted files go to: the driver's, or the engine's
  // own disk file system while no driver is loaded.
  static IFileSys* TargetFileSys();
};
