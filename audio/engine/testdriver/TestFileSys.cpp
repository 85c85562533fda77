// The test driver's file system.
#include "audio/engine/testdriver/TestFileSys.h"

#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/testdriver/TestDriverState.h"

// Neither output is written, so a caller must look at the result before reading them.
HRESULT STDMETHODCALLTYPE CTestFileSys::GetDiskFree(__int64*, __int64*)
{
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::GetWaveFileDir(char* buffer, int size)
{
  if (!buffer || size <= 0)
    return E_INVALIDARG;
  const char* folder = TestDriverCurrentSetup().waveDir;
  // The setup is read at each call, so a new one takes effect at once. A folder too long for the
  // buffer is cut short and the answer is still S_OK.
  lstrcpynA(buffer, folder[0] ? folder : theAudCfg.m_szDataDir, size);
  return S_OK;
}

// With files on the disk, the folder operations are the engine's own.
HRESULT STDMETHODCALLTYPE CTestFileSys::SetCurrentDir(const char* folder)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().SetCurrentDir(folder);
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::GetCurrentDir(char* buffer, int size)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().GetCurrentDir(buffer, size);
  // The buffer is left untouched here.
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::CreateEnumerator(CAudEnumFiles** out)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().CreateEnumerator(out);
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::DestroyEnumerator(CAudEnumFiles* e)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().DestroyEnumerator(e);
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::Delete(const char* name)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().Delete(name);
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::Rename(const char*, const char*)
{
  return E_NOTIMPL;
}

// Works with or without disk files, since it only resolves the name against the current directory;
// the file need not exist.
HRESULT STDMETHODCALLTYPE CTestFileSys::GetCanonName(const char* name, char* out, int size)
{
  if (!name || !out || size <= 0)
    return E_INVALIDARG;
  // On success the length excludes the terminator; when the buffer is too small it is the size
  // needed, terminator included. For the 8-character path C:\a.wav, size 9 gives 8 and passes,
  // while size 8 gives 9 and fails.
  DWORD length = GetFullPathNameA(name, static_cast<DWORD>(size), out, nullptr);
  if (length == 0 || length >= static_cast<DWORD>(size))
    return E_FAIL;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::SplitPath(const char* path, char* folder, int folderSize, char* name,
                                                   int nameSize)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().SplitPath(path, folder, folderSize, name, nameSize);
  return E_NOTIMPL;
}

BOOL STDMETHODCALLTYPE CTestFileSys::Exists(const char* name)
{
  // A folder counts as existing too, because it has attributes. A null name answers FALSE. The
  // setup's diskFiles plays no part, so this looks at the real disk even when Open answers
  // E_NOTIMPL.
  return name && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

HRESULT STDMETHODCALLTYPE CTestFileSys::Open(const char* name, int mode, long length, IFile** out)
{
  if (TestDriverCurrentSetup().diskFiles)
    return AudGetOwnFileSys().Open(name, mode, length, out);
  // Clears the result so that a caller who tests the pointer rather than the HRESULT finds no
  // file.
  if (out)
    *out = nullptr;
  return E_NOTIMPL;
}
