// Helpers of the transport, channels and mixer tests: the engine opened on
// the tests' driver library (or closed), with the driver's log at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/transport/AudTransport.h"

// Keeps the engine closed at the start and end of every test, and opens it
// on the test driver when asked.
class CEngineOnTestDriver : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(driver.IsLoaded()) << "missing " << AudTestDriverPath();
    CloseEngine();
    CAudTransport::SetTracks(nullptr);
    AudClearHR();
  }
  void TearDown() override
  {
    CloseEngine();
    CAudTransport::SetTracks(nullptr);
  }

  static void CloseEngine()
  {
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }

  // Opens the engine on the test driver with the given setup, then empties
  // the driver's log so that it shows only what the test does.
  AudStatus OpenEngine(const TestDriverSetup& setup, int maxTracks = 32)
  {
    m_setup = setup;
    driver.Setup(m_setup);
    AudStatus status = AudOpen(AudTestDriverPath().c_str(), 1, maxTracks);
    ClearLog();
    return status;
  }
  AudStatus OpenEngine(int maxTracks = 32)
  {
    TestDriverSetup setup;
    TestDriverDefaultSetup(&setup);
    return OpenEngine(setup, maxTracks);
  }

  // Changes what the open device answers from now on (failing calls, play
  // and record state); the extensions stay those of the open.
  void ChangeSetup(void (*change)(TestDriverSetup&))
  {
    change(m_setup);
    ClearLog();
  }
  void ClearLog() { driver.Setup(m_setup); }
  std::string Log() const { return driver.Log(); }

  CTestDriverLibrary driver;
  TestDriverSetup m_setup = {};
};
