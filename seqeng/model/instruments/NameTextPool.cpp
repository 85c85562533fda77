#include "seqeng/model/instruments/NameTextPool.h"

#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
// Each block starts with the address of the block taken before it, so the
// chain can be released from the newest block.
const size_t kHeader = sizeof(void*);
const size_t kRoom = NameTextPool::BlockSize - kHeader;

int s_nUsers = 0;
char* s_pNewest = nullptr;  // head of the chain
char* s_pCurrent = nullptr; // the shared block texts are packed into
size_t s_nUsed = 0;         // bytes used after the header of the current block

char* takeBlock(size_t bytes)
{
    char* block = static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!block)
        return nullptr;
    *reinterpret_cast<char**>(block) = s_pNewest;
    s_pNewest = block;
    return block;
}

void releaseAll()
{
    while (s_pNewest)
    {
        char* previous = *reinterpret_cast<char**>(s_pNewest);
        VirtualFree(s_pNewest, 0, MEM_RELEASE);
        s_pNewest = previous;
    }
    s_pCurrent = nullptr;
    s_nUsed = 0;
}
} // namespace

namespace NameTextPool
{
void AddUser()
{
    ++s_nUsers;
}

void ReleaseUser()
{
    if (s_nUsers > 0 && --s_nUsers == 0)
        releaseAll();
}

char* Store(const char* text)
{
    const size_t bytes = std::strlen(text) + 1;
    char* place;
    if (bytes >= kRoom)
    {
        // A name that would not fit even an empty shared block is kept whole
        // in a block of its own; the shared block stays current.
        char* block = takeBlock(kHeader + bytes);
        if (!block)
            return nullptr;
        place = block + kHeader;
    }
    else
    {
        if (!s_pCurrent || s_nUsed + bytes >= kRoom)
        {
            char* block = takeBlock(BlockSize);
            if (!block)
                return nullptr;
            s_pCurrent = block;
            s_nUsed = 0;
        }
        place = s_pCurrent + kHeader + s_nUsed;
        s_nUsed += bytes;
    }
    std::memcpy(place, text, bytes);
    return place;
}
} // namespace NameTextPool
