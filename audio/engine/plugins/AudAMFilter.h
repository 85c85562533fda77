// CAudAMFilter: runs a DirectShow audio plug-in over a song's audio offline
// and puts the result back: in place of the processed stretch of each mono
// clip, as a new stereo pair of clips per track, or as one stereo pair made
// from a mix of the tracks. One object serves one Apply.
#pragma once

#include "audio/engine/AudApi.h"
#include "util/containers/TypedDict.h"

struct IBaseFilter;
class CAudAMFilterImp;
class CAudTrack;

enum EAMFilterMixMode
{
  // Each mono clip's stretch is replaced by the processed mono audio.
  AMFilterReplaceClips = 0,
  // Each source track gives a left and a right clip in two destination tracks.
  AMFilterTrackToStereo = 1,
  // The source tracks mixed to stereo and processed once into two clips.
  AMFilterMixToStereo = 2
};

class VLWAUD_API CAudAMFilter
{
public:
  // Holds a reference on plugIn; inert when memory is short.
  explicit CAudAMFilter(IBaseFilter* plugIn);
  ~CAudAMFilter();
  CAudAMFilter(const CAudAMFilter&) = delete;
  CAudAMFilter& operator=(const CAudAMFilter&) = delete;

  // Processes the clips of pSrc inside [lFrom, lTo). pDst is read by
  // position: in mode 1 track k of pSrc sends its clips to positions 2k and
  // 2k + 1, in mode 2 positions 0 and 1 get the left and right clip. 1 on
  // success; 0 on failure or cancellation (cause in theAudHR), and on any
  // call after the first.
  int Apply(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo,
            EAMFilterMixMode mode);

private:
  CAudAMFilterImp* m_pImp;
};
