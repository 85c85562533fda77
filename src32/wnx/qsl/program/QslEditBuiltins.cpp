/*
 * Runs edit commands from script arguments. The "40" forms pass their argument texts on unchanged;
 * the older forms first apply a tick range and a filter switch, or rearrange their texts, until
 * they match the "40" layout. Both routes meet in runCommand, which creates the command and hands
 * it to RunScriptCommand with the active selection. TrackSelect stands apart and changes the
 * selection without a command.
 */
#include "src32/wnx/qsl/program/QslEditBuiltins.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/clipboard/CmdCopy.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdPaste.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/moves/CmdLength.h"
#include "src32/wnx/edit/moves/CmdSlide.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/selection/UseEventFilterScope.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackPropertyCommands.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/program/QslScriptArgs.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/module/MulDiv32.h"

namespace qslprogram {

using namespace qsl;

namespace {

using Texts = std::vector<const char*>;

// Copies the pointers only; the texts must outlive the command's reading of them. The name stays
// at index 0.
Texts textsOf(int n, char** args)
{
    return Texts(args, args + n);
}

// Raises an error with the built-in's name as detail when there is no active selection, so callers
// can use the result unchecked.
CTrkEvtSelection* activeSelection(const char* name)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        ThrowQslError(QslErrMiscellaneous, name);
    return selection;
}

template <class Command>
QslValue runCommand(CTrkEvtSelection* selection, const Texts& texts, QslScope* scope)
{
    // The texts are still unevaluated here. This object lives until RunScriptCommand returns, and
    // the command must not keep a reference to it.
    CQslScriptArgs args(texts, scope);
    // The non-throwing new lets a failed allocation become a script error. After the handover this
    // function neither uses nor deletes the command.
    Command* command = new (std::nothrow) Command;
    if (!command)
        ThrowQslError(QslErrOutOfMemory, texts[0]);
    RunScriptCommand(selection, command, args);
    return QslValue::Empty();
}

// From, Thru and the filter switch of the older forms: Thru is read first.
void setRange(CTrkEvtSelection* selection, char** args, QslScope* scope)
{
    // Both values are read before the range is set, so an error in either leaves the selection's
    // range as it was.
    const uint32_t thru = GetQslDwordArg(args[2], scope, 0, 0xFFFFFFFFu);
    const uint32_t from = GetQslDwordArg(args[1], scope, 0, 0xFFFFFFFFu);
    selection->SetTickRange(static_cast<long>(from), static_cast<long>(thru));
}

template <class Command>
QslValue runFortyForm(int n, char** args, QslScope* scope)
{
    return runCommand<Command>(activeSelection(args[0]), textsOf(n, args), scope);
}

// The older forms: From, Thru and the filter switch, then the "40" form's
// arguments.
template <class Command>
QslValue runRanged(int n, char** args, QslScope* scope)
{
    // Four pieces are the least: the name, From, Thru and the filter switch.
    if (n < 4)
        ThrowQslError(QslErrArgCount, args[0]);
    // The range is set on the active selection itself and is not put back here, unlike the filter
    // switch.
    CTrkEvtSelection* selection = activeSelection(args[0]);
    setRange(selection, args, scope);
    // The filter switch lives for this call only.
    CUseEventFilterScope filter(GetQslIntArg(args[3], scope, -32768, 32767));
    // Drops the three leading arguments so that the command sees the "40" layout: name, From,
    // Thru, switch, X becomes name, X. With n at 4 only the name is left.
    Texts texts{args[0]};
    texts.insert(texts.end(), args + 4, args + n);
    return runCommand<Command>(selection, texts, scope);
}

// "EditCopy" and "EditCut": exactly the range, the switch and the "40"
// form's first fields.
template <class Command, int Count>
QslValue runClipboardRanged(int n, char** args, QslScope* scope)
{
    // Count leaves out the name. EditCopy with 7 needs n to be 8, which gives three leading
    // arguments and four for the command; EditCut with 8 leaves five.
    if (n != Count + 1)
        ThrowQslError(QslErrArgCount, args[0]);
    return runRanged<Command>(n, args, scope);
}

// The clipboard song's extent in the current song's ticks.
long clipboardInterval()
{
    const CSeq* clip = ClipboardSong.song;
    // Without both songs there is nothing to convert, and a zero resolution would be a division by
    // zero.
    if (!clip || !CurrentSeq || clip->GetPPQ() == 0)
        return 0;
    // Scales by the ratio of the two resolutions: a last event starting at 960 in a clip of 480
    // ticks per quarter gives 240 in a song of 120. The start of the last event counts, not its
    // end.
    return MulDiv32(clip->GetLastEventStartTime(), CurrentSeq->GetPPQ(), clip->GetPPQ());
}

QslValue runOlderPaste(int n, char** args, QslScope* scope, bool toTrack)
{
    // The form with a track takes one argument more, the track in args[8].
    if (n != (toTrack ? 9 : 8))
        ThrowQslError(QslErrArgCount, args[0]);
    // With nothing to paste the statement ends quietly, before an argument is evaluated or a
    // selection is required.
    if (!PasteFromClipboard() || !IsClipboardSongAvailable())
        return QslValue::Empty();
    // The command reads argument texts, so computed numbers are written out as text. Both buffers
    // must stay in scope until runCommand returns.
    char track[16];
    std::snprintf(track, sizeof track, "%d", GetCurrentTrackNumber());
    char interval[24];
    std::snprintf(interval, sizeof interval, "%ld", clipboardInterval());
    // The order is that of the "40" form. Field 2 is the track, either the script's own text or
    // the current track's number, and field 3 tells which of the two forms was used; args[4] to
    // args[7] land in fields 7 to 10.
    const Texts texts{args[0],  args[1], toTrack ? args[8] : track, toTrack ? "TRUE" : "FALSE",
                      args[2],  interval, "FALSE", args[4], args[5], args[6], args[7]};
    return runCommand<CCmdPaste>(activeSelection(args[0]), texts, scope);
}

// These two bind the flag, since a table handler has just three parameters.
QslValue editPaste(int n, char** args, QslScope* scope) { return runOlderPaste(n, args, scope, false); }
QslValue editPasteToTrack(int n, char** args, QslScope* scope) { return runOlderPaste(n, args, scope, true); }

QslValue trackSelect(int n, char** args, QslScope* scope)
{
    if (n != 3)
        ThrowQslError(QslErrArgCount, args[0]);
    // Mode -1 toggles; 0 and 1 are handed to SelectTrack as they are. A track number of -1 stands
    // for the tracks of the current song.
    const int32_t mode = GetQslIntArg(args[1], scope, -1, 1);
    const int32_t number = GetQslIntArg(args[2], scope, -1, 2147483647);
    // A track number the song cannot have is refused.
    if (number > 255)
        ThrowQslError(QslErrRange, args[2]);
    CTrkEvtSelection* selection = activeSelection(args[0]);
    // The numbers are gathered before the selection is touched. Without a current song, -1 leaves
    // the list empty and nothing changes.
    std::vector<int> numbers;
    if (number >= 0)
    {
        numbers.push_back(number);
    }
    else if (CurrentSeq)
    {
        CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
            numbers.push_back(tracks->GetAt(i)->GetTrackNumber());
        // Makes the tracks change in ascending number order, whatever order the dictionary holds
        // them in.
        std::sort(numbers.begin(), numbers.end());
    }
    for (int track : numbers)
    {
        // A toggle is decided track by track: with track 1 selected and track 2 not, -1 for both
        // leaves track 2 selected and track 1 not.
        const int select = mode == -1 ? !selection->CheckTrackSelected(track, 0) : mode;
        selection->SelectTrack(track, select);
    }
    return QslValue::Empty();
}

} // namespace

void InstallQslEditBuiltins()
{
    // The handler chosen in a row fixes the argument layout: runFortyForm passes the arguments
    // through, runRanged takes the first three for itself, and runClipboardRanged also demands an
    // exact count.
    static const QslHandlerEntry kEntries[] = {
        {"EditCopy", runClipboardRanged<CCmdCopy, 7>},
        {"EditCopy40", runFortyForm<CCmdCopy>},
        {"EditCut", runClipboardRanged<CCmdCut, 8>},
        {"EditCut40", runFortyForm<CCmdCut>},
        {"EditDelete40", runFortyForm<CCmdDelete>},
        {"EditPaste", editPaste},
        {"EditPasteToTrack", editPasteToTrack},
        {"EditPaste40", runFortyForm<CCmdPaste>},
        {"EditQuantize", runRanged<CCmdQuantize>},
        {"EditQuantize40", runFortyForm<CCmdQuantize>},
        {"EditSlide", runRanged<CCmdSlide>},
        {"EditSlide40", runFortyForm<CCmdSlide>},
        {"EditTranspose", runRanged<CCmdTranspose>},
        {"EditTranspose40", runFortyForm<CCmdTranspose>},
        {"EditLength", runRanged<CCmdLength>},
        {"EditLength40", runFortyForm<CCmdLength>},
        {"EditControlFill", runFortyForm<CCmdInsertControllers>},
        {"TrackName", runFortyForm<CCmdTrackName>},
        {"TrackActive", runFortyForm<CCmdTrackMute>},
        {"TrackArchive", runFortyForm<CCmdTrackArchive>},
        {"TrackKey+", runFortyForm<CCmdTrackKeyPlus>},
        {"TrackVel+", runFortyForm<CCmdTrackVelPlus>},
        {"TrackTime+", runFortyForm<CCmdTrackTimePlus>},
        {"TrackPort", runFortyForm<CCmdTrackPort>},
        {"TrackChannel", runFortyForm<CCmdTrackChan>},
        {"TrackBank", runFortyForm<CCmdTrackBank>},
        {"TrackPatch", runFortyForm<CCmdTrackPatch>},
        {"TrackVolume", runFortyForm<CCmdTrackVolume>},
        {"TrackPan", runFortyForm<CCmdTrackPan>},
        {"TrackSelect", trackSelect},
    };
    SetQslBuiltinHandlers(kEntries);
}

} // namespace qslprogram
