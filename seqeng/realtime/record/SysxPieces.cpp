/*
 * Stores a long system-exclusive message as a run of events at one time.
 */
#include "seqeng/realtime/record/SysxPieces.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"

int AppendSysxPieces(CStream* stream, long time, const uint8_t* data, int length)
{
    if (!stream || !data)
        return 0;
    int appended = 0;
    for (int at = 0; at < length; at += CEvent::MaxSysxLength)
    {
        // The last piece takes what remains: if the maximum were 100, 250 bytes would give 100,
        // 100 and 50.
        const int piece = length - at < CEvent::MaxSysxLength ? length - at : CEvent::MaxSysxLength;
        CEvent event(CEvent::SysxData, data + at, piece);
        event.SetTime(time);
        if (!stream->Append(event))
            break;
        ++appended;
    }
    return appended;
}
