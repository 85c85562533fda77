// The tests' setup and the log of calls, and the functions that export them.
#include "audio/engine/testdriver/TestDriverState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"

namespace {

TestDriverSetup MakeDefaultSetup()
{
  TestDriverSetup setup;
  TestDriverDefaultSetup(&setup);
  return setup;
}

// These defaults hold until a test sends a setup: SMPTE refused, Configure answering 1, every
// other field zero.
TestDriverSetup g_setup = MakeDefaultSetup();
char g_log[2048] = "";

struct PendingTake
{
  int input;
  long sample;
  void* clip;
};
// The first g_takeCount entries are the pending ones, oldest first.
PendingTake g_takes[16];
int g_takeCount = 0;

} // namespace

const TestDriverSetup& TestDriverCurrentSetup()
{
  return g_setup;
}

void TestDriverLog(const char* entry)
{
  size_t used = std::strlen(g_log);
  size_t length = std::strlen(entry);
  // The 2 is for the ';' and the terminator. With 2040 bytes used, a 6-character entry just fits
  // and a 7-character one is dropped whole, though a shorter one may still follow it.
  if (used + length + 2 > sizeof g_log)
    return;
  std::memcpy(g_log + used, entry, length);
  g_log[used + length] = ';';
  g_log[used + length + 1] = '\0';
}

bool TestDriverCallFails(const char* name)
{
  const size_t length = std::strlen(name);
  // Only a whole entry counts: "Stop" is not found in "StopRecord;" because 'R' follows it, nor in
  // "FinishStop;" because 'h' precedes it.
  for (const char* at = g_setup.failingCalls; (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool startsEntry = at == g_setup.failingCalls || at[-1] == ';';
    if (startsEntry && at[length] == ';')
      return true;
  }
  return false;
}

HRESULT TestDriverCall(const char* name, const char* format, ...)
{
  char arguments[128] = "";
  if (format) {
    va_list list;
    va_start(list, format);
    std::vsnprintf(arguments, sizeof arguments, format, list);
    va_end(list);
  }
  char entry[192];
  std::snprintf(entry, sizeof entry, "%s(%s)", name, arguments);
  // The entry is logged before the failure is decided, so calls told to fail show up in the log
  // too.
  TestDriverLog(entry);
  return TestDriverCallFails(name) ? AudSetHR(E_FAIL) : S_OK;
}

extern "C" __declspec(dllexport) void __cdecl TestDriverSetup(const struct TestDriverSetup* setup)
{
  if (setup)
    g_setup = *setup;
  else
    g_setup = MakeDefaultSetup();
  // The structure comes from the caller, so both strings are ended by force; later readers search
  // and copy them up to a terminator.
  g_setup.waveDir[MAX_PATH - 1] = '\0';
  g_setup.failingCalls[sizeof g_setup.failingCalls - 1] = '\0';
  g_log[0] = '\0';
}

extern "C" __declspec(dllexport) int __cdecl TestDriverGetLog(char* buffer, int size)
{
  if (!buffer || size <= 0)
    return 0;
  // A log longer than the buffer is cut to size - 1 characters and ended, and the answer is still
  // 1.
  lstrcpynA(buffer, g_log, size);
  return 1;
}

// Writes through the address held in *context: with an invalid one, a fault
// inside the driver's code for the tests of the fault report.
extern "C" __declspec(dllexport) void __cdecl TestDriverWriteThrough(void* context)
{
  // The volatile target keeps the compiler from dropping the write.
  volatile int* target = *static_cast<int* volatile*>(context);
  *target = 1;
}

bool TestDriverTakeRecordEvent(int input, long* sample, void** clip)
{
  for (int i = 0; i < g_takeCount; ++i) {
    if (g_takes[i].input != input)
      continue;
    *sample = g_takes[i].sample;
    *clip = g_takes[i].clip;
    // Closing the gap keeps the arrival order: with takes for inputs 0, 1, 0, taking the one for
    // input 1 leaves both takes of input 0 in sequence.
    for (int j = i + 1; j < g_takeCount; ++j)
      g_takes[j - 1] = g_takes[j];
    --g_takeCount;
    return true;
  }
  return false;
}

extern "C" __declspec(dllexport) int __cdecl TestDriverAddRecordEvent(int input, long sample, void* clip)
{
  if (g_takeCount == static_cast<int>(sizeof g_takes / sizeof g_takes[0]))
    return 0;
  g_takes[g_takeCount++] = PendingTake{input, sample, clip};
  return 1;
}
