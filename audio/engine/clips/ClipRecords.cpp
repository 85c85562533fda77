// The records regions and clip bodies write into an audio chunk and read
// back from it.
#include "audio/engine/archive/EventArchive.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"

// Looks up m_pFileRef itself, not GetFileRef, so a link to a missing file is recorded too. A
// linked file without a positive id fails before anything is written.
int CRegion::WriteTo(CEventArchive* archive) const
{
  const long id = archive->GetFileRefID(m_pFileRef);
  if (m_pFileRef && id <= 0)
    return 0;
  return archive->WriteLong(static_cast<int32_t>(id)) && archive->WriteLong(m_position) &&
         archive->WriteLong(m_offset) && archive->WriteLong(m_length);
}

// Reads the fields in the order WriteTo wrote them. The old file is dropped first, so a failed
// read leaves the region without one.
int CRegion::ReadFrom(CEventArchive* archive)
{
  MakeSilent();
  int32_t id = 0;
  if (!archive->ReadLong(&id) || !archive->ReadLong(&m_position) || !archive->ReadLong(&m_offset) ||
      !archive->ReadLong(&m_length))
    return 0;
  // The region's end in its file must be a position a file can have.
  if (!archive->IsFileRefID(id) || m_offset < 0 || m_length < 0 ||
      static_cast<long long>(m_offset) + m_length > 0x7FFFFFFF)
    return AudFailWith(AUD_E_READ);
  SetFileRef(archive->GetFileRefByIndex(id));
  return 1;
}

int CAudEventImp::WriteTo(CEventArchive* archive) const
{
  if (!archive->WriteLong(GetLength()))
    return 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (!GetRegion(i).WriteTo(archive))
      return 0;
  }
  return 1;
}

int CAudEventImp::ReadFrom(CEventArchive* archive)
{
  SetLength(0);
  int32_t count = 0;
  if (!archive->ReadCount(&count, CEventArchive::RegionRecordBytes))
    return 0;
  // Each region's ReadFrom starts by releasing its old file, so the slots added here must hold
  // null file pointers.
  if (!SetLength(count))
    return AudFailWith(E_OUTOFMEMORY);
  for (int i = 0; i < count; ++i) {
    if (!GetRegion(i).ReadFrom(archive))
      return 0;
  }
  // Reached only when each region was read: lengths 100 and 50 get positions 0 and 100.
  UpdateSampleOffsets(0);
  return 1;
}
