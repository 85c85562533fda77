/*
 * Forwards file operations to the file system that CAudEngine holds. The pointer is fetched anew
 * on every call and never kept, so calls made after the engine closes return 0 instead of using a
 * released object.
 */
#include "audio/engine/files/AudFileSys.h"

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/files/IFileSys.h"

namespace {

// Success codes other than S_OK, such as S_FALSE, also give 1.
int Succeeded(HRESULT hr)
{
    return SUCCEEDED(hr) ? 1 : 0;
}

} // namespace

// Without a file system neither output is written, so test the result before reading them.
int CAudFileSys::GetDiskFree(__int64* total, __int64* free)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->GetDiskFree(total, free)) : 0;
}

int CAudFileSys::GetWaveFileDir(char* buffer, int size)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->GetWaveFileDir(buffer, size)) : 0;
}

int CAudFileSys::SetCurrentDir(const char* folder)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->SetCurrentDir(folder)) : 0;
}

int CAudFileSys::GetCurrentDir(char* buffer, int size)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->GetCurrentDir(buffer, size)) : 0;
}

int CAudFileSys::Delete(const char* name)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->Delete(name)) : 0;
}

int CAudFileSys::Rename(const char* from, const char* to)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->Rename(from, to)) : 0;
}

int CAudFileSys::GetCanonName(const char* name, char* out, int size)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->GetCanonName(name, out, size)) : 0;
}

int CAudFileSys::Exists(const char* name)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    // Exists is tested as a truth value; passing it to Succeeded would turn a 0 into 1, because 0
    // is S_OK.
    return fs && fs->Exists(name) ? 1 : 0;
}

int CAudFileSys::CreateEnumerator(CAudEnumFiles** out)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->CreateEnumerator(out)) : 0;
}

// Call this before the last AudClose: once the file system is released, it returns 0 and the
// enumerator is not destroyed.
int CAudFileSys::DestroyEnumerator(CAudEnumFiles* e)
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? Succeeded(fs->DestroyEnumerator(e)) : 0;
}

int CAudFileSys::GetMaxFullName()
{
    IFileSys* fs = CAudEngine::GetFileSys();
    // The length is passed through as it is, since Succeeded would reduce it to 0 or 1.
    return fs ? fs->GetMaxFullName() : 0;
}

int CAudFileSys::GetMaxShortName()
{
    IFileSys* fs = CAudEngine::GetFileSys();
    return fs ? fs->GetMaxShortName() : 0;
}
