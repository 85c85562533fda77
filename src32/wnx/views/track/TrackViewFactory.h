// The track view's type in the view registry (kTrackViewKey): it makes
// the one track view during the factories' init pass and never a second.
#pragma once

#include "src32/wnx/shell/views/AppViewFactory.h"

class CTrackViewFactory : public CAppViewFactory
{
public:
    // {14646780-F781-11CF-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    // The existing view; null before it exists.
    CAppView* CreateOrActivate() override;
    // "TV.1", "TV.2", "TV.4", "TV.3"; 0 when one fails.
    int RegisterClasses() override;
    // The button size, then the view window (full width, half height of
    // the MDI client), its registry view data, shown restored and active.
    int Init() override;
};

CTrackViewFactory& GetTrackViewFactory();
