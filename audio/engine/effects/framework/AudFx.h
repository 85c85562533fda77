// CAudFx: an offline effect over a time range of one clip, one track or
// several tracks. The framework walks the clips and their regions, hands the
// audio to the effect's worker piece by piece, appends the results to one
// new temporary "FX" wave file per run and gives each touched clip a new
// body whose processed stretches refer to that file (the rest keeps
// referring to the old files). Results are remembered per source file, so
// an equal effect on the same source audio re-uses them.
//
// Times are sample frames on the track's time line; to = -1 means "to the
// end". Each Apply returns 1, or 0 with the cause in theAudHR; a failed run
// leaves the clip being processed as it was.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/effects/framework/AudFxImp.h"
#include "util/containers/TypedDict.h"

class CAudEvent;
class CAudTrack;
struct CFxCtx;

class VLWAUD_API CAudFx
{
public:
  virtual int Apply(CDict<int, CAudTrack*>* tracks, int perClip, long from, long to);
  virtual int Apply(CAudTrack* track, int perClip, long from, long to);
  // The clip's audio starts at clipStart; the range is clamped to the clip.
  virtual int Apply(long clipStart, CAudEvent* clip, long from, long to);

  CAudFxImp* GetImp() const { return m_pImp; }

  CAudFx(const CAudFx&) = delete;
  CAudFx& operator=(const CAudFx&) = delete;

protected:
  CAudFx() : m_pImp(nullptr) {}
  virtual ~CAudFx();

  CAudFxImp* m_pImp;

private:
  // What a run walks: one clip, or tracks (count of them).
  struct Target
  {
    long clipStart;
    CAudEvent* clip;
    CAudTrack* const* tracks;
    int trackCount;
  };
  int Run(const Target& target, const WAVEFORMATEX* format, int perClip, long from, long to);
  int WalkPass(const Target& target, CFxCtx* ctx, long from, long to);
};
