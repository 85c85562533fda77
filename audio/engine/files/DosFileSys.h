// CDosFileSys: the file system of ordinary disks. The sound-card driver
// embeds one in its driver object (the outer object, to which IUnknown is
// forwarded); the engine keeps one of its own without an outer object for the
// overview pictures, bundles and bundle imports. Wave files are opened as
// CRiffWaveFile objects.
#pragma once

#include "audio/engine/files/IFileSys.h"

class VLWAUD_API CDosFileSys : public IFileSys
{
public:
    enum { MaxFullName = MAX_PATH, MaxShortName = 14 };

    // The current folder starts as the process's current directory. Without
    // an outer object the object answers IUnknown itself and is never
    // deleted by Release (its owner keeps it).
    explicit CDosFileSys(IUnknown* outer);
    virtual ~CDosFileSys();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetDiskFree(__int64* total, __int64* free) override;
    HRESULT STDMETHODCALLTYPE GetWaveFileDir(char* buffer, int size) override;
    HRESULT STDMETHODCALLTYPE SetCurrentDir(const char* folder) override;
    HRESULT STDMETHODCALLTYPE GetCurrentDir(char* buffer, int size) override;
    HRESULT STDMETHODCALLTYPE CreateEnumerator(CAudEnumFiles** out) override;
    HRESULT STDMETHODCALLTYPE DestroyEnumerator(CAudEnumFiles* e) override;
    int STDMETHODCALLTYPE GetMaxFullName() override;
    int STDMETHODCALLTYPE GetMaxShortName() override;
    HRESULT STDMETHODCALLTYPE Delete(const char* name) override;
    HRESULT STDMETHODCALLTYPE Rename(const char* from, const char* to) override;
    HRESULT STDMETHODCALLTYPE GetCanonName(const char* name, char* out, int size) override;
    HRESULT STDMETHODCALLTYPE SplitPath(const char* path, char* folder, int folderSize, char* name,
                                        int nameSize) override;
    BOOL STDMETHODCALLTYPE Exists(const char* name) override;
    HRESULT STDMETHODCALLTYPE Open(const char* name, int mode, long length, IFile** out) override;
    GUID STDMETHODCALLTYPE GetFileCLSID() override;

    CDosFileSys(const CDosFileSys&) = delete;
    CDosFileSys& operator=(const CDosFileSys&) = delete;

private:
    IUnknown* m_pOuter;
    char m_szCurrentDir[MaxFullName];
};

// The engine's own instance, without an outer object.
VLWAUD_API CDosFileSys& AudGetOwnFileSys();
