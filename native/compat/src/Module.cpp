// The program as the one module, string resources, the environment, the
// ANSI string helpers and the well-known interface ids.
#include "CompatInternal.h"

#include <unknwn.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

namespace {

// The program's module handle: any distinct non-null value serves.
char g_programModule;

HMODULE ProgramModule()
{
    // The handle is just the variable's address. It is compared with other handles, and nothing is
    // read through it.
    return reinterpret_cast<HMODULE>(&g_programModule);
}

std::string ProgramPath()
{
    char path[4096];
    // readlink does not terminate its result, so one byte is held back for the terminator written
    // below. An error (-1) or an empty result gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    return compat::PlatformPath(path);
}

// The product's libraries, linked into the program: their names find it.
const char* const kLinkedLibraries[] = {"VLWUTIL.DLL", "VLWAUD.DLL", "SEQENG.DLL"};

// kernel32 as a module: its handle and the calls found in it by name.
char g_kernelModule;

HMODULE KernelModule()
{
    return reinterpret_cast<HMODULE>(&g_kernelModule);
}

// One row of a lookup table for GetProcAddress. The call is stored with its type erased, so
// whoever fetches it must cast it back to the real signature before calling.
struct NamedCall
{
    const char* name;
    FARPROC call;
};

const NamedCall kKernelCalls[] = {
    {"GetDiskFreeSpaceExA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceExA)},
};

} // namespace

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (!name)
        return ProgramModule();
    // By name only the program itself is found, with or without extension.
    const std::string path = ProgramPath();
    // The path is already in platform form, so the last backslash starts the file name:
    // "\opt\bin\app" gives "app".
    const size_t slash = path.rfind('\\');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (strcasecmp(name, file.c_str()) == 0)
        return ProgramModule();
    // These names yield the program's own handle, so GetModuleFileNameA on the result reports the
    // program's path and not a library's.
    for (const char* library : kLinkedLibraries)
        if (strcasecmp(name, library) == 0)
            return ProgramModule();
    if (strcasecmp(name, "KERNEL32") == 0 || strcasecmp(name, "KERNEL32.DLL") == 0)
        return KernelModule();
    // Asked only after the fixed names above, which therefore win over a loaded module of the same
    // name.
    if (HMODULE builtin = compat::LoadedModuleNamed(name))
        return builtin;
    compat::Fail(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR nameOrAddress, HMODULE* module)
{
    if (!module)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    // All code is linked into the program.
    *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? ProgramModule() : GetModuleHandleA(nameOrAddress);
    // A failed lookup by name leaves null in *module, with the error already set by
    // GetModuleHandleA.
    return *module != nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    // A null module stands for the program and is not looked up. A handle that is neither the
    // program's nor a loaded module's is refused.
    const bool builtin = module && compat::IsLoadedModule(module);
    if (module && module != ProgramModule() && !builtin) {
        compat::Fail(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string path = builtin ? compat::LoadedModulePath(module) : ProgramPath();
    if (!buffer || size == 0) {
        compat::Fail(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A name that does not fit is cut and terminated, and the full size is
    // reported, as the platform does.
    if (path.size() + 1 > size) {
        // With size 4, the path "\bin\app" becomes "\bi" plus the terminator and 4 is returned. A
        // path that fits returns its length without the terminator, which is less than size, so
        // the caller can tell the two apart.
        std::memcpy(buffer, path.c_str(), size - 1);
        buffer[size - 1] = '\0';
        compat::Fail(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    // Names match by exact case here, unlike module names. A kernel name not in the table falls
    // through to the loaded modules before the lookup fails.
    if (module == KernelModule() && name)
        for (const NamedCall& call : kKernelCalls)
            if (std::strcmp(call.name, name) == 0)
                return call.call;
    if (FARPROC call = compat::LoadedModuleExport(module, name))
        return call;
    compat::Fail(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL DisableThreadLibraryCalls(HMODULE)
{
    return TRUE;
}

int LoadStringA(HINSTANCE, UINT, LPSTR buffer, int size)
{
    // Every string id is treated as absent: the caller gets an empty string and length 0, whatever
    // the module or id.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size)
{
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) {
        compat::Fail(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // The result follows CopyOut's rule: the length when the value fits, otherwise the size needed
    // including the terminator. An empty value that fits returns 0 as well, but without
    // ERROR_ENVVAR_NOT_FOUND being set.
    return compat::CopyOut(value, buffer, size);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value)
{
    if (!name || !*name)
        return compat::Fail(ERROR_INVALID_PARAMETER);
    // A null value removes the variable, while an empty string keeps it set but empty. The 1 lets
    // setenv replace an existing value.
    const int failed = value ? setenv(name, value, 1) : unsetenv(name);
    return failed ? compat::FailFromErrno() : TRUE;
}

int lstrlenA(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpyA(LPSTR to, LPCSTR from)
{
    // Both pointers must be non-null and the destination must hold the text and its terminator; no
    // size is known here.
    return std::strcpy(to, from);
}

LPSTR lstrcpynA(LPSTR to, LPCSTR from, int size)
{
    if (!to || size <= 0)
        return to;
    int i = 0;
    // Copies at most size - 1 characters so that the terminator always fits: size 4 with "abcdef"
    // gives "abc". A null source gives an empty string.
    for (; i < size - 1 && from && from[i]; ++i)
        to[i] = from[i];
    to[i] = '\0';
    return to;
}

LPSTR lstrcatA(LPSTR to, LPCSTR from)
{
    return std::strcat(to, from);
}

int lstrcmpA(LPCSTR a, LPCSTR b)
{
    // Null compares as an empty string, so two nulls are equal and null sorts before any text.
    const int order = std::strcmp(a ? a : "", b ? b : "");
    // strcmp promises only the sign of its result; this reduces it to exactly -1, 0 or 1.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    const int order = strcasecmp(a ? a : "", b ? b : "");
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

LPSTR CharUpperA(LPSTR text)
{
    // Works in place and accepts null. The cast to unsigned char is needed because toupper is
    // undefined for negative values, which bytes from 0x80 up are where char is signed.
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return text;
}

LPSTR CharLowerA(LPSTR text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return text;
}

int CompareStringA(LCID, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB)
{
    if (!a || !b) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means the text is terminated and gets measured. Any other length is taken
    // as given, so the text then needs no terminator.
    const size_t sizeA = lengthA < 0 ? std::strlen(a) : static_cast<size_t>(lengthA);
    const size_t sizeB = lengthB < 0 ? std::strlen(b) : static_cast<size_t>(lengthB);
    for (size_t i = 0; i < sizeA && i < sizeB; ++i) {
        // Bytes compare as unsigned, so 0xE9 sorts after "z" and not before "a".
        int x = static_cast<unsigned char>(a[i]);
        int y = static_cast<unsigned char>(b[i]);
        if (flags & NORM_IGNORECASE) {
            x = std::tolower(x);
            y = std::tolower(y);
        }
        if (x != y)
            return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    // When the common part is equal the shorter text sorts first: "ab" against "abc" is
    // CSTR_LESS_THAN. The CSTR values are 1 to 3, which leaves 0 to mean failure.
    return sizeA < sizeB ? CSTR_LESS_THAN : sizeA > sizeB ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

// The well-known ids of the base interfaces and the null id.
extern "C" const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const GUID GUID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
