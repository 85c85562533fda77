// The test driver library's state: the tests' setup and the log of calls.
#pragma once

#include "audio/engine/testdriver/TestDriverControl.h"

const TestDriverSetup& TestDriverCurrentSetup();
void TestDriverLog(const char* entry);
// Logs a device call as "name(arguments)" (arguments formatted as printf
// does; null logs "name()") and answers S_OK, or E_FAIL (also left in
// theAudHR) when the setup lists the name among its failing calls.
HRESULT TestDriverCall(const char* name, const char* format = nullptr, ...);
// Whether the setup lists the name among its failing calls.
bool TestDriverCallFails(const char* name);
// Takes out the first pending take of input given by the tests; false when
// it has none.
bool TestDriverTakeRecordEvent(int input, long* sample, void** clip);
