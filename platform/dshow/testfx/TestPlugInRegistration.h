// CTestPlugInRegistration: one test plug-in registered for the life of the
// object, as plug-ins are: its COM class (VLWTFX.DLL beside the test
// program) and its filter-mapper entry with 16-bit PCM audio in and out.
// Class id and name are this process's own, so test programs running at
// the same time in one prefix never share or remove each other's entries.
#pragma once

#include "platform/dshow/testfx/TestPlugInKinds.h"

// Enters clsid under name in the filter mapper, with one input and one
// output pin of audio of the given subtype; the next removes the entry.
HRESULT TestPlugInRegisterWithMapper(REFCLSID clsid, const wchar_t* name, const GUID& subtype);
void TestPlugInUnregisterFromMapper(REFCLSID clsid);

class CTestPlugInRegistration
{
public:
  explicit CTestPlugInRegistration(ETestPlugInKind kind);
  // Removes the mapper entry and the class key.
  ~CTestPlugInRegistration();
  CTestPlugInRegistration(const CTestPlugInRegistration&) = delete;
  CTestPlugInRegistration& operator=(const CTestPlugInRegistration&) = delete;

  HRESULT GetResult() const { return m_hr; }
  REFCLSID GetClsid() const { return m_clsid; }
  const wchar_t* GetName() const { return m_name; }

  // Finds the plug-in by its name among the mapper's audio filters and
  // creates it; null when it is not found or cannot be made.
  IBaseFilter* CreateThroughMapper() const;

private:
  HRESULT RegisterClass();
  HRESULT RegisterWithMapper();

  CLSID m_clsid;
  wchar_t m_name[64];
  wchar_t m_clsidKey[64];
  HRESULT m_hr;
};
