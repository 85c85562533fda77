// Libraries built into the program and loaded by path: their registration,
// LoadLibraryA and FreeLibrary, and the lookups the module calls make.
#include "CompatInternal.h"

#include <memory>
#include <mutex>
#include <strings.h>
#include <vector>

namespace {

struct BuiltinModule
{
    std::string fileName;
    const CompatExport* exports;
    size_t exportCount;
    // Loads not yet freed; the path of the first load names the module.
    int loads;
    std::string path;
};

// The registered modules; a module's handle is the address of its record,
// which lives as long as the program.
struct ModuleTable
{
    std::mutex lock;
    std::vector<std::unique_ptr<BuiltinModule>> modules;
};

ModuleTable& Table()
{
    static ModuleTable table;
    return table;
}

HMODULE HandleOf(BuiltinModule* module)
{
    return reinterpret_cast<HMODULE>(module);
}

// The file name of a platform or host path.
const char* FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            name = c + 1;
    return name;
}

// Callers hold the table's lock.
BuiltinModule* Named(ModuleTable& table, const char* fileName)
{
    for (const auto& module : table.modules)
        if (strcasecmp(module->fileName.c_str(), fileName) == 0)
            return module.get();
    return nullptr;
}

BuiltinModule* Loaded(ModuleTable& table, HMODULE handle)
{
    for (const auto& module : table.modules)
        if (HandleOf(module.get()) == handle)
            return module->loads > 0 ? module.get() : nullptr;
    return nullptr;
}

} // namespace

bool CompatRegisterModule(const char* fileName, const CompatExport* exports, size_t count)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    if (!fileName || Named(table, fileName))
        return false;
    table.modules.push_back(std::unique_ptr<BuiltinModule>(new BuiltinModule{fileName, exports, count, 0, {}}));
    return true;
}

HMODULE LoadLibraryA(LPCSTR path)
{
    if (!path) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Like the loader, only an existing file is loaded.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        compat::Fail(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    BuiltinModule* module = Named(table, FileNameOf(path));
    if (!module) {
        compat::Fail(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    if (module->loads++ == 0)
        module->path = path;
    return HandleOf(module);
}

BOOL FreeLibrary(HMODULE handle)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    BuiltinModule* module = Loaded(table, handle);
    if (!module)
        return compat::Fail(ERROR_INVALID_HANDLE);
    --module->loads;
    return TRUE;
}

namespace compat {

HMODULE LoadedModuleNamed(const char* fileName)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    BuiltinModule* module = Named(table, fileName);
    return module && module->loads > 0 ? HandleOf(module) : nullptr;
}

bool IsLoadedModule(HMODULE handle)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    return Loaded(table, handle) != nullptr;
}

FARPROC LoadedModuleExport(HMODULE handle, const char* name)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    const BuiltinModule* module = Loaded(table, handle);
    if (!module || !name)
        return nullptr;
    for (size_t i = 0; i < module->exportCount; ++i)
        if (std::strcmp(module->exports[i].name, name) == 0)
            return module->exports[i].call;
    return nullptr;
}

std::string LoadedModulePath(HMODULE handle)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    const BuiltinModule* module = Loaded(table, handle);
    return module ? module->path : std::string();
}

} // namespace compat
