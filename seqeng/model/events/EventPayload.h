// EventPayload: how CEvent makes, copies and frees the payloads it owns.
// Internal to the engine library. Texts and system-exclusive blocks live on
// the general heap; audio clips are handles of the audio engine, copied by
// cloning the handle (the audio body is shared) and freed by destroying it.
#pragma once

#include <cstdint>

#include "seqeng/model/events/Event.h"

class CAudEvent;
struct ChordData;

namespace EventPayload
{
inline bool IsTextKind(CEvent::Type type)
{
    return type == CEvent::Text || type == CEvent::Lyric || type == CEvent::MCICmd ||
           type == CEvent::Expression;
}

// A heap copy of text; null for a null or empty text or when memory is short.
char* CopyText(const char* text);

// A system-exclusive block: length byte n, then the n message bytes.
// Null for a null message or n <= 0, n above CEvent::MaxSysxLength, or when
// memory is short.
uint8_t* MakeSysx(const uint8_t* message, int n);
// A copy of a block made by MakeSysx; null for null.
uint8_t* CopySysx(const uint8_t* block);

void FreeBlock(void* block);

// A new empty clip; null when memory is short.
CAudEvent* CreateClip();
// A new handle on clip's audio body; null for null or when memory is short.
CAudEvent* CloneClip(const CAudEvent* clip);
// Releases the handle; null is ignored.
void DestroyClip(CAudEvent* clip);

// A new chord named "C" with no strings; null when memory is short.
ChordData* CreateChord();
}
