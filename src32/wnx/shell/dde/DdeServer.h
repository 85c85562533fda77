// The program's DDE service "DERIDOD", topic "System": other programs ask
// for a few status items as text and send script text to be run. It runs
// on the UI thread through DDEML, from the end of start-up until the
// message loop ends.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ddeml.h>

// Initialises DDEML and registers the service; 1 on success, 0 when either
// fails (nothing is left registered then).
int DdeStart();
// Frees the names, unregisters the service and ends the DDEML instance.
void DdeStop();

// The DDEML callback: connections to "System", its request items and
// execute.
HDDEDATA CALLBACK DdeCallback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              ULONG_PTR data1, ULONG_PTR data2);

// The size of the result text of the last execute, terminator included.
constexpr int kDdeReturnMessageSize = 64;
