// The fault report of the engine and its driver: what a structured
// exception (access violation, divide by zero, ...) inside the audio code
// tells the user, who chooses to stop the operation or to go on.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// Results of an exception filter.
enum
{
  AudFilterHandle = 1,     // stop: run the handler (the operation fails)
  AudFilterContinue = -1   // go on despite the fault
};

extern "C" {

// Asks the user (a message box without owner) whether to stop or go on;
// AudFilterHandle for OK, AudFilterContinue otherwise.
VLWAUD_API int AudExceptionFilter(EXCEPTION_POINTERS* info);

// The text of that message box: the exception code and its name, the file
// of the module holding the address, the address with the 1-based number of
// the module section holding it and the offset inside it (both 0 when no
// section holds it), then the advice. Cut to size - 1 characters; 0 for bad
// arguments.
VLWAUD_API int AudFormatExceptionMessage(const EXCEPTION_POINTERS* info, char* buffer, int size);

}
