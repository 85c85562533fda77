// The last error and its translation into a status.
#include <gtest/gtest.h>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"

namespace {

struct StatusCase
{
  unsigned long hr;
  AudStatus status;
};

// Every row of the translation, by facility.
const StatusCase StatusCases[] = {
  {0x00000000, AudStatusOk},
  {0x00000001, AudStatusOk},            // S_FALSE and other successes
  {0x0CA00101, AudStatusOk},            // a success code of the engine's facility
  // The engine's own facility.
  {0x8CA00020, AudStatusBadFormat},
  {0x8CA00101, AudStatusFileRefFailed},
  {0x8CA00006, AudStatusEngineError},
  {0x8CA00103, AudStatusEngineError},
  {0x8CA00105, AudStatusEngineError},
  {0x8CA00109, AudStatusEngineError},
  {0x8CA00004, AudStatusEngineError},   // a multimedia failure
  // The second facility.
  {0x8CA10020, AudStatusExtError},
  {0x8CA10000, AudStatusExtError},
  // Facility 0.
  {0x80000006, AudStatusInvalidArg},
  {0x80000057, AudStatusInvalidArg},
  {0x80004003, AudStatusInvalidArg},    // E_POINTER
  {0x8000000E, AudStatusOutOfMemory},
  {0x80004001, AudStatusNoDriver},      // E_NOTIMPL
  {0x80004002, AudStatusNoInterface},   // E_NOINTERFACE
  {0x80004004, AudStatusAborted},       // E_ABORT
  {0x80004005, AudStatusFailed},        // E_FAIL
  {0x8000FFFF, AudStatusFailed},        // E_UNEXPECTED
  // Any other facility, including the Win32 one of E_OUTOFMEMORY and
  // E_INVALIDARG.
  {0x8007000E, AudStatusFailed},
  {0x80070057, AudStatusFailed},
  {0x80040154, AudStatusFailed},        // REGDB_E_CLASSNOTREG
  {0x8CA20020, AudStatusFailed},
};

TEST(AudLastError, EveryFacilityAndCodeGivesItsStatus)
{
  for (const StatusCase& c : StatusCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.hr);
    theAudHR = static_cast<HRESULT>(c.hr);
    UINT code = 0xDEAD;
    long hr = 0;
    EXPECT_EQ(c.status, AudGetLastError(&code, &hr));
    EXPECT_EQ(static_cast<HRESULT>(c.hr), hr);
    EXPECT_EQ(c.hr & 0xFFFF, code);
    EXPECT_EQ(0, theAudHR) << "read and cleared";
  }
}

TEST(AudLastError, SecondCallReportsSuccess)
{
  theAudHR = static_cast<HRESULT>(0x8CA00101);
  UINT code = 0;
  EXPECT_EQ(AudStatusFileRefFailed, AudGetLastError(&code, nullptr));
  EXPECT_EQ(0x101u, code);
  long hr = -1;
  EXPECT_EQ(AudStatusOk, AudGetLastError(&code, &hr));
  EXPECT_EQ(0, hr);
  EXPECT_EQ(0u, code);
}

TEST(AudLastError, NullOutputsAreAllowed)
{
  theAudHR = E_ABORT;
  EXPECT_EQ(AudStatusAborted, AudGetLastError(nullptr, nullptr));
  EXPECT_EQ(0, theAudHR);
}

TEST(AudLastError, SettersStoreTheCode)
{
  EXPECT_EQ(AUD_E_WRITE, AudSetHR(AUD_E_WRITE));
  EXPECT_EQ(AUD_E_WRITE, theAudHR);
  EXPECT_EQ(0, AudFailWith(AUD_E_MMSYSTEM(11)));
  EXPECT_EQ(static_cast<HRESULT>(0x8CA0000B), theAudHR);
  AudClearHR();
  EXPECT_EQ(0, theAudHR);
}

} // namespace
