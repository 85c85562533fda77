// RpnTranslator::TranslateIntoStream: the translator fed from a file reader
// or a recording pass that keeps its events in a stream.
#include "seqeng/model/events/RpnTranslator.h"

#include "seqeng/model/streams/Stream.h"

int RpnTranslator::TranslateIntoStream(long time, int channel, int ctrlNum, int value, CStream* stream, int index)
{
    if (!stream || index < 0 || index > stream->GetLength())
        return 0;

    // The event before the index is the one a data-entry low half may
    // complete; at the start there is none.
    CEvent prev;
    if (index > 0)
        prev = stream->GetAt(index - 1);
    else
        prev.init();

    CEvent out;
    out.init();
    switch (Translate(time, channel, ctrlNum, value, &prev, &out))
    {
    case StoreOut:
        return stream->InsertAt(index, out) ? 1 : 0;
    case PrevUpdated:
        stream->SetAt(index - 1, prev);
        return 1;
    default:
        return 1;
    }
}
