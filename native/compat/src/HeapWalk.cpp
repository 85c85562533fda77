// The heap walk over the host allocator's count of bytes in use.
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLW_COMPAT_ASAN 1
#endif
#endif

#ifdef VLW_COMPAT_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

size_t BytesInUse()
{
#ifdef VLW_COMPAT_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Where a walk stands: the entries still to report. A walk starts when the
// caller passes a null entry pointer; the pointer then only marks that a
// walk is under way.
thread_local size_t t_remaining = 0;
int t_marker = 0;

} // namespace

int _heapwalk(_HEAPINFO* entry)
{
    if (!entry)
        return _HEAPBADPTR;
    if (!entry->_pentry)
        t_remaining = BytesInUse();
    if (t_remaining == 0)
        return _HEAPEND;
    --t_remaining;
    entry->_pentry = &t_marker;
    entry->_size = 1;
    entry->_useflag = _USEDENTRY;
    return _HEAPOK;
}

int _heapchk()
{
    return _HEAPOK;
}
