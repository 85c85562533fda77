// CFileRef::ResizePictureCache: keeps the picture folder within its size
// limit ("PicCacheMB") before a new picture is made, by deleting the
// pictures written longest ago. Every file of the folder counts towards the
// limit, but only overview pictures (".WOV") are ever deleted: the folder is
// the user's choice and may hold files of other programs.
#include "audio/engine/pictures/FileRef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/pictures/PictureFiles.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/wave/VirtualPages.h"
#include "util/memory/UtilHeap.h"

namespace {

// The folder's files as the trim sees them.
struct FolderScan
{
  uint64_t totalBytes;
  PictureFolderEntry* pictures;  // from UtilAlloc
  int count;
  int capacity;
  bool outOfMemory;
};

bool IsOverviewPicture(const char* name)
{
  const size_t length = std::strlen(name);
  return length > 4 && lstrcmpiA(name + length - 4, ".WOV") == 0;
}

bool CollectFile(const PictureFolderEntry& entry, void* context)
{
  FolderScan& scan = *static_cast<FolderScan*>(context);
  scan.totalBytes += entry.size;
  if (!IsOverviewPicture(entry.name))
    return true;
  if (scan.count == scan.capacity) {
    const int capacity = scan.capacity ? scan.capacity * 2 : 32;
    void* grown = UtilReAlloc(scan.pictures, static_cast<size_t>(capacity) * sizeof(PictureFolderEntry));
    if (!grown) {
      scan.outOfMemory = true;
      return false;
    }
    scan.pictures = static_cast<PictureFolderEntry*>(grown);
    scan.capacity = capacity;
  }
  scan.pictures[scan.count++] = entry;
  return true;
}

}  // namespace

HRESULT CFileRef::ResizePictureCache()
{
  const char* folder = theAudCfg.m_szPictureDir;
  if (!folder[0])
    return S_OK;
  FolderScan scan = {0, nullptr, 0, 0, false};
  if (!PictureListFolder(folder, CollectFile, &scan) || scan.outOfMemory) {
    UtilFree(scan.pictures);
    return S_OK;  // a folder that cannot be read is left alone
  }

  const uint64_t limit = static_cast<uint64_t>(theAudCfg.m_nPicCacheMB > 0 ? theAudCfg.m_nPicCacheMB : 0) << 20;
  uint64_t needed = static_cast<uint64_t>(CVirtualPages::CalcPageSize()) + 4ULL * static_cast<uint64_t>(m_lPoints) +
                    4 + scan.totalBytes;
  std::sort(scan.pictures, scan.pictures + scan.count,
            [](const PictureFolderEntry& a, const PictureFolderEntry& b) { return a.lastWrite < b.lastWrite; });

  // A picture that cannot be deleted is no failure of the caller's.
  const long lastError = theAudHR;
  CDosFileSys& fs = AudGetOwnFileSys();
  char path[PathSize];
  for (int i = 0; i < scan.count && needed > limit; ++i) {
    const int written = std::snprintf(path, sizeof path, "%s\\%s", folder, scan.pictures[i].name);
    if (written <= 0 || written >= PathSize)
      continue;
    // A picture that cannot be deleted (in use) keeps its place.
    if (SUCCEEDED(fs.Delete(path)))
      needed -= scan.pictures[i].size;
  }
  theAudHR = lastError;
  UtilFree(scan.pictures);
  return S_OK;
}
