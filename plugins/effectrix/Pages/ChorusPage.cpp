/*
 * Moves the chorus parameters between the effect and three trackbars. CEffectPage calls
 * SetUpControls on activation and WriteBack on Deactivate and Apply, each only with a parameter
 * interface and a dialog present, so neither checks for them.
 */
#include "plugins/effectrix/Pages/ChorusPage.h"

#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/Pages/PageScales.h"

int CChorusPage::FirstControl() const
{
    return IDC_CHORUS_RATE;
}

void CChorusPage::SetUpControls()
{
    double rate = 0, depth = 0, mix = 0;
    m_pParams->get_ChorusModulationRate(&rate);
    m_pParams->get_ChorusModulationDepth(&depth);
    m_pParams->get_ChorusWetMix(&mix);
    // The rate's tick step is half its steps per unit.
    SetUpTrackbar(IDC_CHORUS_RATE, 0, RateUnits * RateSteps, RateSteps, RateSteps / 2,
                  ValueToPosition(rate, RateSteps, RateUnits * RateSteps));
    SetUpTrackbar(IDC_CHORUS_DEPTH, 0, DepthUnits * DepthSteps, DepthSteps, DepthSteps,
                  ValueToPosition(depth, DepthSteps, DepthUnits * DepthSteps));
    SetUpTrackbar(IDC_CHORUS_BLEND, 0, MixSteps, 5, 25, ValueToPosition(mix, MixSteps, MixSteps));
}

void CChorusPage::WriteBack()
{
    // Selects the chorus, the same value as PageMode, before its parameters are stored.
    m_pParams->put_ReverbOrChorus(1);
    // Trackbars hold whole numbers, so each factor restores the unit: position 25 gives a rate of
    // 2.5.
    m_pParams->put_ChorusModulationRate(0.1 * GetTrackbarPosition(IDC_CHORUS_RATE));
    m_pParams->put_ChorusModulationDepth(0.5 * GetTrackbarPosition(IDC_CHORUS_DEPTH));
    m_pParams->put_ChorusWetMix(0.01 * GetTrackbarPosition(IDC_CHORUS_BLEND));
}
