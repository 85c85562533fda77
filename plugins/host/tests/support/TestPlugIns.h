// The plug-in host tests' own plug-ins, factories and page: an in-place
// plug-in that doubles 16-bit samples, a buffer-to-buffer plug-in that
// turns mono into stereo, and a page; each does what the test's behaviour
// record says and counts the calls it gets.
#pragma once

#include "plugins/host/PlugInFactories.h"

struct STestBehaviour
{
  int acceptChannels = 0;        // input channels taken, 0 for any
  int stateSize = 8;             // bytes of state
  BOOL setStateResult = TRUE;    // what SetState answers
  bool failProcess = false;      // ProcessInPlace/ProcessBuffer answer FALSE
  int tailFrames = 0;            // frames of tail in all
  bool tailWritesNothing = false;// GetTail answers TRUE and writes nothing
  int overReport = 0;            // frames claimed beyond a filled buffer
  int outputChannels = 2;        // output channels of the buffer-to-buffer plug-in

  // Calls seen.
  int inputFormatQueries = 0;
  int tailCalls = 0;
  int beginStreaming = 0;
  int endStreaming = 0;
  int setStateCalls = 0;
  int lastSetStateSize = -1;
  int setOutputFormats = 0;
};

// An interface that only the plug-in answers.
// {6A1D0E51-2C4B-4F3A-8E6D-4E5850546F01}
inline const GUID IID_ITestPlugInOwn = {0x6A1D0E51, 0x2C4B, 0x4F3A, {0x8E, 0x6D, 0x4E, 0x58, 0x50, 0x54, 0x6F, 0x01}};

// A class id of this process's own for slot (so that test processes side
// by side never share registry entries).
CLSID TestClassId(DWORD process, int slot);

class CTestInPlaceFactory : public IInPlaceFactory, public IPlugInInfo
{
public:
  CTestInPlaceFactory(int slot, const wchar_t* name, STestBehaviour* behaviour, const char* description = nullptr,
                      const char* helpFile = nullptr, DWORD topic = 0);
  const CLSID* GetCLSID() override { return &m_clsid; }
  const wchar_t* GetName() override { return m_name; }
  IUnknown* CreatePlugIn() override;
  const char* GetDescription() override { return m_description; }
  const char* GetHelpFilePath() override { return m_helpFile; }
  DWORD GetHelpFileTopic() override { return m_topic; }

private:
  CLSID m_clsid;
  const wchar_t* m_name;
  STestBehaviour* m_behaviour;
  const char* m_description;
  const char* m_helpFile;
  DWORD m_topic;
};

class CTestBufToBufFactory : public IBufToBufFactory, public IPlugInInfo
{
public:
  CTestBufToBufFactory(int slot, const wchar_t* name, STestBehaviour* behaviour);
  const CLSID* GetCLSID() override { return &m_clsid; }
  const wchar_t* GetName() override { return m_name; }
  IUnknown* CreatePlugIn() override;
  const char* GetDescription() override { return "Mono to stereo"; }
  const char* GetHelpFilePath() override { return nullptr; }
  DWORD GetHelpFileTopic() override { return 7; }

private:
  CLSID m_clsid;
  const wchar_t* m_name;
  STestBehaviour* m_behaviour;
};

// What a test page does and saw.
struct SPageLog
{
  bool offerPage = true;    // answers IPlugInPage
  bool offerPageV1 = true;  // answers IPlugInPageV1
  BOOL deactivateResult = TRUE;
  BOOL showResult = TRUE;
  int setObjects = 0;
  int releaseObjects = 0;
  int activates = 0;
  int shows = 0;
  int setSites = 0;
  int applies = 0;
  int messages = 0;
  IPlugInPageSite* site = nullptr;
  int alive = 0;
};

class CTestPageFactory : public IPropPageFactory
{
public:
  CTestPageFactory(int slot, const wchar_t* name, SPageLog* log, HMODULE module, UINT dialogId);
  const CLSID* GetCLSID() override { return &m_clsid; }
  const wchar_t* GetName() override { return m_name; }
  IUnknown* CreatePage() override;
  HMODULE GetModule() override { return m_module; }
  UINT GetDialogId() override { return m_dialogId; }

private:
  CLSID m_clsid;
  const wchar_t* m_name;
  SPageLog* m_log;
  HMODULE m_module;
  UINT m_dialogId;
};
