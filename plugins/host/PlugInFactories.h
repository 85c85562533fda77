// The factories through which a plug-in module describes its plug-ins and
// property pages to NXPlug. They are plain abstract classes without
// reference counting; the module owns them, and they must live as long as
// the module (static objects of the module). Names and class ids they hand
// out must stay valid while the module is loaded.
#pragma once

#include "platform/dshow/AudioPlugIn.h"

// The description part of every filter factory: a second base of the
// factory class, behind its creation part.
struct IPlugInInfo
{
  // ANSI texts or null.
  virtual const char* GetDescription() = 0;
  virtual const char* GetHelpFilePath() = 0;
  virtual DWORD GetHelpFileTopic() = 0;
};

// A factory of in-place plug-ins (IInPlaceAudioPlugIn). The factory class
// derives from IPlugInInfo too, as its second base.
struct IInPlaceFactory
{
  virtual const CLSID* GetCLSID() = 0;
  // The filter's display name.
  virtual const wchar_t* GetName() = 0;
  // A new plug-in object with reference count 0, or null.
  virtual IUnknown* CreatePlugIn() = 0;
};

// A factory of buffer-to-buffer plug-ins (IBufToBufAudioPlugIn), with
// IPlugInInfo as its second base.
struct IBufToBufFactory
{
  virtual const CLSID* GetCLSID() = 0;
  virtual const wchar_t* GetName() = 0;
  virtual IUnknown* CreatePlugIn() = 0;
};

// A factory of property-page objects (IPlugInPage or IPlugInPageV1).
struct IPropPageFactory
{
  virtual const CLSID* GetCLSID() = 0;
  // The page title.
  virtual const wchar_t* GetName() = 0;
  // A new page object with reference count 0, or null.
  virtual IUnknown* CreatePage() = 0;
  // The module and id of the page's dialog template.
  virtual HMODULE GetModule() = 0;
  virtual UINT GetDialogId() = 0;
};
