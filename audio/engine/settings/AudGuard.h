// A guarded call: runs a stretch of audio code so that a structured exception
// inside it (access violation, divide by zero, ...) is reported through an
// exception filter and ends that stretch instead of the process. The compiler
// has no __try/__except, so a vectored exception handler and a jump back to
// the guard's frame take their place.
//
// Nothing of the guarded code resumes after a fault: objects with
// destructors between the guard and the fault are abandoned, not destroyed,
// so guarded code should be plain loops over buffers that stay valid. Nested
// guards on one thread work; each thread has its own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

enum AudGuardResult
{
  AudGuardDone = 0,       // the work ran to its end
  AudGuardStopped = 1,    // a fault, and the filter asked to stop
  AudGuardContinued = 2,  // a fault, and the filter asked to go on
  AudGuardThrew = 3       // the work let a C++ exception out
};

typedef void (*AudGuardedWork)(void* context);
// An exception filter: AudFilterHandle (1) stops, anything else goes on.
typedef int (*AudFaultFilter)(EXCEPTION_POINTERS* info);

// Runs work(context); filter null means AudExceptionFilter (the user is
// asked). Only error-severity exceptions other than C++ exceptions are
// faults; a stack overflow is left to the system.
extern "C" VLWAUD_API int AudRunGuarded(AudGuardedWork work, void* context, AudFaultFilter filter);
