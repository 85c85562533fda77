// The event list view's type in the view registry (view-type 302): every
// command opens a new view on the tracks that the active view (else the
// track view) names.
#pragma once

#include "src32/wnx/shell/views/AppViewFactory.h"

class CEventViewFactory : public CAppViewFactory
{
public:
    // {14646781-F781-11CF-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int RegisterClasses() override;
    // The columns' left edges and the bar sizes.
    int Init() override;
};

CEventViewFactory& GetEventViewFactory();
