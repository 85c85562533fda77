// CAudConfig: the engine's settings, kept in "AUD.INI" (section "Aud") in the
// folder of the running program. One instance, theAudCfg, per process; it is
// read at AudOpen and written by the driver's settings dialog. No lock: it is
// read on every thread and written only while the transport is stopped.
#pragma once

#include "audio/engine/AudApi.h"
#include "util/settings/IniFile.h"

class VLWAUD_API CAudConfig : public CIniFile
{
public:
  enum { FolderSize = MAX_PATH };

  // AUD.INI beside the running program; default folders beside VLWAUD.DLL.
  CAudConfig();
  // An INI file and a folder for the default folders of the caller's choice
  // (both cut to FolderSize - 1 characters).
  CAudConfig(const char* iniPath, const char* defaultFolderParent);

  // Loads (0) or stores (1) every setting, then settles the three folders:
  // an empty one becomes its default beside the library, a missing one is
  // created, and either is written to the file at once. 0 with theAudHR
  // AUD_E_CREATE when a folder cannot be made (later folders are then left
  // as they are), E_FAIL when the library's folder cannot be had.
  BOOL UpdateData(int bSave) override;

  int m_nPicCacheMB;               // size limit of the picture folder, MB
  char m_szPictureDir[FolderSize]; // folder of the overview pictures
  int m_bFxMemoEnabled;            // keep effect memos of processed clips
  long m_lFxMemoThreshold;         // size threshold of effect memos
  char m_szDataDir[FolderSize];    // wave-file folder of the file system
  char m_szTakeDir[FolderSize];    // folder of kept takes
  int m_bCopyOnImport;             // copy imported wave files into DataDir
  int m_bReadCache;                // let the system cache wave-file reads
  int m_bWriteCache;               // let the system cache wave-file writes
  int m_bSaveTakes;                // keep takes in the take vault
  int m_bClipMix;                  // clip the mix on overflow
  int m_nDiskBlockFactor;          // pages per disk block, at least 1
  int m_bMultiBlockRead;           // read runs of whole blocks at once
  int m_bMultiBlockWrite;          // write runs of whole blocks at once

private:
  void setDefaults();
  BOOL transferFolder(int bSave, const char* key, char* folder);
  BOOL settleFolder(int bSave, const char* key, char* folder, const char* defaultName,
                    const char* parent);

  // Folder that holds the default folders; empty: the library's own folder.
  char m_szDefaultParent[FolderSize];
};

extern VLWAUD_API CAudConfig theAudCfg;
