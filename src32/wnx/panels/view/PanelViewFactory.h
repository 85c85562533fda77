// The factory of the panel view type (324): its class GUIDs, window classes
// and the start-up work of the widget kinds.
#pragma once

#include "src32/wnx/shell/views/AppViewFactory.h"

// The view type and the command that opens a panel.
constexpr int kPanelViewTypeId = 324;

class CPanelViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override;
    int IsClassGuid(const GUID* guid, long length) override;
    int MayOpenForLoad(int) override { return 1; }
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    int Init() override;
    int Terminate() override;
};

CPanelViewFactory& GetPanelViewFactory();
