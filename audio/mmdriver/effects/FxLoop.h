// CFxLoop: an effect loop (auxiliary bus). Its own mixer mixes a send of
// every track voice, pre or post fader, its chain processes the send, and
// the result returns into reserved voices of one output's mixer (a
// left/right pair for a stereo output).
#pragma once

#include "audio/engine/mixing/AudVolPan.h"
#include "audio/mmdriver/effects/FxChain.h"
#include "audio/mmdriver/effects/FxComObject.h"

class CAudMixer;

class VLWAUDMM_API CFxLoop final : public CFxComObject<CFxLoop, IFxLoop>
{
public:
  enum { kTracks = 256 };

  // channels: 2 for a stereo output, 1 for mono; mixVoices: the voices of
  // the loop's mixer.
  CFxLoop(int channels, int mixVoices);
  // Null when the loop's mixer could not be made.
  CAudMixer* Mixer() const { return m_pMixer; }

  IFxChain* STDMETHODCALLTYPE GetChain() override { return &m_chain; }
  int STDMETHODCALLTYPE SetPostFader(int postFader) override { return m_bPostFader = postFader; }
  int STDMETHODCALLTYPE GetPostFader() override { return m_bPostFader; }
  int STDMETHODCALLTYPE SetReturnChannel(int output) override { return m_nReturnChannel = output; }
  int STDMETHODCALLTYPE GetReturnChannel() override { return m_nReturnChannel; }

  CFxChain* Chain() { return &m_chain; }
  // The first return voice in the return output's mixer, -1 when none.
  int GetFirstReturnVoice() const { return m_nFirstReturnVoice; }
  void SetFirstReturnVoice(int voice) { m_nFirstReturnVoice = voice; }
  // The level table of a post-fader send, rewritten for every block.
  AudVolPan* PostFaderTable() { return m_postFader; }

private:
  friend class CFxComObject<CFxLoop, IFxLoop>;
  ~CFxLoop();
  CAudMixer* m_pMixer;
  CFxChain m_chain;
  int m_bPostFader;
  int m_nReturnChannel;
  int m_nFirstReturnVoice;
  AudVolPan m_postFader[kTracks];
};
