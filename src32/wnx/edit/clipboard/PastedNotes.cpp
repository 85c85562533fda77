/*
 * Transposes a note event in place and resets its enharmonic spelling; other event types and an
 * amount of 0 change nothing.
 */
#include "src32/wnx/edit/clipboard/PastedNotes.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"

void TransposePastedNote(CSeq* song, CEvent& note, int amount, bool chromatic)
{
    if (note.GetType() != CEvent::Note || amount == 0)
        return;
    TransposeNote(note, amount, !chromatic, song);
    note.SetEnharmonicSpelling(CEvent::SpellFromKey);
}
