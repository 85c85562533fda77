// Helpers of the effect tests: the apartment, the tests' plug-ins
// registered as COM classes for the fixture's life, and filter-mapper
// entries under names and class ids of this process's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <strmif.h>
#include <uuids.h>

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "platform/dshow/testfx/TestPlugInRegistration.h"

// A mapper entry with 16-bit PCM audio in and out (the media subtype the
// effect factory asks for), removed again at the end.
class CFxMapperEntry
{
public:
  CFxMapperEntry(REFCLSID clsid, const std::wstring& name)
      : m_clsid(clsid), m_hr(TestPlugInRegisterWithMapper(clsid, name.c_str(), kAudPlugInPcmSubtype))
  {
  }
  ~CFxMapperEntry()
  {
    if (SUCCEEDED(m_hr))
      TestPlugInUnregisterFromMapper(m_clsid);
  }
  HRESULT GetResult() const { return m_hr; }

private:
  CLSID m_clsid;
  HRESULT m_hr;
};

// A class id of this process's own for mapper entries without a class.
inline CLSID FxTestClsid(int n)
{
  CLSID id = {GetCurrentProcessId(), static_cast<WORD>(n), 0x5F58,
              {0x8A, 0x11, 0x66, 0x78, 0x6C, 0x69, 0x73, 0x74}};
  return id;
}

inline std::wstring FxTestName(const wchar_t* stem)
{
  return std::wstring(stem) + L" " + std::to_wstring(GetCurrentProcessId());
}

class FxTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override
  {
    m_registrations.clear();
    CoUninitialize();
  }

  // The plug-in record of a test plug-in of kind, registered as a class.
  FxPlugInInfo PlugIn(ETestPlugInKind kind)
  {
    m_registrations.emplace_back(new CTestPlugInRegistration(kind));
    EXPECT_EQ(S_OK, m_registrations.back()->GetResult());
    FxPlugInInfo info = {};
    info.clsid = m_registrations.back()->GetClsid();
    std::snprintf(info.szName, sizeof info.szName, "%ls", m_registrations.back()->GetName());
    info.bInsert = info.bLoop = 1;
    return info;
  }

  std::vector<std::unique_ptr<CTestPlugInRegistration>> m_registrations;
};

// samples x gain, wrapping inside 16 bits as the gain plug-in does.
inline int16_t FxTestScaled(int16_t sample, int gain)
{
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(sample) * static_cast<unsigned>(gain)));
}
