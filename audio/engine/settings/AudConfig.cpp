// The engine's settings over AUD.INI.
#include "audio/engine/settings/AudConfig.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudModule.h"
#include "util/module/ModulePaths.h"

// Keeps the engine's settings in memory and moves them to and from the INI file. The constructors
// only choose the file and fill in defaults; nothing is transferred until UpdateData runs.
// UpdateData passes each setting through Xfer in the direction of bSave, then makes sure that the
// three folders have a path and exist on disk. Folder paths it had to fill in or create are stored
// even during a load.
CAudConfig theAudCfg;

namespace {

const char Section[] = "Aud";

// Null counts as empty text. lstrcpynA copies at most size - 1 characters and adds the terminator,
// so longer text is cut.
void CopyCut(char* to, const char* from, int size)
{
  if (!from)
    from = "";
  lstrcpynA(to, from, size);
}

bool FolderExists(const char* path)
{
  DWORD attributes = GetFileAttributesA(path);
  // The failure value has all bits set, so the directory bit alone would also match a path that
  // does not exist. A plain file of that name is not a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and any missing folders above it.
bool MakeFolder(const char* path)
{
  if (FolderExists(path))
    return true;
  char parent[MAX_PATH];
  CopyCut(parent, path, sizeof parent);
  char* lastSlash = std::strrchr(parent, '\\');
  // Stop at a drive root ("C:\") or a bare name.
  if (lastSlash && lastSlash > parent && lastSlash[-1] != ':') {
    *lastSlash = '\0';
    // Parents come first because CreateDirectoryA makes one level only. For "C:\A\B" the call for
    // "C:\A" stops at the drive root and creates A, then B is created here.
    if (!MakeFolder(parent))
      return false;
  }
  // The second look accepts a folder that someone else created since the check above.
  return CreateDirectoryA(path, nullptr) || FolderExists(path);
}

} // namespace

// The cast selects the base constructor that takes a module handle; a bare nullptr would also fit
// the one taking a path.
CAudConfig::CAudConfig() : CIniFile(static_cast<HINSTANCE>(nullptr))
{
  ReplaceFileName("AUD.INI");
  m_szDefaultParent[0] = '\0';
  setDefaults();
}

CAudConfig::CAudConfig(const char* iniPath, const char* defaultFolderParent) : CIniFile(iniPath)
{
  CopyCut(m_szDefaultParent, defaultFolderParent, sizeof m_szDefaultParent);
  setDefaults();
}

// The numeric defaults appear again as the Xfer defaults in UpdateData, so a change here must be
// made there as well.
void CAudConfig::setDefaults()
{
  m_nPicCacheMB = 20;
  m_szPictureDir[0] = '\0';
  m_bFxMemoEnabled = 1;
  m_lFxMemoThreshold = 16384;
  m_szDataDir[0] = '\0';
  m_szTakeDir[0] = '\0';
  m_bCopyOnImport = 1;
  m_bReadCache = 0;
  m_bWriteCache = 0;
  m_bSaveTakes = 0;
  m_bClipMix = 1;
  m_nDiskBlockFactor = 1;
  m_bMultiBlockRead = 1;
  m_bMultiBlockWrite = 1;
}

BOOL CAudConfig::transferFolder(int bSave, const char* key, char* folder)
{
  return Xfer(bSave, Section, key, folder, FolderSize, const_cast<char*>(""));
}

BOOL CAudConfig::settleFolder(int bSave, const char* key, char* folder, const char* defaultName,
                              const char* parent)
{
  bool changed = false;
  if (!folder[0]) {
    if (!MakePath(folder, FolderSize, parent, defaultName, nullptr))
      return AudFailWith(AUD_E_CREATE);
    changed = true;
  }
  if (!FolderExists(folder)) {
    if (!MakeFolder(folder))
      return AudFailWith(AUD_E_CREATE);
    changed = true;
  }
  // Stores the path whatever bSave says, so a load also writes a default it filled in. The
  // transfer after it then runs in the direction the caller asked for.
  if (changed)
    transferFolder(1, key, folder);
  transferFolder(bSave, key, folder);
  return 1;
}

BOOL CAudConfig::UpdateData(int bSave)
{
  Xfer(bSave, Section, "PicCacheMB", &m_nPicCacheMB, 20);
  transferFolder(bSave, "PictureDir", m_szPictureDir);
  Xfer(bSave, Section, "FxMemoEnabled", &m_bFxMemoEnabled, 1);
  Xfer(bSave, Section, "FxMemoThreshold", &m_lFxMemoThreshold, 16384L);
  transferFolder(bSave, "DataDir", m_szDataDir);
  transferFolder(bSave, "TakeDir", m_szTakeDir);
  Xfer(bSave, Section, "CopyOnImport", &m_bCopyOnImport, 1);
  Xfer(bSave, Section, "ReadCache", &m_bReadCache, 0);
  Xfer(bSave, Section, "WriteCache", &m_bWriteCache, 0);
  Xfer(bSave, Section, "SaveTakes", &m_bSaveTakes, 0);
  Xfer(bSave, Section, "ClipMix", &m_bClipMix, 1);
  Xfer(bSave, Section, "DiskBlockFactor", &m_nDiskBlockFactor, 1);
  Xfer(bSave, Section, "MultiBlockRead", &m_bMultiBlockRead, 1);
  Xfer(bSave, Section, "MultiBlockWrite", &m_bMultiBlockWrite, 1);

  char parent[FolderSize];
  if (m_szDefaultParent[0])
    CopyCut(parent, m_szDefaultParent, sizeof parent);
  else if (!AudGetInstance() || !MakeExePathName(AudGetInstance(), parent, sizeof parent, nullptr))
    return AudFailWith(E_FAIL);

  // The chain stops at the first folder that fails, and settleFolder has set the error by then.
  if (!settleFolder(bSave, "DataDir", m_szDataDir, "WaveData", parent) ||
      !settleFolder(bSave, "TakeDir", m_szTakeDir, "Take Vault", parent) ||
      !settleFolder(bSave, "PictureDir", m_szPictureDir, "Picture Cache", parent))
    return 0;

  // A loaded factor of 0 or less becomes 1 in memory only; this step does not write it back.
  if (!bSave && m_nDiskBlockFactor <= 0)
    m_nDiskBlockFactor = 1;
  return 1;
}
