/*
 * Answers the plug-in host's questions about the filter and its two property pages and creates
 * their objects on request. The factories hold no state of their own; DllMain registers the three
 * static objects on load. It stores the module handle before that, which the texts and GetModule
 * depend on.
 */
#include "plugins/effectrix/Module/EffectrixFactories.h"

#include <new>

#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/Module/ModuleTexts.h"
#include "plugins/effectrix/Pages/ChorusPage.h"
#include "plugins/effectrix/Pages/PageIds.h"
#include "plugins/effectrix/Pages/ReverbPage.h"

CEffectFactory theEffectFactory;
CReverbPageFactory theReverbPageFactory;
CChorusPageFactory theChorusPageFactory;

const CLSID* CEffectFactory::GetCLSID()
{
    return &CLSID_ReverbChorusFilter;
}

const wchar_t* CEffectFactory::GetName()
{
    return L"QFX Audio Effects Pack";
}

// The effect inherits IUnknown through two interfaces, so the cast must name one of them to be
// unambiguous. A null from Create stays null.
IUnknown* CEffectFactory::CreatePlugIn()
{
    return static_cast<IInPlaceAudioPlugIn*>(CReverbChorusEffect::Create());
}

const char* CEffectFactory::GetDescription()
{
    return LoadModuleTextA(IDS_DESCRIPTION);
}

const char* CEffectFactory::GetHelpFilePath()
{
    return "Effectrix.hlp";
}

DWORD CEffectFactory::GetHelpFileTopic()
{
    return 1;
}

const CLSID* CReverbPageFactory::GetCLSID()
{
    return &CLSID_ReverbPage;
}

const wchar_t* CReverbPageFactory::GetName()
{
    return LoadModuleTextW(IDS_REVERB);
}

// The page starts with a reference count of 0, so the receiver must AddRef before any Release.
// Without memory the result is null, not an exception.
IUnknown* CReverbPageFactory::CreatePage()
{
    return static_cast<IPlugInPageV1*>(new (std::nothrow) CReverbPage);
}

HMODULE CReverbPageFactory::GetModule()
{
    return GetEffectrixModule();
}

UINT CReverbPageFactory::GetDialogId()
{
    return IDD_REVERB_PAGE;
}

const CLSID* CChorusPageFactory::GetCLSID()
{
    return &CLSID_ChorusPage;
}

// The text sits in a rotating buffer shared with the Reverb page's name.
const wchar_t* CChorusPageFactory::GetName()
{
    return LoadModuleTextW(IDS_CHORUS);
}

IUnknown* CChorusPageFactory::CreatePage()
{
    return static_cast<IPlugInPageV1*>(new (std::nothrow) CChorusPage);
}

HMODULE CChorusPageFactory::GetModule()
{
    return GetEffectrixModule();
}

UINT CChorusPageFactory::GetDialogId()
{
    return IDD_CHORUS_PAGE;
}
