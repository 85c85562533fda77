// Edit > Audio: Reverse, 3dB Louder and 3dB Quieter, one-step effects on
// the selected audio without a dialog.
#pragma once

#include "audio/engine/effects/stock/AudFxStock.h"
#include "src32/wnx/edit/audio/CmdAud.h"

class CCmdAudReverse : public CCmdAud
{
public:
    UINT GetCommandId() override { return 221; }
    bool Process() override;
};

// A fixed gain envelope over the selected audio; also the base of the audio
// view's volume-line command.
class CCmdAudVolume : public CCmdAud
{
public:
    // The effect copies the segments.
    explicit CCmdAudVolume(const AudFadeParams* segments) : m_effect(segments) {}
    bool Process() override;

protected:
    CAudFxFade m_effect;
    int m_mode = 1;
};

// × 1.4142 (+3 dB).
class CCmdAudLouder : public CCmdAudVolume
{
public:
    CCmdAudLouder() : CCmdAudVolume(AudGetStockFade(AudFadeLouder)) {}
    UINT GetCommandId() override { return 223; }
};

// × 0.7071 (−3 dB).
class CCmdAudSofter : public CCmdAudVolume
{
public:
    CCmdAudSofter() : CCmdAudVolume(AudGetStockFade(AudFadeSofter)) {}
    UINT GetCommandId() override { return 224; }
};
