// CChorusPage: modulation rate, depth and blend of the chorus (dialog 130).
#pragma once

#include "plugins/effectrix/Pages/EffectPage.h"

class CChorusPage : public CEffectPage
{
protected:
    long PageMode() const override { return 1; }
    int FirstControl() const override;
    void SetUpControls() override;
    void WriteBack() override;
};
