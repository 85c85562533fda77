// The test driver's file system: the wave-file folder and the name
// operations the engine uses; when the tests' setup asks for disk files, the
// wave files themselves through the engine's own disk file system. The rest
// is not implemented.
#pragma once

#include "audio/engine/files/IFileSys.h"

class CTestFileSys : public IFileSys
{
public:
  explicit CTestFileSys(IUnknown* outer) : m_pOuter(outer) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    return m_pOuter->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_pOuter->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_pOuter->Release(); }

  HRESULT STDMETHODCALLTYPE GetDiskFree(__int64* total, __int64* free) override;
  HRESULT STDMETHODCALLTYPE GetWaveFileDir(char* buffer, int size) override;
  HRESULT STDMETHODCALLTYPE SetCurrentDir(const char* folder) override;
  HRESULT STDMETHODCALLTYPE GetCurrentDir(char* buffer, int size) override;
  HRESULT STDMETHODCALLTYPE CreateEnumerator(CAudEnumFiles** out) override;
  HRESULT STDMETHODCALLTYPE DestroyEnumerator(CAudEnumFiles* e) override;
  int STDMETHODCALLTYPE GetMaxFullName() override { return MAX_PATH; }
  int STDMETHODCALLTYPE GetMaxShortName() override { return 14; }
  HRESULT STDMETHODCALLTYPE Delete(const char* name) override;
  HRESULT STDMETHODCALLTYPE Rename(const char* from, const char* to) override;
  HRESULT STDMETHODCALLTYPE GetCanonName(const char* name, char* out, int size) override;
  HRESULT STDMETHODCALLTYPE SplitPath(const char* path, char* folder, int folderSize, char* name,
                                      int nameSize) override;
  BOOL STDMETHODCALLTYPE Exists(const char* name) override;
  HRESULT STDMETHODCALLTYPE Open(const char* name, int mode, long length, IFile** out) override;
  GUID STDMETHODCALLTYPE GetFileCLSID() override { return CLSID_FileRiffWave; }

private:
  IUnknown* m_pOuter;
};
