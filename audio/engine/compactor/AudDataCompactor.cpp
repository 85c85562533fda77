#include "audio/engine/compactor/AudDataCompactor.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/compactor/ImpToImpDict.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudProgress.h"
#include "util/containers/TypedDict.h"
#include "util/memory/UtilHeap.h"

namespace {

enum { PathSize = 260 };
// Samples moved per read and write (64 KB).
const long TransferSamples = 32768;

// The operation in progress; the target is empty while idle.
char g_szTarget[PathSize] = "";
int g_bBundle = 0;
int g_bIncludeExternal = 0;
CImpToImpDict g_bodies;

// Each copied file -> where its first used range starts in the new file.
typedef CDict<CFileRef*, long> CNewStarts;

IFileSys* DriverFileSys()
{
  IFileSys* fs = CAudEngine::GetFileSys();
  return fs ? fs : &AudGetOwnFileSys();
}

bool Takes(const CFileRef* ref)
{
  return ref && (g_bIncludeExternal || !ref->IsExternal());
}

void ForgetBodies()
{
  for (int i = 0; i < g_bodies.GetCount(); ++i)
    delete g_bodies.GetAt(i);
  g_bodies.RemoveAll();
}

int Start(const char* target, int bundle, int includeExternal)
{
  ForgetBodies();
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext()) {
    ref->GetUsedRanges().SetLength(0);
    // Writing over a file that clips still read from would destroy it.
    if (ref->GetFileName() && lstrcmpiA(ref->GetFileName(), target) == 0)
      return AudFailWith(AUD_E_CREATE);
  }
  lstrcpynA(g_szTarget, target, PathSize);
  g_bBundle = bundle;
  g_bIncludeExternal = includeExternal;
  return 1;
}

// The new file's format: that of the first body in key order that has one,
// or 44.1 kHz 16-bit mono when no body has audio. A body of silence alone
// has no format and is passed over.
int TakeFormat(WAVEFORMATEX* format)
{
  for (int i = 0; i < g_bodies.GetCount(); ++i) {
    CAudEventImp* body = nullptr;
    g_bodies.GetAt(i, &body, nullptr);
    if (!body->GetWaveFormat(format, sizeof *format))
      return 0;
    if (format->wFormatTag != 0)
      return 1;
  }
  std::memset(format, 0, sizeof *format);
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = 1;
  format->nSamplesPerSec = 44100;
  format->wBitsPerSample = 16;
  format->nBlockAlign = 2;
  format->nAvgBytesPerSec = 88200;
  return 1;
}

long UsedTotal()
{
  long total = 0;
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext()) {
    const CRangeSet& ranges = ref->GetUsedRanges();
    for (int i = 0; i < ranges.GetCount(); ++i)
      total += ranges.GetAt(i)->to - ranges.GetAt(i)->from;
  }
  return total;
}

// Copies samples [from, to) of source to the end of target.
int CopyRange(CFileRef* source, long from, long to, CFileRef* target, short* buffer, CAudProgress& progress,
              long& copied, long total)
{
  if (source->Seek(from, 0) == -1)
    return AudFailWith(AUD_E_SEEK);
  for (long at = from; at < to;) {
    const long piece = to - at < TransferSamples ? to - at : TransferSamples;
    if (source->Read(reinterpret_cast<char*>(buffer), piece) != piece)
      return AudFailWith(AUD_E_READ);
    if (target->Write(reinterpret_cast<char*>(buffer), piece) != piece)
      return AudFailWith(AUD_E_WRITE);
    at += piece;
    copied += piece;
    if (!progress.Update(copied, total))
      return AudFailWith(E_ABORT);
  }
  return 1;
}

// Copies the used ranges of every live file into target, noting where each
// file's ranges begin there.
int CopyRanges(CFileRef* target, long total, short* buffer, CNewStarts& starts)
{
  CAudProgress progress(IDS_AUD_WRITING_COMPACTED, 1);
  long copied = 0;
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext()) {
    const CRangeSet& ranges = ref->GetUsedRanges();
    if (ranges.GetCount() == 0)
      continue;
    if (!starts.Add(ref, copied))
      return AudFailWith(E_OUTOFMEMORY);
    if (!ref->IsOpen() && FAILED(ref->Open()))
      return 0;
    for (int i = 0; i < ranges.GetCount(); ++i) {
      if (!CopyRange(ref, ranges.GetAt(i)->from, ranges.GetAt(i)->to, target, buffer, progress, copied, total)) {
        ref->Close();
        return 0;
      }
    }
    if (ref->IsOpen())
      ref->Close();
  }
  return 1;
}

// Where sample offset of ref lies in the new file; -1 when outside every
// used range.
long NewOffset(CFileRef* ref, long offset, const CNewStarts& starts)
{
  long start = 0;
  if (!starts.Lookup(ref, &start))
    return -1;
  const CRangeSet& ranges = ref->GetUsedRanges();
  const int index = ranges.IndexWithFromLE(offset);
  if (index < 0)
    return -1;
  for (int i = 0; i < index; ++i)
    start += ranges.GetAt(i)->to - ranges.GetAt(i)->from;
  return start + offset - ranges.GetAt(index)->from;
}

// Moves every region of the bodies whose file was copied onto target. In a
// bundle, which carries all its audio, a region whose file is missing is
// silence (EndBundle gives it its link back); a compaction leaves it linked.
void Retarget(CFileRef* target, const CNewStarts& starts)
{
  CAudProgress progress(IDS_AUD_UPDATING_EVENTS, 0);
  for (int i = 0; i < g_bodies.GetCount(); ++i) {
    CAudEventImp* body = nullptr;
    g_bodies.GetAt(i, &body, nullptr);
    for (int r = 0; r < body->GetRegionCount(); ++r) {
      CRegion& region = body->GetRegion(r);
      if (g_bBundle && region.IsFileMissing()) {
        region.MakeSilent();
        continue;
      }
      CFileRef* ref = region.GetFileRef();
      if (!Takes(ref))
        continue;
      const long offset = NewOffset(ref, region.GetOffset(), starts);
      if (offset < 0)
        continue;
      region.SetOffset(offset);
      region.SetFileRef(target);
    }
    progress.Update(i + 1, g_bodies.GetCount());
  }
}

// Makes the new file of samples length in the operation's format.
CFileRef* MakeTarget(const WAVEFORMATEX& format, long samples)
{
  CFileRef* target = g_bBundle ? CFileRef::CreateOnFS(&AudGetOwnFileSys(), g_szTarget, samples)
                               : CFileRef::CreateNew(g_szTarget, samples);
  if (!target)
    return nullptr;
  const HRESULT hr = target->GetFile()->SetWaveFormat(&format);
  if (FAILED(hr)) {
    AudSetHR(hr);
    target->Release();
    return nullptr;
  }
  target->SetBundle(g_bBundle ? TRUE : FALSE);
  return target;
}

// Writes the new file; its reference (one held) in *made, also on failure.
int WriteTarget(short* buffer, CFileRef** made, CNewStarts& starts)
{
  WAVEFORMATEX format;
  if (!TakeFormat(&format))
    return 0;
  const long total = UsedTotal();
  CFileRef::CloseAll();
  CFileRef* target = MakeTarget(format, total);
  if (!target)
    return 0;
  *made = target;
  if (g_bodies.IsEmpty()) {
    // A song without audio still gets a playable file: one silent sample.
    buffer[0] = 0;
    if (target->Write(reinterpret_cast<char*>(buffer), 1) != 1)
      return AudFailWith(AUD_E_WRITE);
    target->SetArchived(TRUE);
  } else if (!CopyRanges(target, total, buffer, starts)) {
    return 0;
  }
  const HRESULT hr = target->Close();
  return FAILED(hr) ? AudFailWith(hr) : 1;
}

}  // namespace

int CAudDataCompactor::IsBusy()
{
  return g_szTarget[0] != '\0';
}

int CAudDataCompactor::CreateFileA(int includeExternal)
{
  if (IsBusy())
    return AudFailWith(E_UNEXPECTED);
  char target[PathSize];
  const HRESULT hr = AudGetTempName(DriverFileSys(), target, PathSize, "WRK", nullptr);
  if (FAILED(hr))
    return AudFailWith(hr);
  return Start(target, 0, includeExternal ? 1 : 0);
}

int CAudDataCompactor::CreateBundle(const char* path)
{
  if (!path || !path[0])
    return AudFailWith(E_INVALIDARG);
  if (IsBusy())
    return AudFailWith(E_UNEXPECTED);
  return Start(path, 1, 1);
}

int CAudDataCompactor::Write(const CAudEvent* clip)
{
  if (!IsBusy())
    return AudFailWith(E_UNEXPECTED);
  CAudEventImp* body = clip ? clip->GetImp() : nullptr;
  if (!body || g_bodies.Lookup(body, nullptr))
    return 1;
  for (int r = 0; r < body->GetRegionCount(); ++r) {
    const CRegion& region = body->GetRegion(r);
    CFileRef* ref = region.GetFileRef();
    if (Takes(ref) && !ref->GetUsedRanges().Include(region.GetOffset(), region.GetOffset() + region.GetLength()))
      return AudFailWith(E_OUTOFMEMORY);
  }
  // A bundle keeps the body as it was, to give it back after the song was
  // saved pointing at the bundle.
  CAudEventImp* copy = nullptr;
  if (g_bBundle) {
    copy = new CAudEventImp(*body);  // the class's own new gives null when out of memory
    if (!copy || copy->GetLength() != body->GetLength()) {
      delete copy;
      return AudFailWith(E_OUTOFMEMORY);
    }
  }
  if (!g_bodies.Add(body, copy)) {
    delete copy;
    return AudFailWith(E_OUTOFMEMORY);
  }
  return 1;
}

int CAudDataCompactor::Close()
{
  short* buffer = static_cast<short*>(UtilAlloc(TransferSamples * sizeof(short)));
  if (!IsBusy()) {
    UtilFree(buffer);
    return AudFailWith(E_UNEXPECTED);
  }
  CFileRef* target = nullptr;
  CNewStarts starts;
  int result = buffer ? WriteTarget(buffer, &target, starts) : AudFailWith(E_OUTOFMEMORY);
  if (result)
    Retarget(target, starts);
  // The regions now hold the new file; a failed one goes with this release
  // (made by the engine and not archived, it is deleted).
  if (target)
    target->Release();
  if (!g_bBundle)
    ForgetBodies();
  g_szTarget[0] = '\0';
  UtilFree(buffer);
  return result;
}

void CAudDataCompactor::Abort()
{
  ForgetBodies();
  g_szTarget[0] = '\0';
}

int CAudDataCompactor::EndBundle()
{
  if (!g_bBundle)
    return AudFailWith(E_UNEXPECTED);
  int result = 1;
  for (int i = 0; i < g_bodies.GetCount(); ++i) {
    CAudEventImp* body = nullptr;
    CAudEventImp* copy = nullptr;
    g_bodies.GetAt(i, &body, &copy);
    // The regions alone come back; the body's count of holders stays.
    if (copy && !(body->Copy(0, copy, 0, copy->GetLength()) && body->SetLength(copy->GetLength())))
      result = AudFailWith(E_OUTOFMEMORY);
  }
  ForgetBodies();
  g_bBundle = 0;
  return result;
}
