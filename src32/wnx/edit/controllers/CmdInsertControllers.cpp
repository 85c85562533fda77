/*
 * Writes a linear ramp of controller-type values into tracks, replacing the matching events in the
 * range. Prompt and RunFromScript both fill the shared field table, from which takeFields loads
 * the members before Execute runs. Prepare checks the times and has the snapshot copy or create
 * the tracks and clips that the ramp needs. Visit does the actual writing: DoIt reaches it through
 * the mirror selection, and Prepare calls it directly when no track is selected.
 */
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/controllers/ControllerFillDialog.h"
#include "src32/wnx/edit/controllers/ControllerIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/MulDiv32.h"

namespace {

// These are indices into the table below, so both must keep the same order. The kind stays last,
// because a count of one less is how the code leaves it out.
enum
{
    FieldFrom,
    FieldThru,
    FieldNumber,
    FieldChannel,
    FieldBegin,
    FieldEnd,
    FieldKind,
    InsertControllersFieldCount
};

DialogField g_insertControllersFields[InsertControllersFieldCount] = {
    {IdFromTime, Time, 0, 0, 0},
    {IdThruTime, Time, 0, 0, 0},
    {IDC_FILL_NUMBER, Custom, 0, 0, 0},
    {IDC_FILL_CHANNEL, Integer, 1, 1, 16},
    {IDC_FILL_BEGIN, Integer, 0, -8192, 8191},
    {IDC_FILL_END, Integer, 0, -8192, 8191},
    {0, Radio, FillWheel, IDC_FILL_WHEEL, IDC_FILL_NRPN},
};

long clampTo(long value, long min, long max)
{
    return std::min(std::max(value, min), max);
}

// The event every value of the series is written into.
CEvent templateEvent(int kind, int number, int channel)
{
    // The controller form is the default and is replaced for the other kinds. The value is a
    // placeholder, as Visit sets time and value for each event it inserts.
    CEvent event(CEvent::Control, number & 0xFF, 0);
    if (kind == FillWheel)
        event = CEvent(CEvent::Wheel, 8192);
    else if (kind == FillRpn || kind == FillNrpn)
    {
        event = CEvent(kind == FillRpn ? CEvent::RPN : CEvent::NRPN, 0, 0);
        event.SetCtrlNum(number);
    }
    event.SetMidiChan(channel);
    return event;
}

// Decides which old events the ramp replaces: type and channel must match, and the number too,
// except for the wheel, which has none. A ramp of controller 7 on one channel thus leaves
// controller 10, and controller 7 on other channels, alone.
bool sameSeries(const CEvent& event, const CEvent& model)
{
    if (event.GetType() != model.GetType() || event.GetMidiChan() != model.GetMidiChan())
        return false;
    return model.GetType() == CEvent::Wheel || event.GetCtrlNum() == model.GetCtrlNum();
}

} // namespace

// Used by both the dialog and the script run, so the two accept the same values. The wheel's range
// is signed here; Visit raises it to the stored form.
void ControllerFillLimits(int kind, int* min, int* max)
{
    switch (kind)
    {
    case FillWheel:
        *min = -8192;
        *max = 8191;
        break;
    case FillController:
        *min = 0;
        *max = 127;
        break;
    default:
        *min = 0;
        *max = 16383;
        break;
    }
}

DialogField* CCmdInsertControllers::GetFields()
{
    return g_insertControllersFields;
}

void CCmdInsertControllers::takeFields()
{
    m_from = static_cast<long>(g_insertControllersFields[FieldFrom].value);
    m_thru = static_cast<long>(g_insertControllersFields[FieldThru].value);
    m_number = static_cast<int>(g_insertControllersFields[FieldNumber].value);
    // The field counts channels from 1 and the events from 0, so channel 10 in the dialog becomes
    // 9 here.
    m_channel = static_cast<int>(g_insertControllersFields[FieldChannel].value) - 1;
    m_begin = static_cast<int>(g_insertControllersFields[FieldBegin].value);
    m_end = static_cast<int>(g_insertControllersFields[FieldEnd].value);
    m_kind = static_cast<int>(g_insertControllersFields[FieldKind].value);
}

bool CCmdInsertControllers::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    g_insertControllersFields[FieldFrom].value = selection->GetFrom();
    g_insertControllersFields[FieldThru].value = selection->GetThru();
    g_insertControllersFields[FieldChannel].value = 1;
    if (!DoControllerFillDialog(g_insertControllersFields, InsertControllersFieldCount, dynamic_cast<CTrkEvtSelection*>(selection)))
        return false;
    takeFields();
    // Only a controller ramp is recorded for scripts, and its kind field is left out.
    if (m_kind == FillController)
        RecordQslCommand(g_insertControllersFields, InsertControllersFieldCount - 1, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdInsertControllers::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    // The script's values are read unbounded, then brought into what the
    // events can hold: a channel outside 1..16 or a value outside the
    // kind's limits would write another channel's or a wrapped value.
    DialogField fields[InsertControllersFieldCount];
    // A local copy, so that raw script values do not reach the shared table before they have been
    // clamped.
    std::copy(g_insertControllersFields, g_insertControllersFields + InsertControllersFieldCount, fields);
    fields[FieldNumber] = {IDC_FILL_NUMBER, LongInteger, 0, 0, 0};
    fields[FieldChannel] = {IDC_FILL_CHANNEL, LongInteger, 1, 0, 0};
    fields[FieldBegin] = {IDC_FILL_BEGIN, LongInteger, 0, 0, 0};
    fields[FieldEnd] = {IDC_FILL_END, LongInteger, 0, 0, 0};
    const bool controllerForm = args.GetCount() == InsertControllersFieldCount;
    FillFieldsFromArgs(args, fields, controllerForm ? InsertControllersFieldCount - 1 : InsertControllersFieldCount);
    if (controllerForm)
        fields[FieldKind].value = FillController;
    int min = 0, max = 0;
    const int kind = static_cast<int>(fields[FieldKind].value);
    // The limits depend on the kind, so it has to be known before the values are clamped. For a
    // controller, a begin value of 300 becomes 127 and -5 becomes 0.
    ControllerFillLimits(kind, &min, &max);
    fields[FieldChannel].value = clampTo(static_cast<long>(fields[FieldChannel].value), 1, 16);
    fields[FieldBegin].value = clampTo(static_cast<long>(fields[FieldBegin].value), min, max);
    fields[FieldEnd].value = clampTo(static_cast<long>(fields[FieldEnd].value), min, max);
    fields[FieldNumber].value = clampTo(static_cast<long>(fields[FieldNumber].value), 0, kind == FillController ? 127 : 16383);
    // takeFields reads the shared table, so the clamped values must be stored there first.
    for (int i = 0; i < InsertControllersFieldCount; ++i)
        g_insertControllersFields[i].value = fields[i].value;
    takeFields();
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdInsertControllers::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    // Every value falls between From and Thru: a series past the last tick
    // an event can hold is refused before anything is copied or changed.
    if (!IsEventTime(m_from) || !IsEventTime(m_thru))
    {
        ReportEventTimeOutOfRange();
        return false;
    }
    CSeq* song = selection->GetSeq();
    if (selection->HasTracks())
    {
        CTrkEvtSelection* trackSelection = dynamic_cast<CTrkEvtSelection*>(selection);
        for (int number = 0; number < 256; ++number)
        {
            CTrack* track = LookupTrack(song, number);
            if (!track || !selection->IsTrackSelected(number))
                continue;
            CStreamPtrArray* clips = track->GetStreams();
            // A selected track without clips has nowhere to put the events, so its copy is given
            // an empty clip. The loop further down then finds nothing to copy, as it counts the
            // live track's clips.
            if (clips->GetCount() == 0)
            {
                CTrack* shadow = nullptr;
                if (!snapshot->DupeTrack(number, &shadow) || !shadow)
                    return false;
                CStream* clip = CStream::Create(shadow, 1, CStream::RecordInTrack);
                if (!clip)
                    return false;
                snapshot->AddCreatedStream(clip);
                if (trackSelection)
                    trackSelection->SelectTrack(number, 1);
            }
            // Every clip is copied, not just the one that takes the ramp, because Visit may remove
            // old events from any of them.
            for (int i = 0; i < clips->GetCount(); ++i)
                if (!snapshot->DupeStreamWithLinks(clips->GetAt(i), nullptr))
                    return false;
        }
        return true;
    }
    // No selected track: the current track, made when its slot is empty,
    // gets the series at once.
    const int number = GetCurrentTrackNumber();
    if (number < 0 || number > 255)
        return false;
    CTrack* live = LookupTrack(song, number);
    CTrack* shadow = nullptr;
    if (live)
    {
        CStreamPtrArray* clips = live->GetStreams();
        for (int i = 0; i < clips->GetCount(); ++i)
            if (!snapshot->DupeStreamWithLinks(clips->GetAt(i), nullptr))
                return false;
        if (!snapshot->DupeTrack(number, &shadow) || !shadow)
            return false;
    }
    else
    {
        // The new track is made in the shadow song and registered with the snapshot, so a failure
        // further on leaves the live song without it.
        shadow = CTrack::Create(snapshot->GetShadowSeq(), number);
        if (!shadow)
            return false;
        snapshot->AddCreatedTrack(shadow);
    }
    // Covers both a new track and an existing one without clips: Visit needs a clip to write into.
    if (shadow->GetStreams()->GetCount() == 0)
    {
        CStream* clip = CStream::Create(shadow, 1, CStream::RecordInTrack);
        if (!clip)
            return false;
        snapshot->AddCreatedStream(clip);
    }
    // Runs on the shadow track after its clips are in place. If it stops early, Prepare fails and
    // the copies are not swapped in.
    return Visit(selection, shadow) == VisitNext;
}

bool CCmdInsertControllers::DoIt(CSelection* mirror)
{
    return mirror->ForEachTrack(this) != 0;
}

int CCmdInsertControllers::Visit(CSelection*, CTrack* track)
{
    const CEvent model = templateEvent(m_kind, m_number, m_channel);
    // The wheel's values are stored raised into 0..16383.
    const int offset = m_kind == FillWheel ? 8192 : 0;
    // A wheel value of 0 becomes 8192, and the limits -8192 and 8191 become 0 and 16383.
    const int begin = m_begin + offset;
    const int end = m_end + offset;

    // The old series in the range goes in one pass over each clip.
    CStreamPtrArray* clips = track->GetStreams();
    std::vector<int> oldSeries;
    for (int c = 0; c < clips->GetCount(); ++c)
    {
        CStream* clip = clips->GetAt(c);
        oldSeries.clear();
        // Both ends of the range are included: with 480 to 960, matching events at 480 and at 960
        // go too. This end is an event index and hides the ramp's end value inside the loop.
        const int end = clip->IndexForTimeGT(m_thru);
        for (int i = clip->IndexForTimeGE(m_from); i < end; ++i)
            if (sameSeries(clip->GetAt(i), model))
                oldSeries.push_back(i);
        if (!oldSeries.empty())
            clip->RemoveSorted(oldSeries.data(), static_cast<int>(oldSeries.size()));
    }
    // Old events were removed from all clips of the track, but the whole ramp goes into this one
    // clip.
    CStream* target = track->FindStreamNearTime(m_from);
    if (!target)
        return VisitStop;

    auto insert = [&](long time, int value) {
        CEvent event = model;
        event.SetTime(time);
        if (m_kind == FillWheel)
        {
            // The 14-bit value is split into two 7-bit halves: 8192 gives 0 for the low half and
            // 64 for the high one.
            event.SetWheelLSB(static_cast<uint8_t>(value & 0x7F));
            event.SetWheelMSB(static_cast<uint8_t>((value >> 7) & 0x7F));
        }
        else
            event.SetCtrlVal(value);
        if (!target->InsertAt(target->IndexForTimeGE(time), event, 1))
        {
            ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
            return false;
        }
        return true;
    };

    // A flat ramp or a range of one tick needs only one event. Returning here also keeps the
    // division below from having a zero divisor.
    if (begin == end || m_from == m_thru)
        return insert(m_from, begin) ? VisitNext : VisitStop;
    const int step = begin < end ? 1 : -1;
    // No tick can be negative after the check in Prepare, so this matches none of them.
    long previous = LONG_MIN;
    // Steps through values, not ticks, and leaves at the bottom so that the end value is included
    // in either direction. A ramp from 0 to 127 over 10 ticks has 128 values for 11 ticks, so at
    // most 12 events are written.
    for (int v = begin;; v += step)
    {
        // Both differences change sign together, so a falling ramp also runs forward in time. From
        // tick 0 to 960, values 10, 9, 8 land on 0, 480 and 960, as -1 / -2 of 960 is 480.
        const long time = m_from + MulDiv32(m_thru - m_from, v - begin, end - begin);
        // Each tick takes the first value that falls on it; the end value is
        // always written.
        if (time != previous || v == begin || v == end)
            if (!insert(time, v))
                return VisitStop;
        previous = time;
        if (v == end)
            break;
    }
    return VisitNext;
}

CUndoAction* PromptInsertControllersCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdInsertControllers, selection);
}
