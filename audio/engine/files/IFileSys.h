// IFileSys: a file system over a driver's wave-file folder. Every name is a
// plain ANSI path; every failing HRESULT is also left in theAudHR.
#pragma once

#include "audio/engine/files/IFile.h"

class CAudEnumFiles;

struct IFileSys : public IUnknown
{
    // Bytes of the drive of the data folder.
    virtual HRESULT STDMETHODCALLTYPE GetDiskFree(__int64* total, __int64* free) = 0;
    // The data folder.
    virtual HRESULT STDMETHODCALLTYPE GetWaveFileDir(char* buffer, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentDir(const char* folder) = 0;
    // The current folder with a trailing backslash.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentDir(char* buffer, int size) = 0;
    // An enumerator over the current folder; DestroyEnumerator deletes it.
    virtual HRESULT STDMETHODCALLTYPE CreateEnumerator(CAudEnumFiles** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE DestroyEnumerator(CAudEnumFiles* e) = 0;
    virtual int STDMETHODCALLTYPE GetMaxFullName() = 0;
    virtual int STDMETHODCALLTYPE GetMaxShortName() = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(const char* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE Rename(const char* from, const char* to) = 0;
    // The full canonical path.
    virtual HRESULT STDMETHODCALLTYPE GetCanonName(const char* name, char* out, int size) = 0;
    // Drive + folder into folder, name + extension into name.
    virtual HRESULT STDMETHODCALLTYPE SplitPath(const char* path, char* folder, int folderSize,
                                                char* name, int nameSize) = 0;
    virtual BOOL STDMETHODCALLTYPE Exists(const char* name) = 0;
    // Opens a wave file (see IFile::Open); the file comes with one reference.
    virtual HRESULT STDMETHODCALLTYPE Open(const char* name, int mode, long length, IFile** out) = 0;
    virtual GUID STDMETHODCALLTYPE GetFileCLSID() = 0;
};
