// The walk of a plug-in run over the clips: counting and processing each
// clip's stretch inside the range, and putting the output back as clips.
#include "audio/engine/plugins/AudAMFilterImp.h"

#include <memory>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/plugins/AudioEventSource.h"
#include "audio/engine/plugins/AudioStereoSource.h"
#include "audio/engine/plugins/PlugInDst.h"
#include "audio/engine/plugins/PlugInSrc.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tracks/AudTrackImp.h"

namespace {
// Bytes of each mixer voice buffer of the mix source.
const int kMixBufferBytes = 32768;
}

// Runs the graph once over [from, to) of source, in the source's own time. Both ends of the graph
// get the same source and range, and both are cleared before returning because the callers destroy
// the source right afterwards.
HRESULT CAudAMFilterImp::RunOver(CAudioSource* source, long from, long to)
{
  m_pSource->GetStream()->SetSourceData(source, from, to);
  m_pRenderer->SetSourceData(source, from, to);
  const HRESULT hr = Run();
  // The source ends with this run.
  m_pSource->GetStream()->SetSourceData(nullptr, 0, 0);
  m_pRenderer->SetSourceData(nullptr, 0, 0);
  return hr;
}

// Takes ownership of clip: it either ends up in the track at position or is destroyed here, so
// callers must not touch it after a 0.
int CAudAMFilterImp::AddClip(CDict<int, CAudTrack*>* pDst, int position, long time, CAudEvent* clip)
{
  CAudTrack* track = pDst && position < pDst->GetCount() ? pDst->GetAt(position) : nullptr;
  if (!track || !clip) {
    CAudEvent::Destroy(clip);
    // An error already recorded, such as the one MakeClip leaves with a null clip, is kept as the
    // cause.
    return theAudHR ? 0 : AudFailWith(E_INVALIDARG);
  }
  if (!track->Add(time, clip)) {
    CAudEvent::Destroy(clip);
    return 0;
  }
  return 1;
}

// Apply calls this twice per track: with m_bCounting set it only adds up the work for the progress
// display, otherwise it processes the clips. Both walks must choose the same stretches, or the
// total would not match what is pushed.
int CAudAMFilterImp::ProcessTrack(CAudTrack* track, CDict<int, CAudTrack*>* pDst, int firstDst, long lFrom, long lTo)
{
  HRESULT last = S_OK;
  for (int i = 0; i < track->GetLength() && !IsCancelled(); ++i) {
    long time = 0;
    CAudEvent* clip = nullptr;
    if (!track->GetAt(i, &time, &clip) || !clip)
      continue;
    // Ending the walk here relies on the track giving its clips in time order.
    if (time > lTo)
      break;
    // For the range [1000, 5000) and a clip at 600 lasting 2000, a is 1000 and b is 2600; the
    // source is then read from 400 to 2000, and counting adds 1600 per pass.
    const long a = time > lFrom ? time : lFrom;
    const long b = time + clip->GetDuration() < lTo ? time + clip->GetDuration() : lTo;
    if (a >= b)
      continue;
    if (m_bCounting) {
      m_lTotal += (b - a) * m_nPasses;
      continue;
    }
    const long w0 = m_pRenderer->GetWriteCount();
    for (int pass = 0; pass < m_nPasses; ++pass) {
      BeginPass(pass, a, b - a);
      CAudioEventSource source(clip);
      last = RunOver(&source, a - time, b - time);
      if (FAILED(last))
        return AudFailWith(last);
      if (IsCancelled())
        return 0;
    }
    // Taken from the renderer's count rather than from b - a, because a plug-in may put out more
    // or less than it was given.
    const long n = m_pRenderer->GetWriteCount() - w0;
    if (m_pRenderer->GetNumChannels() == 2) {
      for (int channel = 0; channel < 2; ++channel) {
        if (!AddClip(pDst, firstDst + channel, a, MakeClip(channel, w0, n)))
          return 0;
      }
    } else if (!ReplaceRange(clip, w0, n, a - time, b - time)) {
      return 0;
    }
  }
  if (FAILED(last))
    return AudFailWith(last);
  // A cancellation noticed by the loop condition also ends here with 1; Apply checks IsCancelled
  // itself.
  return 1;
}

int CAudAMFilterImp::ProcessMix(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo)
{
  // No counting walk is needed: each pass covers the whole range, so two passes over 4000 make
  // 8000.
  m_lTotal = m_nPasses * (lTo - lFrom);
  const long w0 = m_pRenderer->GetWriteCount();
  HRESULT last = S_OK;
  for (int pass = 0; pass < m_nPasses && !IsCancelled(); ++pass) {
    BeginPass(pass, lFrom, lTo - lFrom);
    for (int k = 0; k < pSrc->GetCount(); ++k) {
      // Repeated for each pass, so that every pass starts with the tracks at lFrom.
      if (CAudTrack* track = pSrc->GetAt(k))
        track->GetImp()->SetPlayPosition(lFrom);
    }
    std::unique_ptr<CAudioStereoSource> source(new CAudioStereoSource(pSrc, lFrom, lTo, kMixBufferBytes));
    last = RunOver(source.get(), lFrom, lTo);
    if (FAILED(last))
      return AudFailWith(last);
  }
  if (IsCancelled())
    return 0;
  const long n = m_pRenderer->GetWriteCount() - w0;
  for (int channel = 0; channel < 2; ++channel) {
    if (!AddClip(pDst, channel, lFrom, MakeClip(channel, w0, n)))
      return 0;
  }
  return 1;
}

// Makes a clip that plays length from offset of the renderer's output file for channel. The caller
// owns the result; null means failure.
CAudEvent* CAudAMFilterImp::MakeClip(int channel, long offset, long length)
{
  CFileRef* file = m_pRenderer->GetFileRef(channel);
  CAudEvent* clip = CAudEvent::Create();
  if (!file || !clip || !CAudEventImp::AllocImp(clip->GetImpRef())) {
    CAudEvent::Destroy(clip);
    if (!theAudHR)
      AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  CRegion region;
  region.SetFileRef(file);
  region.SetOffset(offset);
  region.SetLength(length);
  if (!clip->GetImp()->PasteRegion(region, 0)) {
    CAudEvent::Destroy(clip);
    return nullptr;
  }
  clip->SetHotSpot(0);
  return clip;
}

// Puts the output at from in the clip, in place of what was there. Output shorter than the range
// still has the whole range deleted first.
int CAudAMFilterImp::ReplaceRange(CAudEvent* clip, long offset, long length, long from, long to)
{
  CRegion region;
  region.SetFileRef(m_pRenderer->GetFileRef(0));
  region.SetOffset(offset);
  region.SetLength(length);
  // Output longer than the input (a plug-in's tail) covers the audio that
  // followed the range, which the tail already holds.
  long end = length > to - from ? from + length : to;
  // With from 400, to 2000 and length 1900, end becomes 2300; a clip lasting 2100 limits it to
  // 2100.
  if (end > clip->GetDuration())
    end = clip->GetDuration();
  if (!clip->Delete(from, end))
    return 0;
  if (!CAudEventImp::AllocImp(clip->GetImpRef()))
    return AudFailWith(E_OUTOFMEMORY);
  return clip->GetImp()->PasteRegion(region, from) ? 1 : 0;
}
