// Mappings of whole files into memory.
#include "CompatInternal.h"

#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Backs the handle CreateFileMappingA returns: it holds its own descriptor, the mapped length and
// whether write views are allowed. MapViewOfFile reads these and keeps nothing of the object in
// the view, so a view outlives the mapping object.
class CMappingObject : public compat::CKernelObject
{
public:
    CMappingObject(int fd, size_t size, bool writable) : m_fd(fd), m_size(size), m_bWritable(writable) {}
    ~CMappingObject() override { close(m_fd); }

    int m_fd;
    size_t m_size;
    bool m_bWritable;
};

// The length of every view, which unmapping needs.
std::mutex g_viewLock;
std::map<uintptr_t, size_t>& Views()
{
    // Allocated once and never deleted, so views can still be flushed or unmapped while static
    // objects are being destroyed at exit.
    static std::map<uintptr_t, size_t>* views = new std::map<uintptr_t, size_t>;
    return *views;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCSTR name)
{
    const int fd = compat::FileDescriptorOf(file);
    if (fd < 0 || name || sizeHigh != 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        compat::FailFromErrno();
        return nullptr;
    }
    // A zero sizeLow means the whole file: a 5000-byte file asked for with 0 gives a 5000-byte
    // mapping.
    const size_t size = sizeLow ? sizeLow : static_cast<size_t>(info.st_size);
    // An empty file cannot be mapped, as on the platform.
    if (size == 0) {
        compat::Fail(ERROR_FILE_INVALID);
        return nullptr;
    }
    const bool writable = protect == PAGE_READWRITE;
    // Touching a mapped page that lies wholly past the end of the file raises SIGBUS, so a
    // writable mapping first grows the file: 5000 bytes with sizeLow 8192 becomes 8192.
    if (writable && static_cast<size_t>(info.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        compat::FailFromErrno();
        return nullptr;
    }
    // The object owns this duplicate and closes it in its destructor, so the caller may close the
    // file handle while the mapping lives on.
    const int copy = dup(fd);
    if (copy < 0) {
        compat::FailFromErrno();
        return nullptr;
    }
    return new CMappingObject(copy, size, writable);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    CMappingObject* object = compat::ObjectOf<CMappingObject>(mapping);
    if (!object)
        return nullptr;
    // A view starts at the beginning of the file and may be shorter than the mapping but not
    // longer.
    if (offsetHigh || offsetLow || bytes > object->m_size) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const size_t length = bytes ? bytes : object->m_size;
    const bool writing = (access & FILE_MAP_WRITE) != 0;
    if (writing && !object->m_bWritable) {
        compat::Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // MAP_SHARED carries writes through to the file and to other views of it; a private mapping
    // would lose them.
    void* view = mmap(nullptr, length, writing ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, object->m_fd, 0);
    if (view == MAP_FAILED) {
        compat::FailFromErrno();
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(g_viewLock);
    Views()[reinterpret_cast<uintptr_t>(view)] = length;
    return view;
}

BOOL FlushViewOfFile(LPCVOID address, SIZE_T bytes)
{
    std::lock_guard<std::mutex> hold(g_viewLock);
    // Only the exact address MapViewOfFile returned is found; a pointer into the middle of a view
    // is refused.
    const auto view = Views().find(reinterpret_cast<uintptr_t>(address));
    if (view == Views().end())
        return compat::Fail(ERROR_INVALID_PARAMETER);
    // Zero bytes flushes the whole view, and MS_SYNC returns only once the data has been written
    // out.
    return msync(const_cast<void*>(address), bytes ? bytes : view->second, MS_SYNC) == 0 ? TRUE
                                                                                        : compat::FailFromErrno();
}

BOOL UnmapViewOfFile(LPCVOID address)
{
    std::lock_guard<std::mutex> hold(g_viewLock);
    const auto view = Views().find(reinterpret_cast<uintptr_t>(address));
    if (view == Views().end())
        return compat::Fail(ERROR_INVALID_PARAMETER);
    // Unmapping and erasing happen under one lock. Otherwise another thread could be given the
    // same address and record it in between, and the erase would drop the new view's entry.
    munmap(const_cast<void*>(address), view->second);
    Views().erase(view);
    return TRUE;
}
