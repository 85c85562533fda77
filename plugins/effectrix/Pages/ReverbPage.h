// CReverbPage: decay time and blend of the reverb (dialog 129).
#pragma once

#include "plugins/effectrix/Pages/EffectPage.h"

class CReverbPage : public CEffectPage
{
protected:
    long PageMode() const override { return 0; }
    int FirstControl() const override;
    void SetUpControls() override;
    void WriteBack() override;
};
