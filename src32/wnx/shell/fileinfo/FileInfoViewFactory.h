// The file information view's type in the view registry (command 117).
#pragma once

#include "src32/wnx/shell/views/AppViewFactory.h"

class CFileInfoViewFactory : public CAppViewFactory
{
public:
    // {35E187C0-0A3D-11D0-B2A5-00AA0061EA5D}
    void GetClassGuid(GUID* guid) override;
    // Activates the open view, else opens the form.
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override;
};

// The one factory object.
CFileInfoViewFactory& FileInfoViewFactory();
