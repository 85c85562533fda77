// Calling a library procedure with an argument list packed as the 16-bit
// program interface laid it out: 16-bit and 32-bit entries side by side,
// the first at the lowest address. Only the 32-bit x86 program can pass
// such a list; elsewhere there is no call.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Whether this build can make the call.
bool CanCallPackedProcedure();
// Copies size bytes onto the stack, calls procedure and answers its 32-bit
// result. The stack is put back afterwards whether the procedure removed
// its arguments or left them to the caller. Only when
// CanCallPackedProcedure().
uint32_t CallPackedProcedure(FARPROC procedure, const uint8_t* bytes, size_t size);
