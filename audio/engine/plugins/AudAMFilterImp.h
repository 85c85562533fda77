// CAudAMFilterImp: the private filter graph of one plug-in run (the engine's
// source, the plug-in, the engine's renderer) and the walk over the clips.
// Everything runs on the caller's thread, which pushes every buffer.
#pragma once

#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/plugins/SourceAdvise.h"
#include "audio/engine/settings/AudProgress.h"
#include "platform/dshow/AudioPlugIn.h"
#include "platform/dshow/DsTypes.h"

class CAudEvent;
class CAudioSource;
class CPlugInDst;
class CPlugInSrc;

class CAudAMFilterImp final : public ISourceAdvise
{
public:
  explicit CAudAMFilterImp(IBaseFilter* plugIn);
  // Disconnects the graph and releases the plug-in.
  ~CAudAMFilterImp();
  CAudAMFilterImp(const CAudAMFilterImp&) = delete;
  CAudAMFilterImp& operator=(const CAudAMFilterImp&) = delete;

  int Apply(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo,
            EAMFilterMixMode mode);

  int OnPush(long frames) override;

private:
  // The graph (AudAMFilterGraph.cpp).
  HRESULT Connect(int channelsIn, int channelsOut);
  HRESULT Disconnect();
  HRESULT Run();
  HRESULT RunLoop();
  static void RunGuarded(void* context);
  long WaitEvent(DWORD timeout);
  // One run of the graph over [from, to) of source.
  HRESULT RunOver(CAudioSource* source, long from, long to);

  // The clips (AudAMFilterClips.cpp).
  int ProcessTrack(CAudTrack* track, CDict<int, CAudTrack*>* pDst, int firstDst, long lFrom, long lTo);
  int ProcessMix(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo);
  CAudEvent* MakeClip(int channel, long offset, long length);
  int ReplaceRange(CAudEvent* clip, long offset, long length, long from, long to);
  int AddClip(CDict<int, CAudTrack*>* pDst, int position, long time, CAudEvent* clip);
  void BeginPass(int pass, long start, long length);
  bool IsCancelled() const { return m_progress.IsAborted() != 0; }

  IGraphBuilder* m_pGraph;
  CPlugInSrc* m_pSource;
  CPlugInDst* m_pRenderer;
  IBaseFilter* m_pPlugIn;
  IAudioPlugIn* m_pAudioPlugIn;
  IPin* m_pSourcePin;
  IPin* m_pRendererPin;
  IPin* m_apPlugInPins[2];
  IMediaControl* m_pControl;
  IMediaEvent* m_pEvent;
  int m_bConnected;
  CAudProgress m_progress;
  long m_lTotal;
  long m_lPushed;
  long m_lReported;
  int m_nPasses;
  int m_bCounting;
  HRESULT m_hrRun;
};
