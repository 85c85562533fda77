// Shared inside the compatibility layer: kernel objects behind handles, path
// translation and the mapping of host errors to the platform's error codes.
#pragma once

#include <windows.h>

#include <string>

namespace compat {

// Every handle the layer gives out (file, search, event, thread, heap)
// points to one of these; the tag tells a live object of the layer from
// anything else a caller may pass.
class CKernelObject
{
public:
    enum { LiveTag = 0x4B4F424A };

    CKernelObject() : m_tag(LiveTag) {}
    virtual ~CKernelObject() { m_tag = 0; }
    CKernelObject(const CKernelObject&) = delete;
    CKernelObject& operator=(const CKernelObject&) = delete;

    // Waits until the object is signalled or the time runs out; objects
    // that cannot be waited for fail.
    virtual DWORD Wait(DWORD milliseconds);

    bool IsLive() const { return m_tag == LiveTag; }

private:
    unsigned m_tag;
};

// The object behind handle when it is one of the layer's of type T, else
// null (with ERROR_INVALID_HANDLE as the last error).
template <class T> T* ObjectOf(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    CKernelObject* object = static_cast<CKernelObject*>(handle);
    T* typed = object->IsLive() ? dynamic_cast<T*>(object) : nullptr;
    if (!typed)
        SetLastError(ERROR_INVALID_HANDLE);
    return typed;
}

// A platform path ('\' or '/' separators, an optional drive "X:") as a host
// path; and a host path with '\' separators, as the platform gives paths.
std::string HostPath(const char* path);
std::string PlatformPath(const std::string& hostPath);

// The host descriptor of a file handle, or -1 (ERROR_INVALID_HANDLE).
int FileDescriptorOf(HANDLE file);

// Built-in modules (BuiltinModules.cpp): the loaded one of a file name, or
// null; whether a handle is a loaded one; the export of a loaded module by
// name, or null; the path a loaded module was first loaded from.
HMODULE LoadedModuleNamed(const char* fileName);
bool IsLoadedModule(HMODULE module);
FARPROC LoadedModuleExport(HMODULE module, const char* name);
std::string LoadedModulePath(HMODULE module);

// Sets the last error from errno (and gives false, for one-line failures).
bool FailFromErrno();
// Sets the last error and gives false.
bool Fail(DWORD error);

// Copies text into buffer of size characters the way the path and
// environment functions do: the length without the terminator when it fits,
// else the size needed with the terminator (buffer untouched).
DWORD CopyOut(const std::string& text, char* buffer, DWORD size);

} // namespace compat
