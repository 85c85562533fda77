// The locks that a writer of the wave device's files holds, in the order in
// which every holder takes them: the audio I/O lock (which each wave file
// transfer takes as well), then the device's own lock. The streaming
// thread's tick lock comes after both.
#pragma once

#include "audio/engine/entry/AudLock.h"
#include "audio/engine/mixer/SectionLock.h"

class CDeviceWriteLock
{
public:
  explicit CDeviceWriteLock(CRITICAL_SECTION* device) : m_device(device) {}
  CDeviceWriteLock(const CDeviceWriteLock&) = delete;
  CDeviceWriteLock& operator=(const CDeviceWriteLock&) = delete;

private:
  CAudIOLock m_io;
  CSectionLock m_device;
};
