/*
 * Builds the heap blocks and engine objects that an event points to, and gives each kind its
 * matching release. A result belongs to the caller, who must release it with the function for its
 * kind, since text and system-exclusive blocks, clips and chords come from different allocators.
 */
#include "seqeng/model/events/EventPayload.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/ChordData.h"
#include "util/memory/UtilHeap.h"

namespace EventPayload
{
char* CopyText(const char* text)
{
    if (!text || !*text)
        return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(UtilAlloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}

uint8_t* MakeSysx(const uint8_t* message, int n)
{
    // The length has to fit the single count byte in front of the message.
    if (!message || n <= 0 || n > CEvent::MaxSysxLength)
        return nullptr;
    uint8_t* block = static_cast<uint8_t*>(UtilAlloc(static_cast<size_t>(n) + 1));
    if (block)
    {
        // Three message bytes make a block of four, starting with 3.
        block[0] = static_cast<uint8_t>(n);
        std::memcpy(block + 1, message, static_cast<size_t>(n));
    }
    return block;
}

uint8_t* CopySysx(const uint8_t* block)
{
    if (!block)
        return nullptr;
    // The block carries its own length, so no size is passed in.
    const size_t bytes = static_cast<size_t>(block[0]) + 1;
    uint8_t* copy = static_cast<uint8_t*>(UtilAlloc(bytes));
    if (copy)
        std::memcpy(copy, block, bytes);
    return copy;
}

void FreeBlock(void* block)
{
    UtilFree(block);
}

CAudEvent* CreateClip()
{
    return CAudEvent::Create();
}

CAudEvent* CloneClip(const CAudEvent* clip)
{
    return clip ? clip->CreateClone() : nullptr;
}

void DestroyClip(CAudEvent* clip)
{
    CAudEvent::Destroy(clip);
}

ChordData* CreateChord()
{
    ChordData* chord = new ChordData;
    if (chord)
        chord->m_strName = "C";
    return chord;
}
}
