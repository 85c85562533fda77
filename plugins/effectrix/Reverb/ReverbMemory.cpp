/*
 * Takes delay lines straight from the system as whole zeroed pages, so a new line starts silent
 * without a clearing pass.
 */
#include "plugins/effectrix/Reverb/ReverbMemory.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void* AllocDelayMemory(int cells)
{
    if (cells <= 0)
        return nullptr;
    return VirtualAlloc(nullptr, SIZE_T(cells) * 4, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeDelayMemory(void* memory)
{
    if (memory)
        VirtualFree(memory, 0, MEM_RELEASE);
}
