/*
 * Carries a property command from its value to the tracks. Prompt and RunFromScript both fill
 * m_value and then call Execute; Prepare adds to the snapshot what DoIt will change, and DoIt
 * hands the mirror's tracks to the derived class's Visit. GetSpec supplies the ranges, texts and
 * hint, so a derived class need only override the steps where its value differs.
 */
#include "src32/wnx/edit/tracks/CmdSetTrackProperty.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/ui/PromptBox.h"

int PropertyTargetTrack(int track)
{
    return track == -1 ? GetCurrentTrackNumber() : track;
}

int CCmdSetTrackProperty::targetTrack() const
{
    return PropertyTargetTrack(m_track);
}

bool CCmdSetTrackProperty::AskValue()
{
    const TrackPropertySpec& spec = GetSpec();
    int value = static_cast<int>(spec.start);
    if (!DoPromptBox(MessageOwner(), GetCommandMenuTitle(spec.id), MAKEINTRESOURCEA(spec.labelId), &value, spec.kind,
                     spec.min, spec.max, 0))
        return false;
    m_value = value;
    return true;
}

void CCmdSetTrackProperty::ReadScriptValue(const IScriptArgs& args)
{
    m_value = GetQslLongArg(args, 1, GetSpec().scriptMin, GetSpec().scriptMax);
}

void CCmdSetTrackProperty::RecordEcho()
{
    RecordQslText(GetSpec().echo, m_value);
}

bool CCmdSetTrackProperty::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // Set before AskValue, so that an override which leaves m_value alone runs with the starting
    // value.
    m_value = GetSpec().start;
    if (!AskValue())
        return false;
    RecordEcho();
    return Execute(selection);
}

ScriptValue CCmdSetTrackProperty::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    if (args.GetCount() < 2)
        ThrowQslArgCountError();
    ReadScriptValue(args);
    if (args.GetCount() == 3)
        m_track = GetQslIntArg(args, 2, -1, 255);
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdSetTrackProperty::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    // The selection's snapshot already holds every selected track.
    if (m_track == -1 && selection->HasTracks())
        return true;
    const int target = targetTrack();
    // An empty slot has nothing to duplicate; DoIt creates its track and reports it through
    // AddCreatedTrack.
    if (!LookupTrack(selection->GetSeq(), target))
        return true;
    return snapshot->DupeTrack(target, nullptr);
}

bool CCmdSetTrackProperty::DoIt(CSelection* mirror)
{
    if (m_track == -1 && mirror->HasTracks())
    {
        if (!mirror->ForEachTrack(this))
            return false;
    }
    else
    {
        const int target = targetTrack();
        // LookupTrack answers null for a bad number as well as for an empty slot, so the range is
        // checked before a null can lead to Create.
        if (target < 0 || target > 255)
            return false;
        CTrack* track = LookupTrack(mirror->GetSeq(), target);
        if (!track)
        {
            track = CTrack::Create(mirror->GetSeq(), target);
            if (!track)
                return false;
            AddCreatedTrack(track);
        }
        if (Visit(mirror, track) != VisitNext)
            return false;
    }
    // Sent after the last track is set, so a visit that fails leaves without any hint.
    UpdateAllViews(nullptr, HINT_TRACK_PROPS, -1);
    if (GetSpec().extraHint >= 0)
        UpdateAllViews(nullptr, static_cast<unsigned>(GetSpec().extraHint), -1);
    return true;
}
