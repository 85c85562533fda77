/*
 * Supplies the default behaviour of an effect worker, which derived workers override where they
 * differ: mono 16-bit PCM in, equally many samples out, separate buffers.
 */
#include "audio/engine/effects/framework/AudFxImp.h"

#include <cstdlib>

void CAudFxImp::Delete(int flags)
{
  if (flags & 1) {
    delete this;
  } else {
    // Runs the destructor alone; the memory stays with the caller.
    this->~CAudFxImp();
  }
}

int CAudFxImp::IsFormatSupported(const WAVEFORMATEX* format)
{
  return format && format->wFormatTag == WAVE_FORMAT_PCM && format->nChannels == 1 && format->wBitsPerSample == 16;
}

CAudFxImp* CAudFxImp::CloneParams()
{
  return this;
}

int CAudFxImp::CanMemo()
{
  return 1;
}

int CAudFxImp::KeepsSilence()
{
  return 1;
}

int CAudFxImp::ReadsBackward()
{
  return 0;
}

long CAudFxImp::GetOutputLength(long n)
{
  return n;
}

int CAudFxImp::IsInPlace()
{
  return 0;
}

int CAudFxImp::IsAnalysisOnly()
{
  return 0;
}

int CAudFxImp::IsSameParams(CAudFxImp*)
{
  // The argument is ignored, so a worker with parameters must override this or different settings
  // count as equal.
  return 1;
}

int CAudFxImp::BeginClip(long, CAudEvent*, long, long)
{
  return 1;
}

int CAudFxImp::Process(CFxCtx*)
{
  return 0;
}

// Workers are made with new (std::nothrow)-like behaviour: null when out of
// memory, never an exception.
void* CAudFxImp::operator new(size_t bytes) noexcept
{
  // Being noexcept, a null result makes the new expression skip the constructor and yield null.
  return std::malloc(bytes);
}

void CAudFxImp::operator delete(void* block) noexcept
{
  std::free(block);
}
