// The module's three factories: the reverb/chorus filter and its two
// property pages. Static objects of the module, living as long as it.
#pragma once

#include "plugins/host/PlugInFactories.h"

class CEffectFactory : public IInPlaceFactory, public IPlugInInfo
{
public:
    const CLSID* GetCLSID() override;
    const wchar_t* GetName() override;
    IUnknown* CreatePlugIn() override;
    const char* GetDescription() override;
    const char* GetHelpFilePath() override;
    DWORD GetHelpFileTopic() override;
};

class CReverbPageFactory : public IPropPageFactory
{
public:
    const CLSID* GetCLSID() override;
    const wchar_t* GetName() override;
    IUnknown* CreatePage() override;
    HMODULE GetModule() override;
    UINT GetDialogId() override;
};

class CChorusPageFactory : public IPropPageFactory
{
public:
    const CLSID* GetCLSID() override;
    const wchar_t* GetName() override;
    IUnknown* CreatePage() override;
    HMODULE GetModule() override;
    UINT GetDialogId() override;
};

extern CEffectFactory theEffectFactory;
extern CReverbPageFactory theReverbPageFactory;
extern CChorusPageFactory theChorusPageFactory;
