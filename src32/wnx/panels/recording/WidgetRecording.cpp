/*
 * Records what panel widgets send during playback and writes it, or a snapshot of all widget
 * values, into the song as undoable commands. StartWidgetTake puts a new take at the front of one
 * list shared by all panels, AddWidgetTakePiece fills it and EndWidgetTake closes it without
 * touching the song. RunWidgetRecordCommand then runs a command that applies the list to copies of
 * the song's streams, and empties the list. While g_takeRunning is set, the front take is the open
 * one, so the flag and the list must change together.
 */
#include "src32/wnx/panels/recording/WidgetRecording.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/command/Command.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The action is borrowed, not owned. It is used again when the take ends and when it is applied,
// so ForgetWidgetTakeAction must run before an action is destroyed.
struct Piece
{
    CAction* action = nullptr;
    int track = 0;
    CEvent event;
};

// Both times are inclusive and bound the stretch of song in which old events are replaced.
struct Take
{
    std::vector<Piece> pieces;
    long fromTime = LONG_MAX;
    long toTime = LONG_MAX;
};

// Newest first, shared by every panel.
std::vector<std::unique_ptr<Take>>& Takes()
{
    static std::vector<std::unique_ptr<Take>> takes;
    return takes;
}
// One flag for all panels: while it is set, no other panel can start a take.
bool g_takeRunning = false;

long now()
{
    return CurrentSeq ? CurrentSeq->GetNow() : 0;
}

const char* resourceText(int id, const char* fallback)
{
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const char* text = LoadStringPtr(module, id);
    return text && *text ? text : fallback;
}

CTrack* songTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song && song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}

// Both commands work on copies of every track's streams.
bool dupeEveryTrack(CSeq* song, CDuperSwapper* snapshot)
{
    if (!song || !snapshot)
        return false;
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        tracks->GetAt(i, &number, &track);
        CStreamPtrArray* streams = track->GetStreams();
        // A track without streams gives the inner loop nothing to copy, so the track itself is
        // duplicated.
        if (streams->GetCount() == 0)
        {
            CTrack* shadow = nullptr;
            if (!snapshot->DupeTrack(number, &shadow))
                return false;
            continue;
        }
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* shadow = nullptr;
            if (!snapshot->DupeStreamWithLinks(streams->GetAt(s), &shadow))
                return false;
        }
    }
    return true;
}

// The panels' commands have no menu item and work on every track.
class CPanelTracksCommand : public CCommand
{
public:
    UINT GetCommandId() override { return static_cast<UINT>(-1); }
    bool Prepare(CSelection* selection, CDuperSwapper* snapshot) override
    {
        // The selection is null when the command was run without a view; the current song is then
        // the one to copy.
        return dupeEveryTrack(selection ? selection->GetSeq() : CurrentSeq, snapshot);
    }
};

class CCmdWidgetSnapShot : public CPanelTracksCommand
{
public:
    const char* GetName() override { return resourceText(IDS_UNDO_FADER_SNAPSHOT, "Fader Snapshot"); }
    bool DoIt(CSelection* mirror) override
    {
        if (!ActivePanelView)
            return true;
        // The values come from the active panel, and the view given to RunWidgetSnapshot supplies
        // only the selection. They go into the mirror's song, at the Now time of the current one.
        ActivePanelView->GetRootCluster()->WriteValueToTrack(mirror->GetSeq(), now());
        return true;
    }
};

class CCmdWidgetRecord : public CPanelTracksCommand
{
public:
    const char* GetName() override { return resourceText(IDS_UNDO_RECORDING, "Recording"); }
    bool DoIt(CSelection* mirror) override { return ApplyWidgetTakes(mirror->GetSeq()) != 0; }
};

// Takes ownership of the command. Once AddUndoAction has accepted it, it must not be deleted here;
// if any of the three steps fails, it is.
bool runCommand(CCommand* command, CPanelView* view)
{
    CSelection* selection = view ? static_cast<CSelection*>(view->GetSelection()) : nullptr;
    if (command->Prompt(selection) && command->CanUndo() && AddUndoAction(command))
        return true;
    delete command;
    return false;
}

// Removes what the piece's action matches between the take's times, then
// inserts the take's events.
bool applyTake(CSeq* song, const Take& take)
{
    // The old events of all pieces are removed before the first insertion. Doing both piece by
    // piece would let a later piece's action match and remove events this take had just inserted.
    for (const Piece& piece : take.pieces)
    {
        CTrack* track = songTrack(song, piece.track);
        if (!track)
            return false;
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            int i = stream->IndexForTimeGE(take.fromTime);
            while (i < stream->GetLength())
            {
                const CEvent event = stream->GetAt(i);
                if (event.GetTime() > take.toTime)
                    break;
                // Counts neighbouring matches so that they go in one call. After a removal i stays
                // put, because the next event has moved into its place: with match, match, other,
                // match from i = 0, two go, the other is stepped over at 0, and the last match
                // goes at 1.
                int run = 0;
                while (i + run < stream->GetLength())
                {
                    const CEvent next = stream->GetAt(i + run);
                    if (next.GetTime() > take.toTime || !piece.action->MatchesEvent(next, -1))
                        break;
                    ++run;
                }
                if (run > 0)
                    stream->RemoveAt(i, run);
                else
                    ++i;
            }
        }
    }
    CStream* stream = nullptr;
    int at = 0;
    for (size_t p = 0; p < take.pieces.size(); ++p)
    {
        const Piece& piece = take.pieces[p];
        // A piece with the same track and time as the one before goes right behind it. Searching
        // again would find the first event at that time and reverse the order: of two pieces at
        // 960, the first lands at index 5 and the second at 6, not at 5 again.
        const bool follows = p > 0 && take.pieces[p - 1].track == piece.track &&
                             take.pieces[p - 1].event.GetTime() == piece.event.GetTime() && stream;
        if (follows)
            ++at;
        else
        {
            CTrack* track = songTrack(song, piece.track);
            // A failure leaves the changes made so far in the song, so the song passed in should
            // be a copy, as it is for the command.
            if (!track || track->GetStreams()->GetCount() == 0)
                return false;
            stream = track->FindStreamNearTime(piece.event.GetTime());
            if (!stream)
                return false;
            at = stream->IndexForTimeGE(piece.event.GetTime());
        }
        if (at > stream->GetLength())
            at = stream->GetLength();
        if (!stream->InsertAt(at, piece.event))
            return false;
    }
    return true;
}

} // namespace

int RunWidgetSnapshot(CPanelView* view)
{
    auto* command = new (std::nothrow) CCmdWidgetSnapShot;
    return command && runCommand(command, view) ? 1 : 0;
}

// Refuses, with 0, unless the view is in record mode and the transport plays without recording the
// song, and while another take is open.
int StartWidgetTake(CPanelView* view, CWidget*)
{
    if (!view || !view->GetRecordMode() || !g_bPlaying || g_bRecording || g_takeRunning)
        return 0;
    std::unique_ptr<Take> take(new (std::nothrow) Take);
    if (!take)
        return 0;
    take->fromTime = take->toTime = now();
    // The open take has to be the front one, since the other functions reach it there.
    Takes().insert(Takes().begin(), std::move(take));
    g_takeRunning = true;
    SetControlBarTransportState(1, 1);
    return 1;
}

void EndWidgetTake(CPanelView*)
{
    if (!g_takeRunning || Takes().empty())
        return;
    // The take stays in the list after this, waiting for RunWidgetRecordCommand; only the mute
    // filters set by its pieces are lifted now.
    g_takeRunning = false;
    Take& take = *Takes().front();
    take.toTime = now();
    for (const Piece& piece : take.pieces)
        if (CTrack* track = songTrack(CurrentSeq, piece.track))
            piece.action->SetTrackMuteFilter(track, 0);
    SetControlBarTransportState(1, 0);
}

int AddWidgetTakePiece(CAction* action, int track, const CEvent& event)
{
    if (!g_takeRunning || Takes().empty() || !action)
        return 0;
    try
    {
        Piece piece;
        piece.action = action;
        piece.track = track;
        piece.event = event;
        // The filter stays set on the track until EndWidgetTake or ForgetWidgetTakeAction finds
        // this piece again and clears it.
        if (CTrack* live = songTrack(CurrentSeq, track))
            action->SetTrackMuteFilter(live, 1);
        Takes().front()->pieces.push_back(piece);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    return 1;
}

// Goes through finished takes as well as the running one. A running take that loses all its pieces
// stays in the list, because the widget may still add to it; finished ones are dropped from the
// back, so an erase does not shift the indexes still to be visited.
void ForgetWidgetTakeAction(CAction* action)
{
    std::vector<std::unique_ptr<Take>>& takes = Takes();
    for (size_t t = 0; t < takes.size(); ++t)
    {
        std::vector<Piece>& pieces = takes[t]->pieces;
        const bool running = g_takeRunning && t == 0;
        for (auto piece = pieces.begin(); piece != pieces.end();)
        {
            if (piece->action != action)
            {
                ++piece;
                continue;
            }
            // The running take still mutes what the action sends.
            if (running)
                if (CTrack* track = songTrack(CurrentSeq, piece->track))
                    action->SetTrackMuteFilter(track, 0);
            piece = pieces.erase(piece);
        }
    }
    // A finished take that kept nothing has nothing to apply.
    for (size_t t = takes.size(); t-- > 0;)
        if (takes[t]->pieces.empty() && !(g_takeRunning && t == 0))
            takes.erase(takes.begin() + static_cast<long>(t));
}

// Stops at the first take that fails, which makes the command's DoIt fail too. With no takes it
// succeeds.
int ApplyWidgetTakes(CSeq* song)
{
    for (const auto& take : Takes())
        if (!applyTake(song, *take))
            return 0;
    return 1;
}

int WidgetTakeCount()
{
    return static_cast<int>(Takes().size());
}

// Lifts no mute filters, so a running take should go through EndWidgetTake first, as
// EndPanelRecordings does.
void FreeWidgetTakes()
{
    Takes().clear();
    g_takeRunning = false;
}

int RunWidgetRecordCommand(CPanelView* view)
{
    int result = 1;
    if (!Takes().empty())
    {
        auto* command = new (std::nothrow) CCmdWidgetRecord;
        result = command && runCommand(command, view) ? 1 : 0;
    }
    // The takes are freed even when the command failed, so a second call does not try them again.
    FreeWidgetTakes();
    return result;
}

void EndPanelRecordings()
{
    // Works on a copy, so the loop's iterators stay valid if ending a recording changes the set of
    // open panels.
    const std::set<CPanelView*> views = PanelViews();
    for (CPanelView* view : views)
        view->EndWidgetRecording();
    // With every panel closed, a take still open has no widget to end it.
    if (views.empty())
    {
        EndWidgetTake(nullptr);
        FreeWidgetTakes();
    }
}

// Writes the number only on success. " - 12 " gives -12, an empty or null text gives 0, and "5:
// Bass" is refused at the colon.
int ParseAssignNumber(const char* text, int* number)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const char* p = text ? text : "";
    while (blank(*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    while (blank(*p))
        ++p;
    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p++ - '0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // The sign is applied later, so -2147483648 is refused as well.
        if (value > INT_MAX)
            return 0;
    }
    while (blank(*p))
        ++p;
    if (*p)
        return 0;
    *number = static_cast<int>(negative ? -value : value);
    return 1;
}
