// Helpers of the plug-in tests: songs of mono clips on tracks, the tests'
// plug-ins registered for the fixture's life, and samples scaled as the
// gain plug-in scales them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "platform/dshow/testfx/TestPlugInRegistration.h"

// samples x gain, wrapping inside 16 bits as the plug-in does.
inline std::vector<int16_t> PlugInTestScaled(std::vector<int16_t> samples, int gain)
{
  for (int16_t& s : samples)
    s = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(s) * static_cast<unsigned>(gain)));
  return samples;
}

inline std::vector<int16_t> PlugInTestSlice(const std::vector<int16_t>& samples, long from, long to)
{
  return std::vector<int16_t>(samples.begin() + from, samples.begin() + to);
}

class PlugInTest : public ClipTest
{
protected:
  // The apartment the engine itself opens with.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override
  {
    for (CAudTrack* track : m_tracks) {
      // Clips the run added belong to no fixture list.
      if (m_added.count(track))
        track->DestroyAndRemoveAll();
      delete track;
    }
    m_registrations.clear();
    CoUninitialize();
  }

  // A plug-in of kind, registered under this process's own name and made
  // through the filter mapper.
  IBaseFilter* PlugIn(ETestPlugInKind kind)
  {
    m_registrations.emplace_back(new CTestPlugInRegistration(kind));
    EXPECT_EQ(S_OK, m_registrations.back()->GetResult());
    IBaseFilter* filter = m_registrations.back()->CreateThroughMapper();
    EXPECT_NE(nullptr, filter);
    return filter;
  }

  // A new track in dict under key, holding clip at time (none when null).
  CAudTrack* AddTrack(CDict<int, CAudTrack*>* dict, int key, CAudEvent* clip = nullptr, long time = 0)
  {
    CAudTrack* track = new CAudTrack();
    m_tracks.push_back(track);
    if (clip) {
      EXPECT_EQ(1, track->Add(time, clip));
    }
    EXPECT_TRUE(dict->Add(key, track));
    return track;
  }

  // count empty destination tracks under keys 100, 101, ...
  void DestinationTracks(CDict<int, CAudTrack*>* dict, int count)
  {
    for (int i = 0; i < count; ++i)
      m_added.insert(AddTrack(dict, 100 + i));
  }

  std::vector<CAudTrack*> m_tracks;
  std::set<CAudTrack*> m_added;
  std::vector<std::unique_ptr<CTestPlugInRegistration>> m_registrations;
};
