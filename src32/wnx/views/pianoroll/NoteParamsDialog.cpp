// Note Properties ("NoteParams"), opened by a right click on a note: its
// time, pitch, velocity, duration and channel; OK changes the note as one
// undo step, and the values become the view's defaults for drawn notes.
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/views/pianoroll/NoteParamsIds.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

// Nothing is changed unless the point hits a note and the dialog returns 1. The changed note is
// built from the fields and handed to ModifyEventKeepSelection with the same stream as source and
// target.
void CNoteView::DoNoteParamsDialog(int x, int y)
{
    CStream* stream = nullptr;
    int index = -1;
    if (!m_hwndNotes || !HitTestNote(m_hwndNotes, x, y, &stream, &index, nullptr))
    {
        ::MessageBeep(0);
        return;
    }
    // A copy, so the fields start from the note as it was at the click.
    const CEvent note = stream->GetAt(index);
    // The pitch field packs two values: the spelling above bit 8 and the key below it, so spelling
    // 2 with key 60 travels as 2 * 256 + 60 = 572. The channel is shown as 1 to 16 but stored as 0
    // to 15.
    DialogField fields[] = {
        {IdSingleTime, IsSmpteTimeFormat() ? SmpteTime : MbtTime, note.GetTime(), 0, 0},
        {IDC_NOTEPARAMS_PITCH, Pitch, (static_cast<int>(note.GetEnharmonicSpelling()) << 8) | note.GetKey(),
         KeySignatureAt(note.GetTime()), 127},
        {IDC_NOTEPARAMS_VELOCITY, Integer, note.GetVel(), 0, 127},
        {IDC_NOTEPARAMS_DURATION, Duration16, note.GetDur(), 0, 65535},
        {IDC_NOTEPARAMS_CHANNEL, Integer, note.GetMidiChan() + 1, 1, 16},
    };
    if (DoFieldDialog(FrameWindow ? FrameWindow : m_hWnd, "NoteParams", fields, 5, nullptr) != 1)
        return;
    CEvent changed;
    // A fresh event, not a copy of the old note, so each part that must survive the edit has to be
    // set here.
    changed.SetType(CEvent::Note);
    changed.SetTime(static_cast<long>(fields[0].value));
    // Undoes the packing: 572 & 0x7F gives key 60, and 572 >> 8 gives spelling 2.
    changed.SetKey(static_cast<int>(fields[1].value & 0x7F));
    changed.SetEnharmonicSpelling(static_cast<CEvent::EnharmonicSpelling>((fields[1].value >> 8) & 0xFF));
    changed.SetVel(static_cast<int>(fields[2].value));
    changed.SetDur(static_cast<uint16_t>(fields[3].value));
    changed.SetMidiChan(static_cast<int>(fields[4].value) - 1);
    int newIndex = -1;
    if (!ModifyEventKeepSelection(stream, index, stream, changed, &newIndex))
        ErrorBoxId(1);
    m_wDefDuration = static_cast<uint16_t>(fields[3].value);
    m_nDefVelocity = static_cast<int>(fields[2].value);
    m_nDefChannel = static_cast<int>(fields[4].value) - 1;
}
