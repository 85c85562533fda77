/*
 * Carries one plug-in run from the request to the finished output files. Apply connects the
 * private graph, has the renderer set up its output files, walks the tracks or their mix, and
 * finally reopens the files; the steps must keep that order, since the walks write through the
 * connected renderer. The clip walks and the push loop share this object's state: the pass count,
 * the progress counters and the result of the last run.
 */
#include "audio/engine/plugins/AudAMFilterImp.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/plugins/PlugInDst.h"
#include "audio/engine/tracks/AudTrack.h"

CAudAMFilterImp::CAudAMFilterImp(IBaseFilter* plugIn)
    : m_pGraph(nullptr), m_pSource(nullptr), m_pRenderer(nullptr), m_pPlugIn(plugIn), m_pAudioPlugIn(nullptr),
      m_pSourcePin(nullptr), m_pRendererPin(nullptr), m_apPlugInPins{nullptr, nullptr}, m_pControl(nullptr),
      m_pEvent(nullptr), m_bConnected(0), m_progress(IDS_AUD_PROCESSING, 1), m_lTotal(0), m_lPushed(0),
      m_lReported(-1), m_nPasses(1), m_bCounting(0), m_hrRun(S_OK)
{
  if (!m_pPlugIn)
    return;
  m_pPlugIn->AddRef();
  if (SUCCEEDED(m_pPlugIn->QueryInterface(IID_IAudioPlugIn, reinterpret_cast<void**>(&m_pAudioPlugIn))) &&
      m_pAudioPlugIn)
    m_nPasses = m_pAudioPlugIn->GetPassCount();
  else
    m_pAudioPlugIn = nullptr;
}

CAudAMFilterImp::~CAudAMFilterImp()
{
  // Comes before the releases below because it still needs m_pPlugIn to remove it from the graph.
  Disconnect();
  if (m_pAudioPlugIn)
    m_pAudioPlugIn->Release();
  if (m_pPlugIn)
    m_pPlugIn->Release();
}

int CAudAMFilterImp::OnPush(long frames)
{
  m_lPushed += frames;
  return 1;
}

void CAudAMFilterImp::BeginPass(int pass, long start, long length)
{
  // The plug-in's answer changes nothing.
  if (m_pAudioPlugIn)
    m_pAudioPlugIn->BeginPass(pass, start, length);
}

int CAudAMFilterImp::Apply(CDict<int, CAudTrack*>* pSrc, CDict<int, CAudTrack*>* pDst, long lFrom, long lTo,
                           EAMFilterMixMode mode)
{
  if (!m_pPlugIn || !pSrc)
    return AudFailWith(E_POINTER);
  if (mode != AMFilterReplaceClips && mode != AMFilterTrackToStereo && mode != AMFilterMixToStereo)
    return AudFailWith(E_INVALIDARG);
  m_lTotal = m_lPushed = 0;
  m_lReported = -1;
  int ok = 1;
  HRESULT hr = S_OK;
  if (mode == AMFilterMixToStereo) {
    hr = Connect(2, 2);
    if (SUCCEEDED(hr))
      hr = m_pRenderer->InitFileRefs();
    ok = SUCCEEDED(hr) && ProcessMix(pSrc, pDst, lFrom, lTo);
  } else {
    // The first walk only counts, so that the total is known before any audio is pushed; the graph
    // is connected for the second.
    for (int pass = 0; pass < 2 && ok; ++pass) {
      m_bCounting = pass == 0;
      if (!m_bCounting) {
        hr = Connect(1, mode == AMFilterTrackToStereo ? 2 : 1);
        if (SUCCEEDED(hr))
          hr = m_pRenderer->InitFileRefs();
        if (FAILED(hr))
          ok = 0;
      }
      for (int k = 0; ok && k < pSrc->GetCount() && !IsCancelled(); ++k) {
        CAudTrack* track = pSrc->GetAt(k);
        if (track && track->GetLength() > 0)
          ok = ProcessTrack(track, pDst, mode == AMFilterTrackToStereo ? 2 * k : k, lFrom, lTo);
      }
    }
  }
  // Clips made before a failure keep their audio: the output files are
  // completed and made readable whatever the outcome.
  if (m_pRenderer && m_pRenderer->GetFileRef(0)) {
    const HRESULT reopened = m_pRenderer->ReopenFileRefs();
    if (FAILED(reopened))
      ok = 0;
  }
  // Checked last because a cancelled walk can still return 1.
  if (IsCancelled())
    return AudFailWith(E_ABORT);
  return ok;
}
