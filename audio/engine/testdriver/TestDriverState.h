// The test driver library's state: the tests' setup and the log of calls.
#pragma once

#include "audio/engine/testdriver/TestDriverControl.h"

const TestDriverSetup& TestDriverCurrentSetup();
void TestDriverLog(const char* entry);
