/*
 * Scales the times of the selected events, and the durations of notes, by a percentage around the
 * start of the selection. Prompt and RunFromScript turn their input into the same four settings
 * and call Execute. DoIt walks the events first, writing new times and durations back in place,
 * and then the streams, which are sorted and, if linked and wholly selected, given a scaled start
 * time. Both walks measure from m_from and flag a refused time in m_outOfRange, so DoIt sets the
 * two before it starts them.
 */
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/moves/CmdLength.h"

#include <climits>
#include <cstdint>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/moves/MoveIds.h"
#include "src32/wnx/edit/moves/StretchAudioEvent.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/MulDiv32.h"

namespace {

// Indexes into g_lengthFields: the order here must match the rows of the table.
enum
{
    FieldPercent,
    FieldStarts,
    FieldDurations,
    FieldStretch,
    LengthFieldCount
};

DialogField g_lengthFields[LengthFieldCount] = {
    {IDC_LENGTH_PERCENT, Integer, 100, 1, LONG_MAX},
    {IDC_LENGTH_STARTS, Check, 1, 0, 0},
    {IDC_LENGTH_DURATIONS, Check, 0, 0, 0},
    {IDC_LENGTH_STRETCH, Check, 0, 0, 0},
};

INT_PTR CALLBACK lengthProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        ::ShowWindow(::GetDlgItem(dialog, IDC_LENGTH_STRETCH), SW_HIDE);
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

// 3 ticks at 50 percent give (150 + 50) / 100 = 2. The product is taken in 64 bits, and 65535 at
// 200 percent stops at 65535 where the cast alone would wrap.
unsigned short ScaleNoteDuration(unsigned short duration, long percent)
{
    const int64_t product = static_cast<int64_t>(duration) * percent;
    // Halves round away from zero, as the kernel's MulDiv does.
    const int64_t scaled = product >= 0 ? (product + 50) / 100 : (product - 50) / 100;
    if (scaled > 0xFFFF)
        return 0xFFFF;
    return static_cast<unsigned short>(scaled < 0 ? 0 : scaled);
}

DialogField* CCmdLength::GetFields()
{
    return g_lengthFields;
}

bool CCmdLength::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // lengthProc hides this check box, so a value that a script left in the table could be neither
    // seen nor cleared in the dialog.
    g_lengthFields[FieldStretch].value = 0;
    if (DoFieldDialog(MessageOwner(), "Length", g_lengthFields, LengthFieldCount, lengthProc) != 1)
        return false;
    m_percent = static_cast<long>(g_lengthFields[FieldPercent].value);
    m_starts = g_lengthFields[FieldStarts].value != 0;
    m_durations = g_lengthFields[FieldDurations].value != 0;
    m_stretch = g_lengthFields[FieldStretch].value != 0;
    RecordQslCommand(g_lengthFields, LengthFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdLength::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    // The count includes index 0, which is not read here, so 4 means three values. That form
    // leaves the table alone; the other goes through it and so changes what the dialog shows next.
    if (args.GetCount() == 4)
    {
        m_percent = GetQslLongArg(args, 1, 1, LONG_MAX);
        m_starts = GetQslLongArg(args, 2, LONG_MIN, LONG_MAX) != 0;
        m_durations = GetQslLongArg(args, 3, LONG_MIN, LONG_MAX) != 0;
        m_stretch = false;
    }
    else
    {
        FillFieldsFromArgs(args, g_lengthFields, LengthFieldCount);
        m_percent = static_cast<long>(g_lengthFields[FieldPercent].value);
        m_starts = g_lengthFields[FieldStarts].value != 0;
        m_durations = g_lengthFields[FieldDurations].value != 0;
        m_stretch = g_lengthFields[FieldStretch].value != 0;
    }
    Execute(selection);
    return QslEmptyValue();
}

// With From at 960 and 50 percent, 1440 becomes 960 + 480 x 50 / 100 = 1200. An event at From
// stays put.
long long CCmdLength::scaledTime(long time) const
{
    // The product in 64 bits, truncated toward zero as MulDiv32 does, so
    // that a time past what 32 bits hold is seen as such.
    return m_from + static_cast<long long>(time - m_from) * m_percent / 100;
}

bool CCmdLength::DoIt(CSelection* mirror)
{
    const bool audio = m_stretch && CountSelectedAudioEvents(mirror) > 0;
    if (audio && !CAudEvent::BeginPolyStretch())
        return false;
    m_from = mirror->GetFrom();
    m_outOfRange = false;
    // The stream walk runs only if the event walk was not stopped, so a refused edit is neither
    // sorted nor has its clips moved.
    bool ok = mirror->ForEachEvent(this, 0) && mirror->ForEachStream(this, 1);
    if (audio && !CAudEvent::EndPolyStretch())
        ok = false;
    // A percentage that takes an event past the last tick (or an audio
    // clip that starts before From before time 0) refuses the whole edit.
    if (m_outOfRange)
        ReportEventTimeOutOfRange();
    return ok;
}

int CCmdLength::Visit(CSelection* sel, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    const long long scaled = scaledTime(event.GetTime());
    // An audio event moves only when its length is stretched too. Otherwise it is written back
    // unchanged, and its scaled time must not refuse the edit.
    const bool moves = m_starts && (event.GetType() != CEvent::Wave || (m_durations && m_stretch));
    if (moves && !IsEventTime(scaled))
    {
        m_outOfRange = true;
        return VisitStop;
    }
    if (event.GetType() == CEvent::Wave)
    {
        if (m_durations && m_stretch)
        {
            if (!StretchAudioEvent(stream, index, sel, m_percent / 100.0, 0))
                return VisitStop;
            // Read again, so that the SetAt below does not put the copy taken before the stretch
            // step over what that step stored.
            event = stream->GetAt(index);
            if (m_starts)
                event.SetTime(static_cast<long>(scaled));
        }
    }
    else
    {
        if (m_starts)
            event.SetTime(static_cast<long>(scaled));
        if (m_durations && event.GetType() == CEvent::Note)
            event.SetDur(ScaleNoteDuration(event.GetDur(), m_percent));
    }
    stream->SetAt(index, event);
    return VisitNext;
}

int CCmdLength::Visit(CSelection* sel, CStream* stream)
{
    // Scaled events can pass unselected ones that kept their times. Sorting waits for this second
    // walk because the first one addresses events by index.
    stream->TemporalSort();
    CTrkEvtSelection* selection = dynamic_cast<CTrkEvtSelection*>(sel);
    if (m_starts && stream->IsLinked() && selection && selection->IsWholeStreamSelected(stream, 0))
    {
        const long long start = scaledTime(stream->GetStartTime());
        if (!IsEventTime(start))
        {
            m_outOfRange = true;
            return VisitStop;
        }
        stream->SetStartTime(static_cast<long>(start));
    }
    return VisitNext;
}
