/*
 * Loads the reverb's decay and wet mix into two trackbars and writes their positions back through
 * the same parameter interface.
 */
#include "plugins/effectrix/Pages/ReverbPage.h"

#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/Pages/PageScales.h"

int CReverbPage::FirstControl() const
{
    return IDC_REVERB_DECAY;
}

void CReverbPage::SetUpControls()
{
    // These values are shown if a getter leaves its argument unwritten.
    double decay = 1.0, mix = 0;
    m_pParams->get_ReverbDecay(&decay);
    m_pParams->get_ReverbWetMix(&mix);
    SetUpTrackbar(IDC_REVERB_DECAY, DecayMinimum, DecayMaximum, 1, 0, DecayToPosition(decay));
    SetUpTrackbar(IDC_REVERB_BLEND, 0, MixSteps, 5, 25, ValueToPosition(mix, MixSteps, MixSteps));
}

void CReverbPage::WriteBack()
{
    m_pParams->put_ReverbOrChorus(0);
    // Only powers of two go out: a decay of 3 s, shown at position 1, is written as 2 s.
    m_pParams->put_ReverbDecay(PositionToDecay(GetTrackbarPosition(IDC_REVERB_DECAY)));
    m_pParams->put_ReverbWetMix(PositionToValue(GetTrackbarPosition(IDC_REVERB_BLEND), 0.01));
}
