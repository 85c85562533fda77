// A system-exclusive message appended to a stream as events of at most
// CEvent::MaxSysxLength bytes each, all at one time: an event holds a
// one-byte length, and consecutive events send the bytes in order, so a
// longer message is kept whole.
#pragma once

#include "seqeng/SeqApi.h"

#include <cstdint>

class CStream;

// The number of events appended.
SEQENG_API int AppendSysxChunks(CStream* stream, long time, const uint8_t* data, int length);
