/*
 * Lets the user edit the current song's MIDI mark in a dialog of one field and writes it back only
 * on OK.
 */
#include "src32/wnx/shell/file/FileOptionsDialog.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"

bool RunFileOptionsDialog(HWND owner)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return false;
    DialogField fields[] = {{IDC_FILE_OPTIONS_MARK_MIDI, Check, song->GetMarkMIDI() ? 1 : 0, 0, 1}};
    if (DoFieldDialog(owner, "FileOptions", fields, 1, nullptr) != 1)
        return false;
    song->SetMarkMIDI(static_cast<int>(fields[0].value));
    // OK counts as a change even when the mark kept its value; the title is updated only when the
    // counter leaves 0.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
    return true;
}
