/*
 * Copies the current track's clips, properties or both to another track slot as one undoable step.
 * TrackClone collects the options from script arguments or a dialog and passes them to CloneTrack,
 * which chooses the way. An empty slot gets a new track through a CCloneTrack action, while an
 * occupied one can only take properties, by a snapshot swap. Slots are numbered from 0 in the code
 * and from 1 in the dialog and script fields.
 */
#include "src32/wnx/edit/tracks/CloneTrack.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// Also supplies the undo step's name, taken from the command's menu text.
const UINT kCloneCommandId = 385;

enum
{
    CloneTrackFieldEvents,
    FieldParameters,
    FieldToTrack,
    CloneTrackFieldCount
};

// The track limits are 1-based: 1 to 256 here stand for slots 0 to 255.
DialogField g_cloneTrackFields[CloneTrackFieldCount] = {
    {IDC_CLONE_EVENTS, Check, 1, 0, 0},
    {IDC_CLONE_PARAMETERS, Check, 1, 0, 0},
    {IDC_CLONE_TO_TRACK, Integer, 1, 1, 256},
};

// A temporary song sharing the live song's tempo map, in which the copy is
// made before it moves into the live song.
class CScratchSong
{
public:
    // Creation can fail, so callers have to check Get() for null.
    explicit CScratchSong(CSeq* tempoSource) : m_song(CSeq::Create())
    {
        if (m_song && tempoSource)
            m_song->ShareTempoMap(tempoSource->GetTempoMap());
    }
    ~CScratchSong()
    {
        if (!m_song)
            return;
        // The tempo map belongs to the live song and has to be let go before the scratch song is
        // destroyed.
        m_song->UnshareTempoMap();
        CSeq::Destroy(m_song);
    }
    CScratchSong(const CScratchSong&) = delete;
    CScratchSong& operator=(const CScratchSong&) = delete;
    CSeq* Get() const { return m_song; }

private:
    CSeq* m_song;
};

bool hasClips(const CTrack* track)
{
    return track && track->GetStreams()->GetCount() > 0;
}

// Properties of source onto the occupied slot target, as a snapshot swap.
bool clonePropertiesOnto(CTrack* source, CTrack* target)
{
    // The properties are written to the shadow, not to the live track; committing swaps them in. A
    // failed commit leaves the action to be deleted here, while after a successful one it must not
    // be touched.
    CTrack* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(IDS_UNDO_CLONE_TRACK, target, &shadow);
    if (!action)
    {
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        return false;
    }
    source->CopyPropsTo(shadow);
    if (!action->CommitAndRecord())
    {
        delete action;
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        return false;
    }
    return true;
}

} // namespace

const char* CCloneTrack::GetName()
{
    return GetCommandMenuText(kCloneCommandId);
}

// Builds the copy in a scratch song and then moves it to the live one. It refuses an occupied
// slot, so it can't replace a track that has appeared there since. A failed copy leaves the live
// song unchanged.
bool CCloneTrack::Do()
{
    CSeq* song = m_source ? m_source->GetParentSeq() : nullptr;
    if (!song || LookupTrack(song, m_target))
        return false;
    CPauser pauser(song);
    CTrack* copy = nullptr;
    {
        CScratchSong scratch(song);
        if (scratch.Get())
            copy = m_source->CreateCopy(scratch.Get(), m_copyClips ? CTrack::CopyStreamsLink : CTrack::CopyStreamsNone,
                                        m_copyProps ? CTrack::CopyPropsAll : CTrack::CopyPropsNone);
        if (!copy)
        {
            ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
            return false;
        }
        // The copy gets its number before it joins the live song, and joins before the scratch
        // song goes out of scope, which would otherwise still be its parent.
        copy->SetTrackNumber(m_target);
        copy->SetParentSeq(song);
    }
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, m_target);
    m_nState = StateDone;
    return true;
}

// Destroys the clone rather than keeping it, so a later Do makes a new one from the source as it
// is by then. The state check turns away a second Undo in a row.
bool CCloneTrack::Undo()
{
    if (m_nState != StateDone || !m_source)
        return false;
    CSeq* song = m_source->GetParentSeq();
    CTrack* clone = LookupTrack(song, m_target);
    // The slot was emptied behind the history's back: there is nothing to
    // take back, and destroying whatever else is there would lose data.
    if (!clone)
        return false;
    CPauser pauser(song);
    CTrack::Destroy(clone);
    UpdateAllViews(nullptr, HINT_TRACK_REMOVED, m_target);
    m_nState = StateUndone;
    return true;
}

DialogField* GetCloneFields()
{
    return g_cloneTrackFields;
}

// Takes a 0-based target and refuses a call that would copy nothing. Clips can't go to an occupied
// slot, so reaching the swap below means that only properties were asked for.
bool CloneTrack(bool copyClips, bool copyProps, int target)
{
    if (target < 0 || target > 255 || (!copyClips && !copyProps))
        return false;
    CTrack* occupant = LookupTrack(CurrentSeq, target);
    if (copyClips && occupant)
    {
        ErrorBoxId(IDS_CLONE_TO_OCCUPIED_TRACK);
        return false;
    }
    CTrack* source = LookupTrack(CurrentSeq, GetCurrentTrackNumber());
    if (!source)
        return false;
    if (occupant)
    {
        if (!clonePropertiesOnto(source, occupant))
            return false;
    }
    else
    {
        CCloneTrack* action = new CCloneTrack(source, target, copyClips, copyProps);
        if (!action->Do())
        {
            delete action;
            return false;
        }
        // The action has already changed the song at this point. If the history won't take it, the
        // clone is removed again, so that no change remains that can't be undone.
        if (!AddUndoAction(action))
        {
            action->Undo();
            delete action;
            return false;
        }
    }
    // These views show properties, which a copy of clips alone doesn't alter.
    if (copyProps)
    {
        UpdateAllViews(nullptr, HINT_TRACK_PORT, target);
        UpdateAllViews(nullptr, HINT_TRACK_VOLPAN, target);
    }
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, target);
    return true;
}

ScriptValue TrackClone(const IScriptArgs* args)
{
    CTrack* current = LookupTrack(CurrentSeq, GetCurrentTrackNumber());
    if (!current)
        return QslEmptyValue();
    // Script arguments bypass both the dialog and the recording of the command.
    if (args && args->GetCount() > 1)
        FillFieldsFromArgs(*args, g_cloneTrackFields, CloneTrackFieldCount);
    else
    {
        g_cloneTrackFields[CloneTrackFieldEvents].value = hasClips(current) ? 1 : 0;
        g_cloneTrackFields[FieldParameters].value = 1;
        // The first empty slot after the current track, shown 1-based.
        int slot = current->GetTrackNumber() + 1;
        // With track 3 current and slots 4 and 5 taken, the search stops at slot 6 and the dialog
        // offers 7.
        while (slot < 255 && LookupTrack(CurrentSeq, slot))
            ++slot;
        g_cloneTrackFields[FieldToTrack].value = slot + 1;
        if (DoFieldDialog(MessageOwner(), "Clone", g_cloneTrackFields, CloneTrackFieldCount, nullptr) != 1)
            return QslEmptyValue();
        RecordQslCommand(g_cloneTrackFields, CloneTrackFieldCount, "TrackClone");
    }
    // Applied to script and dialog input alike: for a source without clips the events option is
    // dropped, which still allows its properties to go to an occupied track.
    if (!hasClips(current))
        g_cloneTrackFields[CloneTrackFieldEvents].value = 0;
    CloneTrack(g_cloneTrackFields[CloneTrackFieldEvents].value != 0, g_cloneTrackFields[FieldParameters].value != 0,
               static_cast<int>(g_cloneTrackFields[FieldToTrack].value) - 1);
    return QslEmptyValue();
}

void RunTrackCloneCommand(HWND, UINT)
{
    TrackClone(nullptr);
}

// Needs a current track as well as a stopped transport, as TrackClone does nothing without one.
int TrackCloneEnabled(UINT id)
{
    return EnabledWhenStopped(id) && LookupTrack(CurrentSeq, GetCurrentTrackNumber()) ? 1 : 0;
}
