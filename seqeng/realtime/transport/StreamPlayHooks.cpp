// The play thread walks the playing list while the song plays, so a stream
// of the play song that is being freed leaves the list first, under the
// list's lock: a merge under way ends before it goes, and no later merge
// meets it.
#include "seqeng/model/streams/StreamPlayHooks.h"

#include "seqeng/model/streams/Stream.h"
#include "seqeng/realtime/transport/Transport.h"

void StreamLeavesPlaySong(CStream* stream)
{
    const CSeq* song = stream ? stream->GetParentSeq() : nullptr;
    if (song && song == CTransport::GetPlaySeq())
        CTransport::RemoveStreamFromPlayingList(stream);
}
