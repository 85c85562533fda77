/*
 * Runs an offline effect over a clip, a track or a list of tracks in two passes. Each Apply
 * settles the range, obtains a wave format, clears the marks of the clips concerned and describes
 * the target to Run. Run makes the buffers, walks the target in counting mode, sizes the result
 * file from the total and walks it again to process. Both passes share one context, whose
 * positions WalkPass sets anew for each track.
 */
#include "audio/engine/effects/framework/AudFx.h"

#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/framework/FxCtx.h"
#include "audio/engine/effects/framework/FxSteps.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tracks/AudTrackImp.h"

namespace {

// Pieces of source audio move through buffers of this many samples.
const long kPieceSamples = 32768;
const int kAudFxFormatBytes = 18;

// Accepts a null clip and a clip without a body, so callers need not test track entries.
void ClearMarks(CAudEvent* clip)
{
  if (CAudEventImp* body = clip ? clip->GetImp() : nullptr) {
    body->SetFxResult(nullptr);
    body->Mark(FALSE);
  }
}

void ClearTrackMarks(CAudTrack* track)
{
  for (int i = 0; i < track->GetLength(); ++i)
    ClearMarks(track->GetAt(i));
}

} // namespace

// The worker belongs to the effect. Its destructor is protected, so it goes through Delete, where
// bit 0 also frees the memory.
CAudFx::~CAudFx()
{
  if (m_pImp)
    m_pImp->Delete(1);
}

int CAudFx::Apply(long clipStart, CAudEvent* clip, long from, long to)
{
  if (!clip)
    return AudFailWith(E_INVALIDARG);
  // The range is trimmed to the clip: for a clip at 1000 lasting 500, 800 to 1200 becomes 1000 to
  // 1200. A range that misses the clip succeeds without doing anything.
  const long clipEnd = clipStart + clip->GetDuration();
  if (from < clipStart)
    from = clipStart;
  if (to == -1 || to > clipEnd)
    to = clipEnd;
  if (to <= from)
    return 1;
  // Cleared so that a format tag nobody filled in reads as 0 and is refused.
  unsigned char format[kAudFxFormatBytes] = {};
  if (!clip->GetImp() || !clip->GetImp()->GetWaveFormat(reinterpret_cast<WAVEFORMATEX*>(format), kAudFxFormatBytes) ||
      reinterpret_cast<WAVEFORMATEX*>(format)->wFormatTag == 0)
    return AudFailWith(AUD_E_BADFORMAT);
  // Done after the checks, so a refused call leaves the marks alone.
  ClearMarks(clip);
  const Target target = {clipStart, clip, nullptr, 0};
  return Run(target, reinterpret_cast<WAVEFORMATEX*>(format), 1, from, to);
}

int CAudFx::Apply(CAudTrack* track, int perClip, long from, long to)
{
  if (!track)
    return AudFailWith(E_INVALIDARG);
  if (to == -1)
    to = track->GetDuration();
  // Unlike the clip version, a negative start is refused, not trimmed. A start beyond the track
  // with to = -1 is refused too, as to is then the duration.
  if (from < 0 || to < from)
    return AudFailWith(E_INVALIDARG);
  if (to == from)
    return 1;
  unsigned char format[kAudFxFormatBytes] = {};
  if (!track->GetImp() || !track->GetImp()->GetWaveFormat(reinterpret_cast<WAVEFORMATEX*>(format), kAudFxFormatBytes) ||
      reinterpret_cast<WAVEFORMATEX*>(format)->wFormatTag == 0)
    return AudFailWith(AUD_E_BADFORMAT);
  ClearTrackMarks(track);
  CAudTrack* const tracks[1] = {track};
  const Target target = {0, nullptr, tracks, 1};
  return Run(target, reinterpret_cast<WAVEFORMATEX*>(format), perClip, from, to);
}

int CAudFx::Apply(CDict<int, CAudTrack*>* tracks, int perClip, long from, long to)
{
  if (!tracks)
    return AudFailWith(E_INVALIDARG);
  const int count = tracks->GetCount();
  long longest = 0;
  for (int i = 0; i < count; ++i)
    if (CAudTrack* track = tracks->GetAt(i))
      longest = std::max(longest, track->GetDuration());
  unsigned char format[kAudFxFormatBytes] = {};
  bool haveFormat = false;
  // The first entry decides the format for the whole run; if it is null, there is no format even
  // when later tracks have one.
  if (count > 0 && tracks->GetAt(0) && tracks->GetAt(0)->GetImp())
    haveFormat = tracks->GetAt(0)->GetImp()->GetWaveFormat(reinterpret_cast<WAVEFORMATEX*>(format), kAudFxFormatBytes) &&
                 reinterpret_cast<WAVEFORMATEX*>(format)->wFormatTag != 0;
  if (to == -1)
    to = longest;
  if (from < 0 || to < from)
    return AudFailWith(E_INVALIDARG);
  // Tested before the format, so an empty range or list is not reported as a bad format.
  if (to == from || count == 0)
    return 1;
  if (!haveFormat)
    return AudFailWith(AUD_E_BADFORMAT);
  // Null entries are left out, so used may be less than count and WalkPass can pass on the
  // pointers untested.
  CAudTrack** list = new (std::nothrow) CAudTrack*[static_cast<size_t>(count)];
  if (!list)
    return AudFailWith(E_OUTOFMEMORY);
  int used = 0;
  for (int i = 0; i < count; ++i)
    if (CAudTrack* track = tracks->GetAt(i)) {
      ClearTrackMarks(track);
      list[used++] = track;
    }
  const Target target = {0, nullptr, list, used};
  const int ok = Run(target, reinterpret_cast<WAVEFORMATEX*>(format), perClip, from, to);
  delete[] list;
  return ok;
}

int CAudFx::WalkPass(const Target& target, CFxCtx* ctx, long from, long to)
{
  if (target.clip) {
    ctx->m_lStart = ctx->m_lPos = from;
    ctx->m_lEnd = to;
    return FxApplyClip(target.clipStart, target.clip, m_pImp, ctx);
  }
  // Each track starts again at from, whatever positions the previous one left in the context. The
  // first failure ends the pass.
  for (int i = 0; i < target.trackCount; ++i) {
    ctx->m_lStart = ctx->m_lPos = from;
    ctx->m_lEnd = to;
    if (!FxApplyTrack(target.tracks[i], m_pImp, ctx))
      return 0;
  }
  return 1;
}

int CAudFx::Run(const Target& target, const WAVEFORMATEX* format, int perClip, long from, long to)
{
  CFxCtx ctx;
  CFxBlock in = {nullptr, 0, nullptr};
  CFxBlock out = {nullptr, 0, nullptr};
  int ok = 0;

  if (m_pImp) {
    const long n = m_pImp->GetOutputLength(kPieceSamples);
    const bool inPlace = m_pImp->IsInPlace() != 0;
    const bool analysis = m_pImp->IsAnalysisOnly() != 0;
    // A shared buffer must hold the larger of a piece and its result: if 32768 samples become
    // 40000, it gets 40000.
    in.pBuffer = CFxBuffer::Create(inPlace || analysis ? std::max(n, kPieceSamples) : kPieceSamples);
    if (inPlace) {
      out.pBuffer = in.pBuffer;
      // Tells the cleanup below that both blocks use one buffer, which must be deleted once.
      out.bShared = 1;
    } else {
      // At least one sample, even when the worker reports no output for a piece.
      out.pBuffer = CFxBuffer::Create(std::max(n, 1L));
    }
  }
  // A missing worker counts as out of memory, because its operator new returns null in that case.
  if (!m_pImp || !in.pBuffer || !out.pBuffer) {
    AudSetHR(E_OUTOFMEMORY);
  } else {
    ctx.m_pIn = &in;
    ctx.m_pOut = &out;
    ctx.m_bPerClip = perClip;
    // The first pass yields the total in m_lTotal, needed because the result file is created with
    // its length.
    ctx.m_bCounting = 1;
    ok = WalkPass(target, &ctx, from, to);
    // No file is made for an analysis or an empty result; out.pFile stays null and the second pass
    // still runs.
    if (ok && !m_pImp->IsAnalysisOnly()) {
      const long n = m_pImp->GetOutputLength(ctx.m_lTotal);
      if (n > 0) {
        IFileSys* fs = CAudEngine::GetFileSys();
        if (!fs)
          fs = &AudGetOwnFileSys();
        char name[MAX_PATH] = {};
        out.pFile = SUCCEEDED(AudGetTempName(fs, name, sizeof name, "FX", nullptr)) ? CFileRef::CreateNew(name, n)
                                                                                    : nullptr;
        // Failures to name, create or format the file all end as AUD_E_WRITE. A file already
        // created is still closed and released below.
        if (!out.pFile || !out.pFile->GetFile() || FAILED(out.pFile->GetFile()->SetWaveFormat(format))) {
          ok = 0;
          AudSetHR(AUD_E_WRITE);
        }
      }
    }
    if (ok) {
      ctx.m_bCounting = 0;
      ok = WalkPass(target, &ctx, from, to);
    }
  }

  // Reached after failed passes as well, so the file reference and the buffers are given up on
  // each path.
  if (out.pFile) {
    // Completes the file and checks that it reads back; failures here only
    // leave their cause in theAudHR.
    if (out.pFile->IsOpen())
      out.pFile->Close();
    if (SUCCEEDED(out.pFile->Open()))
      out.pFile->Close();
    out.pFile->Release();
  }
  if (!out.bShared)
    delete out.pBuffer;
  delete in.pBuffer;
  return ok;
}
