/*
 * Makes the selected span end at a new time, by scaling either the tempos inside it or the times
 * of its events. The dialog and the script entry both fill one static field table, copy it into
 * the members and call Execute. Prepare duplicates what the chosen mode will rewrite, and DoIt
 * works out the old and new lengths before branching. In the event mode one Visit moves single
 * events and the other sorts each stream afterwards.
 */
#include "src32/wnx/edit/timing/CmdFitToTime.h"

#include <cstdio>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/moves/StretchAudioEvent.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/timing/TimingIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/MulDiv32.h"

namespace {

// Indexes into the table below, whose rows must keep this order. Stretch stays last because
// RunFromScript leaves it out by passing a count one smaller.
enum
{
    FieldNewThru,
    FitToTimeFieldMode,
    FitToTimeFieldStretch,
    FitToTimeFieldCount
};

// The radio row's value goes into m_mode unconverted, so its buttons have to stand in the order of
// the Mode enum.
DialogField g_fitToTimeFields[FitToTimeFieldCount] = {
    {IdSingleTime, SmpteTime, 0, 0, 0},
    {0, Radio, 0, IDC_FIT_TEMPO_MAP, IDC_FIT_EVENT_TIMES},
    {IDC_FIT_STRETCH, Check, 0, 0, 0},
};

// The New Thru field's format for the program's run: hours:minutes:
// seconds:frames at first.
int g_timeKind = SmpteTime;
// The edit field that last had the focus; the format button hands the focus back to it.
HWND g_lastFocus = nullptr;
// The selection's ends, copied by Prompt because the dialog procedure has no selection to ask.
long g_spanFrom = 0, g_spanThru = 0;

// Writes the span's two ends into the dialog in the current format, and is called again after each
// format switch. A measure time is padded to three tick digits, as in 3:2:045.
void showSpan(HWND dialog)
{
    const CSeq* song = CurrentSeq;
    if (!song)
        return;
    const long ticks[2] = {g_spanFrom, g_spanThru};
    const int ids[2] = {IdFromTime, IdThruTime};
    for (int i = 0; i < 2; ++i)
    {
        char text[64] = "";
        if (g_timeKind == MbtTime)
        {
            int measure = 1, beat = 1, tick = 0;
            song->GetMeterMap()->Tick2Mbt(ticks[i], &measure, &beat, &tick);
            std::snprintf(text, sizeof text, "%u:%u:%03u", static_cast<unsigned>(measure), static_cast<unsigned>(beat),
                          static_cast<unsigned>(tick));
        }
        else
            song->GetTempoMap()->Tick2HmsfStr(ticks[i], text);
        ::SetDlgItemTextA(dialog, ids[i], text);
    }
}

INT_PTR CALLBACK fitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        // Stretching audio events has no effect yet: the option stays off.
        g_fitToTimeFields[FitToTimeFieldStretch].value = 0;
        ::CheckDlgButton(dialog, IDC_FIT_STRETCH, BST_UNCHECKED);
        ::ShowWindow(::GetDlgItem(dialog, IDC_FIT_STRETCH), SW_HIDE);
        g_lastFocus = ::GetDlgItem(dialog, IdSingleTime);
        showSpan(dialog);
        break;
    // Apart from the format button, messages go on to the common handler even when they were
    // looked at here.
    case WM_COMMAND:
        if (LOWORD(wParam) == IdSingleTime && HIWORD(wParam) == EN_SETFOCUS)
            g_lastFocus = reinterpret_cast<HWND>(lParam);
        if (LOWORD(wParam) == IDC_FIT_FORMAT && HIWORD(wParam) == BN_CLICKED)
        {
            bool parsed = false;
            // The text has to be read in the old format before the kind changes. If it can't be
            // parsed, it is left as typed.
            const long value = GetDlgItemValue(dialog, IdSingleTime, &parsed, g_timeKind, 0, 0);
            g_timeKind = g_timeKind == SmpteTime ? MbtTime : SmpteTime;
            g_fitToTimeFields[FieldNewThru].kind = g_timeKind;
            // The open dialog's own field set must follow the switch too, or it would go on
            // treating the text as the old format.
            if (DialogFieldSet* set = GetFieldSet(dialog))
                set->fields[FieldNewThru].kind = g_timeKind;
            if (parsed)
                SetDlgItemValue(dialog, IdSingleTime, value, g_timeKind, 0);
            showSpan(dialog);
            if (g_lastFocus)
            {
                ::SetFocus(g_lastFocus);
                ::SendMessageA(g_lastFocus, EM_SETSEL, 0, -1);
            }
            return TRUE;
        }
        break;
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

DialogField* CCmdFitToTime::GetFields()
{
    return g_fitToTimeFields;
}

bool CCmdFitToTime::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // New Thru starts at the current end, so confirming it unchanged gives DoIt nothing to do.
    g_fitToTimeFields[FieldNewThru].kind = g_timeKind;
    g_fitToTimeFields[FieldNewThru].value = selection->GetThru();
    g_spanFrom = selection->GetFrom();
    g_spanThru = selection->GetThru();
    if (DoFieldDialog(MessageOwner(), "FitToTime", g_fitToTimeFields, FitToTimeFieldCount, fitProc) != 1)
        return false;
    m_newThru = static_cast<long>(g_fitToTimeFields[FieldNewThru].value);
    m_mode = static_cast<int>(g_fitToTimeFields[FitToTimeFieldMode].value);
    m_stretch = g_fitToTimeFields[FitToTimeFieldStretch].value != 0;
    RecordQslCommand(g_fitToTimeFields, FitToTimeFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdFitToTime::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    g_fitToTimeFields[FieldNewThru].kind = g_timeKind;
    // This count fills the table without its last row. Stretch is then cleared explicitly, because
    // the static table still holds whatever an earlier run left in it.
    if (args.GetCount() == 3)
    {
        FillFieldsFromArgs(args, g_fitToTimeFields, FitToTimeFieldCount - 1);
        g_fitToTimeFields[FitToTimeFieldStretch].value = 0;
    }
    else
        FillFieldsFromArgs(args, g_fitToTimeFields, FitToTimeFieldCount);
    m_newThru = static_cast<long>(g_fitToTimeFields[FieldNewThru].value);
    m_mode = static_cast<int>(g_fitToTimeFields[FitToTimeFieldMode].value);
    m_stretch = g_fitToTimeFields[FitToTimeFieldStretch].value != 0;
    Execute(selection);
    return QslEmptyValue();
}

// Moving events leaves the tempo map alone, so that mode asks for no extra copy. The tempo mode
// needs the map, and the audio streams as well when stretching is on.
bool CCmdFitToTime::Prepare(CSelection*, CDuperSwapper* snapshot)
{
    if (m_mode == ModeEventTimes)
        return true;
    if (m_stretch && !snapshot->DupeAudioStreams())
        return false;
    return snapshot->DupeTempoMap();
}

bool CCmdFitToTime::DoIt(CSelection* mirror)
{
    m_from = mirror->GetFrom();
    m_thru = mirror->GetThru();
    m_oldLength = m_thru - m_from;
    m_newLength = m_newThru - m_from;
    // Both lengths serve as divisors later: the new one for tempos, the old one for event times. A
    // span from 960 to 2880 with a new end of 1920 has lengths 1920 and 960.
    if (m_oldLength < 1 || m_newLength < 1)
    {
        ErrorBoxId(IDS_INVALID_VALUE);
        return false;
    }
    if (m_newThru == m_thru)
        return true;
    return m_mode == ModeEventTimes ? fitEventTimes(mirror) : fitTempoMap(mirror);
}

// Runs the event pass to its end before sorting, since a sort in between would shift the indexes
// being visited. The stretch calls bracket the work only when audio events are to be stretched. An
// out-of-range time is reported once, after the walk has stopped.
bool CCmdFitToTime::fitEventTimes(CSelection* mirror)
{
    const int audioEvents = m_stretch ? CountSelectedAudioEvents(mirror) : 0;
    if (audioEvents >= 1 && !CAudEvent::BeginPolyStretch())
        return false;
    m_outOfRange = false;
    bool ok = mirror->ForEachEvent(this, 0) && mirror->ForEachStream(this, 0);
    if (audioEvents >= 1 && ok)
        ok = CAudEvent::EndPolyStretch() != 0;
    if (m_outOfRange)
        ReportEventTimeOutOfRange();
    return ok;
}

bool CCmdFitToTime::fitTempoMap(CSelection* mirror)
{
    CTempoMap* map = mirror->GetSeq()->GetTempoMap();
    // A first pass that only checks: refusing here leaves the map untouched. Halving a span from
    // 1920 to 960 ticks turns a tempo of 120 into 240. A negative index, for no entry at or before
    // From, starts at the first entry.
    const int first = map->IndexForTime(m_from);
    for (int i = first < 0 ? 0 : first; i < map->GetLength() && map->GetAt(i).GetTime() <= m_thru; ++i)
    {
        const long scaled = MulDiv32(map->GetAt(i).GetBPM(), m_oldLength, m_newLength);
        if (scaled < CTempo::GetMinBPM() || scaled > CTempo::GetMaxBPM())
        {
            ErrorBoxId(IDS_TEMPO_OUT_OF_RANGE);
            return false;
        }
    }
    // Taken before the map changes, and destroyed on both ways out below.
    CTempoMap* before = m_stretch ? map->CreateCopy(mirror->GetSeq()) : nullptr;
    // Tempo changes at both ends keep the tempos outside the span.
    const int atThru = map->GetAt(map->IndexForTime(m_thru)).GetBPM();
    bool ok = true;
    // The entry in force at From may begin earlier; without a change of its own at From, scaling
    // that entry would also alter the music before the span.
    if (m_from > 0)
        ok = map->Add(CTempo(m_from, map->GetAt(map->IndexForTime(m_from)).GetBPM())) != 0;
    // The old tempo resumes one tick after Thru, unless a change already sits there.
    if (ok && map->GetAt(map->IndexForTime(m_thru + 1)).GetTime() != m_thru + 1)
        ok = map->Add(CTempo(m_thru + 1, atThru)) != 0;
    if (!ok)
    {
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        if (before)
            CTempoMap::Destroy(before);
        return false;
    }
    for (int i = map->IndexForTime(m_from); i < map->GetLength() && map->GetAt(i).GetTime() <= m_thru; ++i)
    {
        CTempo tempo = map->GetAt(i);
        tempo.SetBPM(static_cast<int>(MulDiv32(tempo.GetBPM(), m_oldLength, m_newLength)));
        map->SetAt(i, tempo, FALSE);
    }
    // Once for the whole batch, after the last entry is scaled.
    map->Recalc(0);
    // The audio stretch of a replaced tempo map has nothing to do yet.
    if (before)
        CTempoMap::Destroy(before);
    return true;
}

int CCmdFitToTime::Visit(CSelection* sel, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    const CEvent::Type type = event.GetType();
    if (type == CEvent::Wave && m_stretch)
    {
        if (!StretchAudioEvent(stream, index, sel, static_cast<double>(m_newLength) / m_oldLength, 0))
            return VisitStop;
        // Read again after the stretch; writing back the copy taken earlier would undo what the
        // stretch did to the event in the stream.
        event = stream->GetAt(index);
    }
    // Scaled over 64 bits (truncated toward zero, as MulDiv32 does), so that
    // a time past the last tick is seen instead of wrapping.
    const long long scaled =
        m_from + static_cast<long long>(event.GetTime() - m_from) * m_newLength / m_oldLength;
    // With From at 960 and the length going from 1920 to 960, an event at 1920 becomes 960 + 960 ×
    // 960 ÷ 1920 = 1440. A result no event can hold stops the walk, and fitEventTimes then fails.
    if (!IsEventTime(scaled))
    {
        m_outOfRange = true;
        return VisitStop;
    }
    event.SetTime(static_cast<long>(scaled));
    // Only these two types have their duration scaled here; the others just move.
    if (type == CEvent::Note || type == CEvent::Hairpin)
        event.SetDur(static_cast<uint16_t>(MulDiv32(event.GetDur(), m_newLength, m_oldLength)));
    stream->SetAt(index, event);
    return VisitNext;
}

int CCmdFitToTime::Visit(CSelection*, CStream* stream)
{
    // Moved events can pass unselected ones that stayed where they were.
    stream->TemporalSort();
    return VisitNext;
}
