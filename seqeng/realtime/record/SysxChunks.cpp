/*
 * Cuts a byte block into system-exclusive events of limited length and appends them in order.
 */
#include "seqeng/realtime/record/SysxChunks.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"

int AppendSysxChunks(CStream* stream, long time, const uint8_t* data, int length)
{
    if (!stream || !data)
        return 0;
    int appended = 0;
    for (int at = 0; at < length; at += CEvent::MaxSysxLength)
    {
        const int chunk = length - at < CEvent::MaxSysxLength ? length - at : CEvent::MaxSysxLength;
        CEvent event(CEvent::SysxData, data + at, chunk);
        event.SetTime(time);
        // A refused event ends the loop, so the result counts the leading chunks that were stored.
        if (!stream->Append(event))
            break;
        ++appended;
    }
    return appended;
}
