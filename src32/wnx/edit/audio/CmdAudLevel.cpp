/*
 * Both methods run an effect over the gathered clips between the sample bounds; when Apply fails,
 * a nonzero AudioErrorReport still counts as success.
 */
#include "src32/wnx/edit/audio/CmdAudLevel.h"

#include "src32/wnx/edit/audio/AudioErrorReport.h"

bool CCmdAudReverse::Process()
{
    CAudFxReverse reverse;
    if (!reverse.Apply(m_gathered, 1, m_fromSample, m_thruSample))
        return AudioErrorReport() != 0;
    return true;
}

bool CCmdAudVolume::Process()
{
    if (!m_effect.Apply(m_gathered, m_mode, m_fromSample, m_thruSample))
        return AudioErrorReport() != 0;
    return true;
}
