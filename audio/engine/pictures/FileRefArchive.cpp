// CFileRef: its record in the file table of an audio chunk, and the
// resolution of the names stored there.
#include "audio/engine/pictures/FileRef.h"

#include <cstring>
#include <new>

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/archive/EventArchive.h"
#include "audio/engine/entry/AudErrors.h"
#include "util/strings/String.h"

namespace {

// What a stored name stands for.
enum StoredKind
{
  InDataFolder,
  External,  // "*" and the full path
  Bundle     // "**"
};

StoredKind KindOf(const char* name)
{
  if (name[0] != '*')
    return InDataFolder;
  return std::strcmp(name, "**") == 0 ? Bundle : External;
}

// Copies text whole into out, or fails: a path cut short names another
// file.
bool CopyPath(char* out, int size, const char* text)
{
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(size))
    return false;
  std::memcpy(out, text, length + 1);
  return true;
}

}  // namespace

int CFileRef::WriteTo(CEventArchive* archive) const
{
  if (m_bExternal) {
    CString name("*");
    name += m_pszName;
    return archive->WriteArchiveString(name) && archive->WriteArchiveString(nullptr);
  }
  if (m_bBundle)
    return archive->WriteArchiveString("**") && archive->WriteArchiveString(nullptr);
  char folder[PathSize];
  char name[PathSize];
  if (FAILED(DriverFileSys()->SplitPath(m_pszName, folder, PathSize, name, PathSize)))
    return 0;
  return archive->WriteArchiveString(name) && archive->WriteArchiveString(nullptr);
}

HRESULT CFileRef::ResolveArchivedName(const char* name, char* path, int size)
{
  if (!name || !path || size <= 0)
    return AudSetHR(E_INVALIDARG);
  switch (KindOf(name)) {
  case Bundle:
    // Nothing stands for the bundle file until a bundle's audio was read.
    if (!ArchiveTables().GetBundleDataFile()[0])
      return AudSetHR(AUD_E_READ);
    return CopyPath(path, size, ArchiveTables().GetBundleDataFile()) ? S_OK : AudSetHR(AUD_E_FILEREF);
  case External:
    return CopyPath(path, size, name + 1) ? S_OK : AudSetHR(AUD_E_FILEREF);
  case InDataFolder:
    break;
  }
  IFileSys* fs = DriverFileSys();
  char folder[PathSize];
  char file[PathSize];
  HRESULT hr = fs->SplitPath(name, folder, PathSize, file, PathSize);
  if (SUCCEEDED(hr))
    hr = fs->GetWaveFileDir(folder, PathSize);
  if (FAILED(hr))
    return AudSetHR(hr);
  const size_t length = std::strlen(folder);
  const bool slash = length > 0 && folder[length - 1] == '\\';
  if (length + (slash ? 0 : 1) + std::strlen(file) >= static_cast<size_t>(size))
    return AudSetHR(AUD_E_FILEREF);
  std::memcpy(path, folder, length);
  if (!slash)
    path[length] = '\\';
  std::strcpy(path + length + (slash ? 0 : 1), file);
  return S_OK;
}

int CFileRef::ReadFrom(CEventArchive* archive, CFileRef** ref)
{
  *ref = nullptr;
  CString name, second;
  if (!archive->ReadArchiveString(&name) || !archive->ReadArchiveString(&second))
    return 0;
  char path[PathSize];
  if (FAILED(ResolveArchivedName(name, path, PathSize)))
    return 1;
  const StoredKind kind = KindOf(name);
  CFileRef* opened = CreateExisting(path, 0);
  if (!opened) {
    // A file of the user's that cannot be found (or opened) stays linked,
    // without its file: its regions play silence, a save names it again,
    // and it plays once it is back. The cause stays in theAudHR. The
    // bundle's data file is the engine's own and is not kept so.
    if (kind == Bundle)
      return 1;
    const HRESULT failure = static_cast<HRESULT>(theAudHR);
    opened = CreateMissing(path);
    theAudHR = failure;
    if (!opened)
      return 1;
  }
  // Every file a saved song names is archived (kept when its last clip goes),
  // but for the bundle's data file, which the engine made for this reading.
  switch (kind) {
  case External:
    opened->SetExternal(TRUE);
    opened->SetArchived(TRUE);
    break;
  case Bundle:
    opened->SetAutoDelete(TRUE);
    opened->SetArchived(FALSE);
    break;
  case InDataFolder:
    opened->SetArchived(TRUE);
    break;
  }
  *ref = opened;
  return 1;
}

int CFileRef::GetFileRefs(CEventArchive* archive, CString** path, CString** second)
{
  *path = nullptr;
  *second = nullptr;
  CString name;
  CString* text = new CString();
  if (!text)
    return AudFailWith(E_OUTOFMEMORY);
  if (!archive->ReadArchiveString(&name) || !archive->ReadArchiveString(text)) {
    delete text;
    return 0;
  }
  char resolved[PathSize];
  if (FAILED(ResolveArchivedName(name, resolved, PathSize)))
    resolved[0] = '\0';
  CString* full = new CString(resolved);
  if (!full) {
    delete text;
    return AudFailWith(E_OUTOFMEMORY);
  }
  *path = full;
  *second = text;
  return 1;
}
