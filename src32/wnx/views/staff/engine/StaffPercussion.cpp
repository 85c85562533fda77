/*
 * Looks up a key or a display note in the track's percussion layout and, through CopyBinding,
 * packs the binding's head, articulation and circle into the note's percFlags. Both lookups start
 * from the same default binding, so a track without a layout still leaves defined flags.
 */
#include "src32/wnx/views/staff/engine/StaffPercussion.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"

namespace
{
// The layout's default binding when a track has none of its own: display
// note 60 with a triangle head, as an empty layout has it.
const int NoLayoutDisplay = 60;

void CopyBinding(NoteRecord* note, int head, int artic, int circled)
{
    // A null note is allowed; the lookup then just answers its number.
    if (!note)
        return;
    // Of the old flags only the soft bit is kept, and it lasts only if the event can't be reached.
    // Otherwise the velocity decides: 31 sets the bit, 32 clears it.
    uint8_t flags = static_cast<uint8_t>(note->percFlags & PercSoft);
    flags |= static_cast<uint8_t>(head & PercHeadMask);
    flags |= static_cast<uint8_t>((artic << PercArticShift) & PercArticMask);
    if (circled)
        flags |= PercCircled;
    if (note->stream && note->index >= 0 && note->index < note->stream->GetLength())
    {
        long time = 0;
        const CEvent& ev = note->stream->GetRefAt(note->index, &time);
        const int vel = ev.GetVel(); // a wave event answers its clip's velocity
        flags = static_cast<uint8_t>(vel < 32 ? (flags | PercSoft) : (flags & ~PercSoft));
    }
    note->percFlags = flags;
}
} // namespace

int PercDisplayNote(const CTrack* track, int key, NoteRecord* note)
{
    int head = CPercLayout::HeadTriangle, artic = 0, circled = 0;
    int display = NoLayoutDisplay;
    if (const CPercLayout* layout = track ? track->GetPercLayout() : nullptr)
        display = layout->GetDisplayPitch(key, &head, &artic, &circled);
    CopyBinding(note, head, artic, circled);
    return display;
}

int PercRealNote(const CTrack* track, int display, int n, NoteRecord* note)
{
    int head = CPercLayout::HeadTriangle, artic = 0, circled = 0;
    // Without a layout the answer is 58 for any display and n.
    int real = 58;
    if (const CPercLayout* layout = track ? track->GetPercLayout() : nullptr)
        real = layout->GetRealPitch(display, n, &head, &artic, &circled);
    CopyBinding(note, head, artic, circled);
    return real;
}
