#include "src32/wnx/qsl/program/QslProcedureCall.h"

#if defined(__i386__)

bool CanCallPackedProcedure()
{
    return true;
}

uint32_t CallPackedProcedure(FARPROC procedure, const uint8_t* bytes, size_t size)
{
    uint32_t result;
    uint32_t count = static_cast<uint32_t>(size);
    // ebx keeps the stack pointer across the call (the callee preserves
    // it), so the stack comes back the same for a procedure that pops its
    // arguments and for one that leaves them.
    __asm__ volatile("movl %%esp, %%ebx\n\t"
                     "subl %%ecx, %%esp\n\t"
                     "andl $-16, %%esp\n\t"
                     "movl %%esp, %%edi\n\t"
                     "cld\n\t"
                     "rep movsb\n\t"
                     "call *%%edx\n\t"
                     "movl %%ebx, %%esp\n\t"
                     : "=a"(result), "+c"(count), "+S"(bytes), "+d"(procedure)
                     :
                     : "ebx", "edi", "memory", "cc");
    return result;
}

#else

bool CanCallPackedProcedure()
{
    return false;
}

uint32_t CallPackedProcedure(FARPROC, const uint8_t*, size_t)
{
    return 0;
}

#endif
