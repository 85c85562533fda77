/*
 * Moves the selected events and markers by one common shift in ticks. Prompt or RunFromScript
 * fills the settings and calls Execute; DoIt has computeShift turn amount and unit into ticks at
 * the start of the selection, limits the result and keeps it in m_shift for the visitors. Events
 * are moved first, then their streams are sorted, and markers follow only if neither walk was
 * stopped. The field table outlives each command, so the dialog opens with the values used last.
 */
#include "src32/wnx/edit/moves/CmdSlide.h"

#include <climits>
#include <cstdlib>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/moves/MoveIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

enum
{
    FieldAmount,
    FieldUnit,
    FieldEvents,
    FieldMarkers,
    SlideFieldCount
};

DialogField g_slideFields[SlideFieldCount] = {
    {IDC_MOVE_AMOUNT, Integer, 0, LONG_MIN, LONG_MAX},
    {IDC_SLIDE_MEASURES, Radio, 0, IDC_SLIDE_MEASURES, IDC_SLIDE_FRAMES},
    {IDC_SLIDE_EVENTS, Check, 1, 0, 0},
    {IDC_SLIDE_MARKERS, Check, 0, 0, 0},
};

// What the dialog may offer this time.
bool g_offerEvents = true;
bool g_offerMarkers = true;

// Prompt sets g_offerEvents and g_offerMarkers before it opens the dialog, since nothing here can
// reach the selection. A kind that the selection lacks has its check box greyed.
INT_PTR CALLBACK slideProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        ::EnableWindow(::GetDlgItem(dialog, IDC_SLIDE_EVENTS), g_offerEvents);
        ::EnableWindow(::GetDlgItem(dialog, IDC_SLIDE_MARKERS), g_offerMarkers);
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

// Without a song or a marker map the loop does not run and the answer is false.
bool anySelectedMarkerLocked(CSelection* selection)
{
    const CMarkerMap* markers = selection->GetSeq() ? selection->GetSeq()->GetMarkerMap() : nullptr;
    for (int i = 0; markers && i < markers->GetLength(); ++i)
        if (selection->IsMarkerSelected(i) && markers->GetAt(i).GetIsLocked())
            return true;
    return false;
}

} // namespace

DialogField* CCmdSlide::GetFields()
{
    return g_slideFields;
}

bool CCmdSlide::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    const bool hasEvents = selection->HasEvents() != 0;
    const bool hasMarkers = selection->HasMarkers() != 0;
    // At least one kind starts checked: events if there are some, otherwise markers. The other box
    // keeps its value from the last run.
    if (hasEvents)
        g_slideFields[FieldEvents].value = 1;
    else
        g_slideFields[FieldMarkers].value = 1;
    g_offerEvents = hasEvents;
    g_offerMarkers = hasMarkers;
    if (DoFieldDialog(MessageOwner(), "Slide", g_slideFields, SlideFieldCount, slideProc) != 1)
        return false;
    m_amount = static_cast<long>(g_slideFields[FieldAmount].value);
    // The stored radio value is used as a Unit without conversion, so the buttons must follow the
    // order of that enum, from 0 for measures.
    m_unit = static_cast<int>(g_slideFields[FieldUnit].value);
    // A greyed box can still hold 1 in the table, so the value counts only if the selection has
    // that kind.
    m_events = hasEvents && g_slideFields[FieldEvents].value;
    m_markers = hasMarkers && g_slideFields[FieldMarkers].value;
    m_lockedMarkers = false;
    if (m_markers && anySelectedMarkerLocked(selection))
    {
        // Yes moves the locked markers too, No slides the rest and leaves them in place, and any
        // other answer gives up before anything is recorded or run.
        const int answer = AskYesNoCancel(MessageOwner(), MAKEINTRESOURCEA(IDS_SLIDE_LOCKED_MARKERS),
                                          MB_ICONEXCLAMATION, HELP_SLIDE_LOCKED_MARKERS);
        if (answer == IDYES)
            m_lockedMarkers = true;
        else if (answer != IDNO)
            return false;
    }
    RecordQslCommand(g_slideFields, SlideFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdSlide::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    if (args.GetCount() == 3)
    {
        m_amount = GetQslLongArg(args, 1, LONG_MIN, LONG_MAX);
        // In this short form any unit but 0 means ticks: seconds and frames can be given only
        // through the longer form.
        m_unit = GetQslLongArg(args, 2, LONG_MIN, LONG_MAX) == 0 ? Measures : Ticks;
        m_events = true;
        m_markers = false;
    }
    else
    {
        FillFieldsFromArgs(args, g_slideFields, SlideFieldCount);
        m_amount = static_cast<long>(g_slideFields[FieldAmount].value);
        m_unit = static_cast<int>(g_slideFields[FieldUnit].value);
        m_events = g_slideFields[FieldEvents].value != 0;
        m_markers = g_slideFields[FieldMarkers].value != 0;
    }
    // A script is not asked about locked markers; they stay where they are.
    m_lockedMarkers = false;
    Execute(selection);
    return QslEmptyValue();
}

CCmdSlide::ShiftResult CCmdSlide::computeShift(CSeq* song, long from, long long* shift) const
{
    // Widened before the absolute value is taken, because the positive of LONG_MIN does not fit a
    // 32-bit long. The direction is read from m_amount further down.
    const long long size = std::llabs(static_cast<long long>(m_amount));
    switch (m_unit)
    {
    case Measures:
    {
        // Beat and tick are kept and only the measure changes: from 5:3:120, 2 measures later is
        // 7:3:120 and 9 earlier is 1:3:120. The tick distance therefore depends on the meters in
        // between.
        int measure = 1, beat = 1, tick = 0;
        const CMeterMap* meters = song->GetMeterMap();
        meters->Tick2Mbt(from, &measure, &beat, &tick);
        // No event can go past the measure of the last tick.
        if (m_amount > 0 && measure + size > meters->Tick2Meas(CEvent::MaxTime) + 1)
            return ShiftTooFar;
        // The test above has already bounded size, so the narrowing cast cannot lose anything.
        if (m_amount > 0)
            measure += static_cast<int>(size);
        else
            measure = size < measure ? measure - static_cast<int>(size) : 1;
        *shift = meters->Mbt2Tick(measure, beat, tick) - from;
        return ShiftOk;
    }
    case Ticks:
        *shift = m_amount;
        return ShiftOk;
    case Seconds:
    case Frames:
    {
        const CTempoMap* tempos = song->GetTempoMap();
        const long lastFrame = tempos->Tick2Frame(CEvent::MaxTime);
        long frame = tempos->Tick2Frame(from);
        if (m_unit == Seconds)
        {
            int h = 0, m = 0, s = 0, f = 0, lastH = 0, lastM = 0, lastS = 0, lastF = 0;
            tempos->Frame2Hmsf(frame, &h, &m, &s, &f);
            tempos->Frame2Hmsf(lastFrame, &lastH, &lastM, &lastS, &lastF);
            // Compared as whole seconds in 64 bits: 1 h 2 min 3 s is (60 + 2) x 60 + 3 = 3723.
            // Only after this test is size narrowed and added to the seconds.
            if ((h * 60LL + m) * 60 + s + size > (lastH * 60LL + lastM) * 60 + lastS + 1)
                return ShiftTooFar;
            frame = tempos->Hmsf2Frame(h, m, s + static_cast<int>(size), f, TRUE);
        }
        else
        {
            if (frame + size > lastFrame + 1LL)
                return ShiftTooFar;
            frame += static_cast<long>(size);
        }
        const long tick = tempos->Frame2Tick(frame, CTempoMap::RoundNearest);
        // A slide earlier is measured forwards from From.
        *shift = m_amount > 0 ? tick - from : from - tick;
        return ShiftOk;
    }
    default:
        return ShiftBadUnit;
    }
}

bool CCmdSlide::DoIt(CSelection* mirror)
{
    if (!m_events && !m_markers)
        return true;
    m_from = mirror->GetFrom();
    m_outOfRange = false;
    long long shift = 0;
    const ShiftResult result = computeShift(mirror->GetSeq(), m_from, &shift);
    // An unknown unit ends the command without a message, unlike a shift that is too far.
    if (result == ShiftBadUnit)
        return false;
    if (result == ShiftTooFar)
    {
        ReportEventTimeOutOfRange();
        return false;
    }
    // Stops From at time 0: with From at 960, a shift of -2000 becomes -960. The whole selection
    // gets the reduced shift, so its inner distances stay the same.
    if (shift < -m_from)
        shift = -m_from;
    // Beyond the last tick nothing can arrive: the walk below refuses it.
    m_shift = shift > CEvent::MaxTime ? CEvent::MaxTime + 1LL : shift;
    if (m_shift == 0)
        return true;
    if (m_events && (!mirror->ForEachEvent(this, 0) || !mirror->ForEachStream(this, 0)))
    {
        // An event that would leave the song's times (an audio clip that
        // starts before From, moved earlier than its start) refuses the
        // whole slide.
        if (m_outOfRange)
            ReportEventTimeOutOfRange();
        return false;
    }
    // Markers wait until the events have passed, so a refused event leaves every marker in place.
    // The map is sorted after the walk because the visitor addresses markers by index.
    if (m_markers)
    {
        if (!mirror->ForEachMarker(this))
            return false;
        mirror->GetSeq()->GetMarkerMap()->Sort();
    }
    return true;
}

int CCmdSlide::Visit(CSelection*, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    // m_shift makes this a 64-bit sum, so a time out of range is seen before it is narrowed to
    // long.
    const long long moved = event.GetTime() + m_shift;
    if (!IsEventTime(moved))
    {
        m_outOfRange = true;
        return VisitStop;
    }
    event.SetTime(static_cast<long>(moved));
    stream->SetAt(index, event);
    return VisitNext;
}

int CCmdSlide::Visit(CSelection* sel, int index)
{
    CMarkerMap* markers = sel->GetSeq()->GetMarkerMap();
    CMarker marker = markers->GetAt(index);
    // Skipping answers VisitNext, so one locked marker does not end the walk for the others.
    if (marker.GetIsLocked() && !m_lockedMarkers)
        return VisitNext;
    markers->SetTickTime(marker, static_cast<long>(markers->GetTickTime(marker) + m_shift));
    markers->SetAt(index, marker, FALSE);
    return VisitNext;
}

int CCmdSlide::Visit(CSelection*, CStream* stream)
{
    stream->TemporalSort();
    return VisitNext;
}
