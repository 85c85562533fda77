/*
 * Collects clip bodies and saves them as one audio chunk, reads such a chunk back, and writes or
 * reads the small event records that refer to its bodies. Between calls the state lives in
 * ArchiveTables(): a pending list on the way out, a body map on the way in. Each call that touches
 * the file builds a CEventArchive of its own on the stack. ReadChunk has to come before Read,
 * which takes both the record's form and its body from what ReadChunk left in the tables.
 */
#include "audio/engine/archive/AudArchive.h"

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/archive/EventArchive.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "util/containers/TypedDict.h"
#include "util/strings/String.h"

namespace {

// Deletes the strings of both arrays and empties them.
void FreeStrings(CStringPtrArray& first, CStringPtrArray& second)
{
  for (int i = 0; i < first.GetCount(); ++i)
    delete first.GetAt(i);
  for (int i = 0; i < second.GetCount(); ++i)
    delete second.GetAt(i);
  first.RemoveAll();
  second.RemoveAll();
}

// Gives up a chunk being read: its bodies go and the failure stays the one
// that stopped it, whatever releasing the files leaves behind.
int AbandonRead(CEventArchive& archive)
{
  // The code is taken before the clean-up and set again after it, because releasing files and
  // bodies may overwrite theAudHR.
  const HRESULT failure = static_cast<HRESULT>(theAudHR);
  archive.Abandon();
  ArchiveTables().EmptyBodies();
  return AudFailWith(failure);
}

}  // namespace

int CAudArchive::CreateChunk(CFile& file)
{
  CArchiveTables& tables = ArchiveTables();
  if (tables.HasPending() || tables.IsOpen())
    return AudFailWith(E_UNEXPECTED);
  // Just the pointer is kept and nothing is written yet, so the file must stay alive until
  // SaveChunk.
  tables.SetPendingFile(&file);
  return 1;
}

int CAudArchive::AddToChunk(const CAudEvent* clip)
{
  CArchiveTables& tables = ArchiveTables();
  if (!clip)
    return AudFailWith(E_INVALIDARG);
  if (!tables.HasPending())
    return AudFailWith(E_UNEXPECTED);
  if (!clip->GetImp())
    return 1;
  return tables.AddPending(clip->GetImp()) ? 1 : AudFailWith(E_OUTOFMEMORY);
}

int CAudArchive::SaveChunk()
{
  CArchiveTables& tables = ArchiveTables();
  if (!tables.HasPending())
    return 1;
  int ok;
  {
    // The inner block destroys the archive before DropPending. If a step failed, its destructor
    // closes the chunk and empties the file table while the pending bodies are still held.
    CEventArchive archive;
    ok = archive.Attach(tables.GetPendingFile(), 1) && archive.BeginChunk(1);
    // Each body is written once, however many clips added it.
    CDict<int32_t, CAudEventImp*> written;
    // Clips on bodies A, B and A give three pending entries but two records, and N becomes 2.
    for (int i = 0; ok && i < tables.GetPendingCount(); ++i) {
      CAudEventImp* body = tables.GetPending(i);
      const int32_t id = CEventArchive::GetBodyID(body);
      CAudEventImp* seen = nullptr;
      if (written.Lookup(id, &seen)) {
        // Two bodies of one identifier (possible only where addresses are
        // wider than the identifier) would be read back as one.
        if (seen != body)
          ok = AudFailWith(E_UNEXPECTED);
        continue;
      }
      ok = written.Add(id, body) ? archive.WriteBody(body) : AudFailWith(E_OUTOFMEMORY);
    }
    ok = ok && archive.EndChunk();
  }
  // Runs after a failure too, so another attempt starts again from CreateChunk.
  tables.DropPending();
  return ok;
}

int CAudArchive::ReadChunk(CFile& file)
{
  CArchiveTables& tables = ArchiveTables();
  if (tables.HasPending() || tables.IsOpen() || !CAudEngine::GetFileSys())
    return AudFailWith(E_UNEXPECTED);
  CEventArchive archive;
  // The check precedes BeginChunk because BeginChunk empties the body map. A damaged chunk returns
  // here with the bodies of the previous one still usable.
  if (!archive.Attach(&file, 0) || !archive.CheckChunk())
    return 0;
  if (!archive.BeginChunk(0))
    return AbandonRead(archive);
  const HRESULT remembered = static_cast<HRESULT>(theAudHR);
  for (long i = 0; i < archive.GetBodyCount(); ++i) {
    if (!archive.ReadBody())
      return AbandonRead(archive);
  }
  if (!archive.EndChunk())
    return AbandonRead(archive);
  theAudHR = remembered;
  return 1;
}

int CAudArchive::Write(CFile& file, const CAudEvent* clip)
{
  if (!clip)
    return AudFailWith(E_INVALIDARG);
  CEventArchive archive;
  const int32_t id = clip->GetImp() ? CEventArchive::GetBodyID(clip->GetImp()) : 0;
  // This is the "aud1" form, matching the tag the writer puts on chunks. A four-character
  // description makes a record of 24 bytes: five integers and the text.
  return archive.Attach(&file, 1) && archive.WriteLong(0) && archive.WriteLong(clip->GetHotSpot()) &&
         archive.WriteArchiveString(clip->GetDescription()) && archive.WriteLong(clip->GetVolume()) &&
         archive.WriteLong(id);
}

int CAudArchive::Read(CFile& file, CAudEvent** clip)
{
  if (!clip)
    return AudFailWith(E_INVALIDARG);
  *clip = nullptr;
  CEventArchive archive;
  const int version = CEventArchive::GetArchiveVersion();
  // The defaults stand for fields an older form lacks: "evnt" has neither volume nor material,
  // "aud1" has no material.
  int32_t unused = 0, hotSpot = 0, volume = CAudEvent::UnityVolume, material = 1, id = 0;
  CString description;
  if (!archive.Attach(&file, 0) || !archive.ReadLong(&unused) || !archive.ReadLong(&hotSpot) ||
      !archive.ReadArchiveString(&description))
    return 0;
  if (version >= CEventArchive::VersionAud1 && !archive.ReadLong(&volume))
    return 0;
  if (version == CEventArchive::VersionAud2 && !archive.ReadLong(&material))
    return 0;
  if (!archive.ReadLong(&id))
    return 0;

  // A record whose body is unknown or holds no audio makes no clip.
  CAudEventImp* body = ArchiveTables().FindBody(id);
  // The whole record has been consumed by now, so after a dropped event the file stands at what
  // follows it.
  if (!body || body->GetRegionCount() == 0 || body->GetDuration() == 0)
    return 0;
  CAudEvent* made = CAudEvent::Create();
  if (!made)
    return 0;
  if (!made->SetDescription(description)) {
    CAudEvent::Destroy(made);
    return 0;
  }
  made->SetHotSpot(hotSpot);
  made->SetVolume(volume);
  made->SetMaterialType(material);
  *made->GetImpRef() = body;
  // The body map holds no reference, so this one keeps the body alive when the next chunk empties
  // the map.
  body->AddRef();
  *clip = made;
  return 1;
}

int CAudArchive::GetFileRefs(CFile& file, CStringPtrArray& paths, CStringPtrArray& seconds)
{
  paths.RemoveAll();
  seconds.RemoveAll();
  CEventArchive archive;
  int32_t count = 0;
  if (!archive.Attach(&file, 0) || !archive.ReadChunkHead(&count))
    return 0;
  HRESULT remembered = S_OK;
  for (int32_t i = 0; i < count; ++i) {
    CString* path = nullptr;
    CString* second = nullptr;
    if (!CFileRef::GetFileRefs(&archive, &path, &second)) {
      FreeStrings(paths, seconds);
      return 0;
    }
    if (path->IsEmpty())
      remembered = static_cast<HRESULT>(theAudHR);
    const int added = paths.InsertAt(-1, path);
    // If the first insertion failed, path is in no array and is deleted here; if the second
    // failed, FreeStrings deletes it through paths. In both cases second is still loose.
    if (!added || !seconds.InsertAt(-1, second)) {
      if (!added)
        delete path;
      delete second;
      FreeStrings(paths, seconds);
      return AudFailWith(E_OUTOFMEMORY);
    }
  }
  theAudHR = remembered;
  return 1;
}
