#include "src32/wnx/edit/clipboard/PastedNotes.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/values/PitchNames.h"

namespace {

// The same pitch class in the lowest or the highest octave.
int foldKey(int key)
{
    if (key < 0)
        return 11 - ((-key - 1) % 12);
    if (key > 127)
        return ((key + 4) % 12) + 116;
    return key;
}

} // namespace

void TransposePastedNote(CSeq* song, CEvent& note, int amount, bool chromatic)
{
    if (note.GetType() != CEvent::Note || amount == 0)
        return;
    int key = note.GetKey() + amount;
    if (!chromatic)
    {
        const CMeterMap* meters = song->GetMeterMap();
        const int index = meters->IndexForTime(note.GetTime());
        const int signature = meters->GetAt(index < 0 ? 0 : index).GetKeySig();
        int step = static_cast<signed char>(NoteToStaffPitch(note.GetKey(), signature, note.GetEnharmonicSpelling()) & 0xFF);
        step += amount;
        if (step < -1)
            step = 5 - ((-step - 2) % 7);
        int spelling = 0;
        // The accidental comes from the key signature.
        key = StaffPitchToNote((step & 0xFF) | 0x8000, signature, &spelling);
    }
    note.SetKey(foldKey(key));
    note.SetEnharmonicSpelling(CEvent::SpellFromKey);
}
