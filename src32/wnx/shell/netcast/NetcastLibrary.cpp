/*
 * Loads the export library and binds its entry points by name, all or none, so that a caller need
 * test just IsLoaded before using them.
 */
#include "src32/wnx/shell/netcast/NetcastLibrary.h"

const char kNetcasterLibrary[] = NETCASTER_DLL_NAME;

namespace {

template <typename Proc>
Proc bind(HMODULE module, const char* name)
{
    // A name the module does not export gives null, which Load checks for.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace

bool NetcastLibrary::Load(const char* name)
{
    // Lets go of a library loaded earlier, so its module is not leaked.
    Release();
    m_module = ::LoadLibraryA(name);
    if (!m_module)
        return false;
    DoInit = bind<NetcastDoInitProc>(m_module, "DoInit");
    DoAbort = bind<NetcastDoAbortProc>(m_module, "DoAbort");
    DoEnd = bind<NetcastDoEndProc>(m_module, "DoEnd");
    DoEncode = bind<NetcastDoEncodeProc>(m_module, "DoEncode");
    GetWaveInfo = bind<NetcastGetWaveInfoProc>(m_module, "GetWaveInfo");
    // A library that lacks any of them is not used at all.
    if (!DoInit || !DoAbort || !DoEnd || !DoEncode || !GetWaveInfo)
    {
        Release();
        return false;
    }
    return true;
}

void NetcastLibrary::Release()
{
    // The pointers lead into the module, so they are cleared before it is freed.
    DoInit = nullptr;
    DoAbort = nullptr;
    DoEnd = nullptr;
    DoEncode = nullptr;
    GetWaveInfo = nullptr;
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}
