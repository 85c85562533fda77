// The C runtime's heap walk and heap check, as far as the tests use them: to
// see that a stretch of code gave back every byte it took. The host's
// allocators count bytes, not blocks, so the walk reports one used entry
// per byte in use (requested bytes under the sanitizers' allocator, the
// allocator's own accounting otherwise); a balance of entries is a balance
// of bytes. The heap check relies on the sanitizers, which check every
// allocation and free as it happens.
#pragma once

#include_next <malloc.h>

#include <cstddef>

#define _HEAPEMPTY (-1)
#define _HEAPOK (-2)
#define _HEAPBADBEGIN (-3)
#define _HEAPBADNODE (-4)
#define _HEAPEND (-5)
#define _HEAPBADPTR (-6)
#define _FREEENTRY 0
#define _USEDENTRY 1

typedef struct _heapinfo {
    int* _pentry;
    size_t _size;
    int _useflag;
} _HEAPINFO;

int _heapwalk(_HEAPINFO* entry);
int _heapchk();
