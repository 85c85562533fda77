// CEffectrixRegistration: Effectrix.DLL (beside the test program) registered
// in the test prefix through its own DllRegisterServer for the life of the
// object, and unregistered through its DllUnregisterServer at the end; or,
// as a person registers it, by the prefix's regsvr32 both ways.
//
// The module's class ids are fixed, so every test process that registers it
// writes the same keys and mapper entries: one process at a time holds the
// registration (a named mutex of the prefix), and the last step removes the
// description key that unregistration leaves for the program's list.
// MapperEntry reads the filter's entry back from the filter mapper.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <strmif.h>
#include <uuids.h>

#include <string>

#include "audio/engine/plugins/PlugInMediaType.h"

class CEffectrixRegistration
{
public:
    typedef HRESULT(STDAPICALLTYPE* ServerFn)();

    enum Way
    {
        ThroughOwnEntries,
        ThroughRegsvr32
    };

    explicit CEffectrixRegistration(Way way = ThroughOwnEntries) : m_way(way)
    {
        m_mutex = CreateMutexA(nullptr, FALSE, "VLW Effectrix registration");
        // An owner that ended without releasing it leaves it abandoned: ours.
        if (!m_mutex || WaitForSingleObject(m_mutex, 120000) == WAIT_TIMEOUT) {
            m_result = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
            return;
        }
        m_owned = true;
        if (m_way == ThroughRegsvr32) {
            m_result = RunRegsvr32("/s");
            m_registered = true;
            return;
        }
        m_module = LoadLibraryA(ModulePath().c_str());
        m_result = m_module ? Call("DllRegisterServer") : HRESULT_FROM_WIN32(GetLastError());
        m_registered = m_module != nullptr;
    }

    ~CEffectrixRegistration()
    {
        if (m_registered) {
            Unregister();
            RemoveDescription();
        }
        if (m_module)
            FreeLibrary(m_module);
        if (m_owned)
            ReleaseMutex(m_mutex);
        if (m_mutex)
            CloseHandle(m_mutex);
    }

    CEffectrixRegistration(const CEffectrixRegistration&) = delete;
    CEffectrixRegistration& operator=(const CEffectrixRegistration&) = delete;

    // The result of the module's DllRegisterServer (through regsvr32: its
    // exit code, 0 when it registered the module).
    HRESULT GetResult() const { return m_result; }

    // The module's DllUnregisterServer, then the description key it leaves;
    // once (the destructor does it when no test did).
    HRESULT Unregister()
    {
        if (m_unregistered || !m_registered)
            return m_unregisterResult;
        m_unregistered = true;
        m_unregisterResult = m_way == ThroughRegsvr32 ? RunRegsvr32("/u /s") : Call("DllUnregisterServer");
        return m_unregisterResult;
    }

    void RemoveDescription() const { RegDeleteTreeA(HKEY_CLASSES_ROOT, DescriptionKey()); }

    static const char* DescriptionKey() { return "NorvantaPlugIns\\{851392E0-DB55-11D0-835E-00609779959B}"; }

    static std::string ModulePath()
    {
        char path[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string text(path, n);
        return text.substr(0, text.find_last_of('\\') + 1) + "Effectrix.DLL";
    }

private:
    // The prefix's regsvr32 on the module's path with the options: its exit
    // code, or the error that kept it from running or ending.
    static HRESULT RunRegsvr32(const char* options)
    {
        char system[MAX_PATH];
        const UINT n = GetSystemDirectoryA(system, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            return HRESULT_FROM_WIN32(GetLastError());
        std::string line = std::string("\"") + system + "\\regsvr32.exe\" " + options + " \"" + ModulePath() + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return HRESULT_FROM_WIN32(GetLastError());
        DWORD code = static_cast<DWORD>(E_FAIL);
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &code))
            code = static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<HRESULT>(code);
    }

    HRESULT Call(const char* name)
    {
        ServerFn call = reinterpret_cast<ServerFn>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
        return call ? call() : E_NOTIMPL;
    }

    Way m_way;
    HANDLE m_mutex = nullptr;
    bool m_owned = false;
    bool m_registered = false;
    HMODULE m_module = nullptr;
    HRESULT m_result = E_FAIL;
    bool m_unregistered = false;
    HRESULT m_unregisterResult = S_OK;
};

struct SMapperEntry
{
    bool found = false;
    std::wstring name;
};

// The filter's entry among the mapper's filters of at least the given merit
// with PCM audio in and out, as the programs ask for plug-ins. Test
// processes beside this one write and remove their own entries in
// the same registry, and an entry caught half-written can end an
// enumeration early: a miss is asked again.
inline SMapperEntry MapperEntry(REFCLSID clsid, DWORD merit = 0)
{
    SMapperEntry entry;
    IFilterMapper* mapper = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                                reinterpret_cast<void**>(&mapper))))
        return entry;
    for (int attempt = 0; attempt < 5 && !entry.found; ++attempt) {
        IEnumRegFilters* found = nullptr;
        if (FAILED(mapper->EnumMatchingFilters(&found, merit, TRUE, MEDIATYPE_Audio, kAudPlugInPcmSubtype, FALSE, TRUE,
                                               MEDIATYPE_Audio, kAudPlugInPcmSubtype)) ||
            !found)
            continue;
        REGFILTER* filter = nullptr;
        ULONG got = 0;
        while (found->Next(1, &filter, &got) == S_OK && got == 1) {
            if (IsEqualCLSID(filter->Clsid, clsid)) {
                entry.found = true;
                entry.name = filter->Name ? filter->Name : L"";
            }
            CoTaskMemFree(filter);
        }
        found->Release();
    }
    mapper->Release();
    return entry;
}
