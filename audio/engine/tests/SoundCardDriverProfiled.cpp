// When the engine's tests run once more on the sound-card driver (named by
// VLW_AUD_TEST_DRIVER), that driver's settings file beside it says the
// cards have been profiled. Otherwise the driver would profile them on its
// first open and ask the user first, with nobody there to answer.
#include <gtest/gtest.h>

#include "audio/engine/tests/AudTestSupport.h"

namespace {

class SoundCardDriverProfiled : public testing::Environment
{
public:
  void SetUp() override
  {
    char name[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("VLW_AUD_TEST_DRIVER", name, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || lstrcmpiA(name, "VLWAUDMM.DLL") != 0)
      return;
    WritePrivateProfileStringA("Wave", "Profiled", "1", AudTestBesideProgram("AUDMM.INI").c_str());
  }
};

testing::Environment* const g_soundCardDriverProfiled =
    testing::AddGlobalTestEnvironment(new SoundCardDriverProfiled);

} // namespace
