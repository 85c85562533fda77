/*
 * Runs a DirectShow filter over the selected audio as a command that can be undone. Prompt shows
 * the filter's property pages, takes the mixing values and calls Execute. In-place mixing is left
 * to the base class, while the other modes go through CPlugInStereoRun, which reports the numbers
 * that new tracks are to get. Those tracks start under temporary numbers: Execute and Redo move
 * them to their places after the base class has done its part, and Undo moves them back before it.
 */
#include "src32/wnx/effects/command/CmdAudAMFilter.h"

#include <strmif.h>

#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/effects/command/PlugInCommandIds.h"
#include "src32/wnx/effects/command/PlugInStereoRun.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

// Drops everything from the first "..." on and every '&', so "Re&verb..." becomes "Reverb";
// without dots find gives npos and substr keeps the whole text.
std::string CleanMenuText(const std::string& text)
{
    std::string name = text.substr(0, text.find("..."));
    std::string clean;
    for (char c : name)
        if (c != '&')
            clean += c;
    return clean;
}

} // namespace

CCmdAudAMFilter::CCmdAudAMFilter(IUnknown* filter, REFCLSID clsid, UINT commandId)
    : m_filter(filter), m_clsid(clsid), m_commandId(commandId), m_presetClass(GuidRegistryText(clsid))
{
    const CPlugIn* entry = GetPlugInOfCommand(commandId);
    m_name = CleanMenuText(entry ? entry->m_strName : std::string());
}

const char* CCmdAudAMFilter::GetName()
{
    return m_name.c_str();
}

bool CCmdAudAMFilter::Prompt(CSelection* selection)
{
    HWND owner = FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
    {
        CPropPagesDlg dialog(m_filter, this, m_name.c_str(), this, m_commandId, owner);
        // Prepare reads the mixing values from the dialog while this pointer is set. It is cleared
        // before Execute below, which then runs with the values stored by SetMixing.
        m_dialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_dialog = nullptr;
        // 2 is IDCANCEL; any other result goes on to run the command.
        if (result == 2)
            return false;
        const MixingValues& mixing = dialog.GetMixing();
        SetMixing(mixing.mode, mixing.returnTrack, mixing.keepOriginal != 0);
    }
    if (!Execute(selection))
    {
        // DoIt sets m_refused from the stereo run, which separates tracks that do not fit from an
        // audio error.
        if (m_refused)
            ErrorBoxId(IDS_PLUGIN_TRACKS_DO_NOT_FIT);
        else
            AudioErrorReport();
        return false;
    }
    return true;
}

void CCmdAudAMFilter::SetMixing(int mode, int returnTrack, bool keepOriginal)
{
    // A mode outside the range from PlugInMixInPlace to PlugInMixSubmix falls back to in place.
    m_mixMode = mode >= PlugInMixInPlace && mode <= PlugInMixSubmix ? mode : PlugInMixInPlace;
    m_returnTrack = returnTrack;
    m_keepOriginal = keepOriginal;
}

bool CCmdAudAMFilter::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    // An audition from the dialog runs with the values the dialog has now.
    if (m_dialog)
    {
        const MixingValues& mixing = m_dialog->GetMixing();
        SetMixing(mixing.mode, mixing.returnTrack, mixing.keepOriginal != 0);
    }
    if (!CCmdAud::Prepare(selection, snapshot))
        return false;
    // One hint from the command in place of one per changed object.
    snapshot->SetNotifyViews(0);
    if (m_mixMode == PlugInMixSubmix)
    {
        // Existing return tracks get their copies, so that the new clips
        // have a track to go into.
        CSeq* song = selection->GetSeq();
        // The return is a pair of neighbouring tracks: for m_returnTrack 5, tracks 5 and 6 are
        // copied. A number without a track is skipped, but a failed copy stops the command.
        for (int number = m_returnTrack; number <= m_returnTrack + 1; ++number)
        {
            CTrack* track = nullptr;
            if (song && song->GetTracks()->Lookup(number, &track) && track && !snapshot->DupeTrack(number, nullptr))
                return false;
        }
    }
    return true;
}

bool CCmdAudAMFilter::DoIt(CSelection* mirror)
{
    // Cleared at each run, so that a refusal or track numbers from an earlier run cannot reach
    // Prompt or placeNewTracks.
    m_refused = false;
    m_newTrackNumbers.clear();
    if (m_mixMode == PlugInMixInPlace)
        return CCmdAud::DoIt(mirror);
    PlugInStereoSettings settings;
    settings.mode = m_mixMode;
    settings.returnTrack = m_returnTrack;
    settings.keepOriginal = m_keepOriginal;
    settings.fromSample = GetFromSample();
    settings.thruSample = GetThruSample();
    settings.commandName = m_name;
    CPlugInStereoRun run(*this, m_filter, settings);
    const bool ok = run.Run(mirror, &m_newTrackNumbers);
    m_refused = run.WasRefused();
    if (!ok)
        m_newTrackNumbers.clear();
    return ok;
}

bool CCmdAudAMFilter::Execute(CSelection* selection)
{
    if (!CCmdAud::Execute(selection) || !placeNewTracks())
        return false;
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
    return true;
}

bool CCmdAudAMFilter::Undo()
{
    // The order of the tests matters: the state is checked before anything moves, and the new
    // tracks are back at their temporary numbers before the base class undoes its part.
    if (GetState() != StateDone || !takeOutNewTracks() || !CCmdAud::Undo())
        return false;
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
    return true;
}

bool CCmdAudAMFilter::Redo()
{
    if (GetState() != StateUndone || !m_snapshot)
        return false;
    bool ok = false;
    {
        // The pauser lives through both the base Redo and the renumbering, and its block ends
        // before the views are told.
        CPauser pause(m_snapshot->GetLiveSeq());
        ok = CCmdAud::Redo() && placeNewTracks();
    }
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
    return ok;
}

// Each new track moves from its temporary number to its place; the tracks
// from there up move up by one first.
bool CCmdAudAMFilter::placeNewTracks()
{
    CSeq* song = m_snapshot ? m_snapshot->GetLiveSeq() : nullptr;
    // Without a live song this succeeds only when there is nothing to place.
    if (!song)
        return m_newTrackNumbers.empty();
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (size_t a = 0; a < m_newTrackNumbers.size(); ++a)
    {
        const int n = m_newTrackNumbers[a];
        CTrack* made = nullptr;
        if (!tracks->Lookup(TemporaryTrackNumber(static_cast<int>(a)), &made) || !made)
            return false;
        // Goes from the top down so that each track moves into a number already vacated. For n = 3
        // and tracks 3, 4 and 5, 5 becomes 6, 4 becomes 5 and 3 becomes 4, which leaves 3 for the
        // new track.
        for (int number = 255; number >= n; --number)
        {
            CTrack* track = nullptr;
            if (tracks->Lookup(number, &track) && track)
                track->SetTrackNumber(number + 1);
        }
        made->SetTrackNumber(n);
    }
    return true;
}

// The reverse of placeNewTracks: each new track back to its temporary
// number, the tracks above it down by one.
bool CCmdAudAMFilter::takeOutNewTracks()
{
    CSeq* song = m_snapshot ? m_snapshot->GetLiveSeq() : nullptr;
    if (!song)
        return m_newTrackNumbers.empty();
    // The views hear of the removal while the new tracks still have the numbers given in the hint.
    for (int n : m_newTrackNumbers)
        UpdateAllViews(nullptr, HINT_TRACK_REMOVED, n);
    CIntToTrackPtrDict* tracks = song->GetTracks();
    // Last placed, first taken out, because each placement shifted the tracks above it. For new
    // numbers 3 and 5, 5 is taken out before 3. The test comes before the decrement, so the
    // unsigned index runs from size - 1 to 0 and an empty list is skipped.
    for (size_t a = m_newTrackNumbers.size(); a-- > 0;)
    {
        const int n = m_newTrackNumbers[a];
        CTrack* made = nullptr;
        if (!tracks->Lookup(n, &made) || !made)
            return false;
        made->SetTrackNumber(TemporaryTrackNumber(static_cast<int>(a)));
        // Goes upwards, since number n has just been vacated: n + 1 moves into it and frees its
        // own number for the next.
        for (int number = n + 1; number < 256; ++number)
        {
            CTrack* track = nullptr;
            if (tracks->Lookup(number, &track) && track)
                track->SetTrackNumber(number - 1);
        }
    }
    return true;
}

bool CCmdAudAMFilter::Process()
{
    CDict<int, CAudTrack*> sources;
    if (!sources.Add(0, m_gathered))
        return false;
    // The cast through void does no QueryInterface, so the pointer given to the constructor has to
    // be an IBaseFilter already.
    CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(m_filter)));
    // The gathered track is the one source, under key 0, and only a result of 1 counts as success.
    return run.Apply(&sources, nullptr, GetFromSample(), GetThruSample(), AMFilterReplaceClips) == 1;
}
