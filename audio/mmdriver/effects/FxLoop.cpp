/*
 * Makes a loop's mixer beside its chain and, on destruction, empties the chain before the mixer is
 * deleted.
 */
#include "audio/mmdriver/effects/FxLoop.h"

#include "audio/engine/mixer/AudMixer.h"

CFxLoop::CFxLoop(int channels, int mixVoices)
    : CFxComObject(IID_IFxLoop_Aud), m_pMixer(new CAudMixer(2, mixVoices, 1, 0, 1)), m_chain(this, channels),
      m_bPostFader(0), m_nReturnChannel(0), m_nFirstReturnVoice(-1), m_postFader()
{
}

CFxLoop::~CFxLoop()
{
  m_chain.RemoveAll();
  delete m_pMixer;
}
