/*
 * Loads a library by file name and looks up its four entry points by name; a failed load or a
 * missing export leaves null pointers, which Bound() reports, and the destructor unloads the
 * library.
 */
#include "hyphen/tests/HyphenLibrary.h"

namespace hyphentest {

namespace {

template <typename T>
T Proc(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

} // namespace

HyphenLibrary::HyphenLibrary(const char* fileName)
    : module(::LoadLibraryA(fileName))
{
    Close = Proc<HyphenCloseProc>(module, "HyphenClose");
    GetVersion = Proc<HyphenGetVersionProc>(module, "HyphenGetVersion");
    Open = Proc<HyphenOpenProc>(module, "HyphenOpen");
    Hyphenate = Proc<HyphenateWordProc>(module, "HyphenateWord");
}

HyphenLibrary::~HyphenLibrary()
{
    if (module)
        ::FreeLibrary(module);
}

} // namespace hyphentest
