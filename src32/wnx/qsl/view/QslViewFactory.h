// The view type of the QSL view. The view itself never opens (no window
// class of its name is registered); the type matters for its start-up
// work, which prepares the script language for every way into it: the
// built-in table sorted, the language settings read, the program's host
// installed and the DDE server's entries pointed at the interpreter.
#pragma once

#include "src32/wnx/shell/views/AppViewFactory.h"

class CQslViewFactory : public CAppViewFactory
{
public:
    void GetClassGuid(GUID* guid) override;
    CAppView* CreateOrActivate() override;
    int IsOpen() override;
    int RegisterClasses() override { return 1; }
    int Init() override;
};

CQslViewFactory& GetQslViewFactory();

// Init's work without the view registry: what a program or test that runs
// scripts does once before the first run.
void PrepareQslLanguage();
