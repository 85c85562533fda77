/*
 * Loads the module's string resources into static buffers. SetEffectrixModule must run first,
 * since each load uses the handle it stores.
 */
#include "plugins/effectrix/Module/ModuleTexts.h"

namespace {

HINSTANCE theModule = nullptr;
char theAnsi[2][256];
wchar_t theWide[2][256];
int theNextAnsi = 0;
int theNextWide = 0;

}

void SetEffectrixModule(HINSTANCE module)
{
    theModule = module;
}

HINSTANCE GetEffectrixModule()
{
    return theModule;
}

const char* LoadModuleTextA(UINT id)
{
    char* buffer = theAnsi[theNextAnsi];
    // Flips between 0 and 1, so a third load overwrites the first text.
    theNextAnsi ^= 1;
    if (LoadStringA(theModule, id, buffer, 256) <= 0)
        buffer[0] = 0;
    return buffer;
}

const wchar_t* LoadModuleTextW(UINT id)
{
    wchar_t* buffer = theWide[theNextWide];
    theNextWide ^= 1;
    // An id without a string yields an empty text, not the buffer's earlier content.
    if (LoadStringW(theModule, id, buffer, 256) <= 0)
        buffer[0] = 0;
    return buffer;
}
