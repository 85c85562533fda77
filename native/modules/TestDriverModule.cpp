// The tests' driver library VLWAUDTD.DLL as a built-in module of the native
// programs that open the engine: its sources are linked into the program and
// its exports registered under its file name at start-up, so that the engine
// and the tests load it by path as they do the real library. The build puts
// a file of that name beside the programs, since loading wants one.
#include <windows.h>

#include "audio/engine/testdriver/TestDriverControl.h"

// The library's exports, defined in audio/engine/testdriver/.
extern "C" {
HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT STDAPICALLTYPE DllCanUnloadNow();
HRESULT STDAPICALLTYPE DllRegisterServer();
HRESULT STDAPICALLTYPE DllUnregisterServer();
void __cdecl TestDriverSetup(const struct TestDriverSetup* setup);
int __cdecl TestDriverGetLog(char* buffer, int size);
int __cdecl TestDriverObjectCount();
void* __cdecl TestDriverFxFactory();
void __cdecl TestDriverWriteThrough(void* context);
int __cdecl TestDriverAddRecordEvent(int input, long sample, void* clip);
}

namespace {

template <class F>
FARPROC Export(F* function)
{
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

const CompatExport kExports[] = {
  {"DllGetClassObject", Export(&DllGetClassObject)},
  {"DllCanUnloadNow", Export(&DllCanUnloadNow)},
  {"DllRegisterServer", Export(&DllRegisterServer)},
  {"DllUnregisterServer", Export(&DllUnregisterServer)},
  {"TestDriverSetup", Export(&TestDriverSetup)},
  {"TestDriverGetLog", Export(&TestDriverGetLog)},
  {"TestDriverObjectCount", Export(&TestDriverObjectCount)},
  {"TestDriverFxFactory", Export(&TestDriverFxFactory)},
  {"TestDriverWriteThrough", Export(&TestDriverWriteThrough)},
  {"TestDriverAddRecordEvent", Export(&TestDriverAddRecordEvent)},
};

const bool g_registered = CompatRegisterModule("VLWAUDTD.DLL", kExports, sizeof kExports / sizeof kExports[0]);

} // namespace
