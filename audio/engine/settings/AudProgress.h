// Progress of long operations: CAudProgress reports to the sink the caller
// set with AudSetProgressAdvise, on the thread that runs the operation.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// The caller's progress sink. OnProgress returns FALSE to ask the operation
// to abort; done = total = 0 reports the end. Must not throw.
class CAudProgressAdvise
{
public:
  virtual BOOL OnProgress(long done, long total, const char* text, int cancellable) = 0;

protected:
  ~CAudProgressAdvise() = default;
};

class VLWAUD_API CAudProgress
{
public:
  // The text is the library's string stringId (at most 255 characters).
  CAudProgress(int stringId, int cancellable);
  CAudProgress(const char* text, int cancellable);
  // Reports the end to the sink.
  ~CAudProgress();

  // Reports done of total; 0 once the sink asked to abort (the sink is then
  // no longer called).
  int Update(long done, long total);
  int IsAborted() const { return m_bAborted; }

  CAudProgress(const CAudProgress&) = delete;
  CAudProgress& operator=(const CAudProgress&) = delete;

private:
  char* m_pszText;  // heap copy, may be null when memory ran out
  int m_bCancellable;
  int m_bAborted;
};
