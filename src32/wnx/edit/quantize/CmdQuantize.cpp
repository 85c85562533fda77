/*
 * Pulls event starts and ends towards a grid, by a strength in percent. The field table is shared
 * by the property page, presets and scripts; takeSettings copies it into the command's members,
 * which are what DoIt and the visitors read. While the page is open, g_quantizePage lets
 * BeforeSave read the resolution box and AfterLoad refresh it. DoIt settles a usable resolution,
 * walks the events and then sorts their streams.
 */
#include "src32/wnx/edit/quantize/CmdQuantize.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/catalogue/PresetClassIds.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/moves/StretchAudioEvent.h"
#include "src32/wnx/edit/quantize/QuantizeGrid.h"
#include "src32/wnx/edit/quantize/QuantizeIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"
#include "src32/wnx/shell/ui/ShowPropPage.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "util/module/MulDiv32.h"

namespace {

enum
{
    FieldResolution,
    FieldStrength,
    QuantizeFieldStarts,
    QuantizeFieldDurations,
    FieldOnlyNotes,
    QuantizeFieldStretch,
    QuantizeFieldCount
};

// The resolution starts unset (0): the page offers a sixteenth then.
DialogField g_quantizeFields[QuantizeFieldCount] = {
    {IDC_QUANTIZE_RESOLUTION, Custom, 0, 0, 0},
    {IDC_QUANTIZE_STRENGTH, Integer, 100, 1, 100},
    {IDC_QUANTIZE_STARTS, Check, 1, 0, 0},
    {IDC_QUANTIZE_DURATIONS, Check, 1, 0, 0},
    {IDC_QUANTIZE_ONLY_NOTES, Check, 1, 0, 0},
    {IDC_QUANTIZE_STRETCH, Check, 0, 0, 0},
};

// The page while it is open, for the preset steps.
HWND g_quantizePage = nullptr;

// 480 stands in while no song is open.
int ticksPerQuarter()
{
    return CurrentSeq ? CurrentSeq->GetPPQ() : 480;
}

// Selects every entry of the box equal to the resolution in turn (the last
// stays), or writes the number when none is.
void showResolution(HWND page, long resolution)
{
    // At 480 ticks per quarter the entry with divisor 16 stands for 1920 / 16 = 120 ticks. The
    // index of an entry in the box must equal its duration number.
    HWND box = ::GetDlgItem(page, IDC_QUANTIZE_RESOLUTION);
    bool found = false;
    for (int i = 0; i < GetDurationCount(); ++i)
        if (ticksPerQuarter() * 4L / GetDurationDivisor(i) == resolution)
        {
            ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            found = true;
        }
    if (!found)
    {
        // Clearing the selection also empties the edit part of the box, so the number has to be
        // written after it.
        char text[16];
        std::snprintf(text, sizeof text, "%ld", resolution);
        ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextA(box, text);
    }
}

INT_PTR CALLBACK quantizePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        g_quantizePage = page;
        // The box is filled in the order of the duration numbers, and before showResolution, which
        // can select only entries that exist.
        HWND box = ::GetDlgItem(page, IDC_QUANTIZE_RESOLUTION);
        for (int i = 0; i < GetDurationCount(); ++i)
        {
            char name[32] = "";
            LoadDurationName(i, name, sizeof name);
            ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        showResolution(page, static_cast<long>(g_quantizeFields[FieldResolution].value));
        // Stretching audio events has no effect yet: the option stays off.
        ::ShowWindow(::GetDlgItem(page, IDC_QUANTIZE_STRETCH), SW_HIDE);
        g_quantizeFields[QuantizeFieldStretch].value = 0;
        break;
    }
    case WM_DESTROY:
        // Forgets the window only if it is still the remembered one, so that the preset steps do
        // not use a destroyed page.
        if (g_quantizePage == page)
            g_quantizePage = nullptr;
        break;
    default: break;
    }
    return CommonDlgHandler(page, message, wParam, lParam);
}

// The command's name as the property frame's caption.
class CQuantizeCaption : public IPropPageCommand
{
public:
    explicit CQuantizeCaption(CCmdQuantize* command) : m_command(command) {}
    const char* GetName() const override { return m_command->GetName(); }

private:
    // Not owned: Prompt makes the caption on its stack for the command it runs in, which outlives
    // it.
    CCmdQuantize* m_command;
};

} // namespace

// A duration name is turned into ticks, so at 480 per quarter a divisor of 8 gives 240; a plain
// number is taken as ticks already. Text that is neither gives 1.
long ParseQuantizeResolution(const char* text, int ppq)
{
    const int divisor = FindDurationByName(text);
    if (divisor > 0)
        return ppq * 4L / divisor;
    long value = 0;
    if (ParseValue(text, Integer, &value, 1, LONG_MAX))
        return value;
    return 1;
}

DialogField* CCmdQuantize::GetFields()
{
    return g_quantizeFields;
}

int CCmdQuantize::GetFieldCount()
{
    return QuantizeFieldCount;
}

FieldDialogHandler CCmdQuantize::GetPageProcedure()
{
    return quantizePageProc;
}

const char* CCmdQuantize::GetPresetClassId()
{
    return PRESET_CLASS_QUANTIZE;
}

// The resolution has a kind of its own in the table, so its text is read here. Without an open
// page the table is taken as it stands. An answer of 0 leaves both the table's resolution and the
// members unchanged.
int CCmdQuantize::BeforeSave()
{
    if (g_quantizePage)
    {
        char text[64] = "";
        ::GetDlgItemTextA(g_quantizePage, IDC_QUANTIZE_RESOLUTION, text, sizeof text);
        const long resolution = ParseQuantizeResolution(text, ticksPerQuarter());
        // The division in ParseQuantizeResolution gives 0 when the divisor is larger than four
        // quarters in ticks.
        if (resolution == 0)
        {
            ShowValueRangeError(g_quantizePage, Integer, 1, LONG_MAX);
            // The focus goes back to the box with its whole text selected, ready to be typed over.
            HWND box = ::GetDlgItem(g_quantizePage, IDC_QUANTIZE_RESOLUTION);
            ::SetFocus(box);
            ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            return 0;
        }
        g_quantizeFields[FieldResolution].value = resolution;
    }
    takeSettings();
    return 1;
}

int CCmdQuantize::AfterLoad()
{
    // Only the box is brought up to date; the members keep their values until takeSettings runs.
    if (g_quantizePage)
        showResolution(g_quantizePage, static_cast<long>(g_quantizeFields[FieldResolution].value));
    return 1;
}

void CCmdQuantize::takeSettings()
{
    m_resolution = static_cast<long>(g_quantizeFields[FieldResolution].value);
    m_strength = static_cast<int>(g_quantizeFields[FieldStrength].value);
    m_starts = g_quantizeFields[QuantizeFieldStarts].value != 0;
    m_durations = g_quantizeFields[QuantizeFieldDurations].value != 0;
    // The option is stored the other way round: "only notes" checked means m_allEvents is false.
    m_allEvents = g_quantizeFields[FieldOnlyNotes].value == 0;
    m_stretch = g_quantizeFields[QuantizeFieldStretch].value != 0;
}

bool CCmdQuantize::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // Done before the page opens, because its setup shows the value from the table: 480 x 4 / 16 =
    // 120 ticks.
    if (g_quantizeFields[FieldResolution].value == 0)
        g_quantizeFields[FieldResolution].value = ticksPerQuarter() * 4 / 16;
    CQuantizeCaption caption(this);
    // Nothing is copied from the table to the members here: that is left to BeforeSave.
    if (!ShowCommandPropPage(this, &caption, "QUANTIZELITE", g_quantizeFields, QuantizeFieldCount, quantizePageProc, MessageOwner()))
        return false;
    // The script echo shows the resolution as an unsigned 16-bit number.
    DialogField echo[QuantizeFieldCount];
    // The kind is changed in a copy, so that the page's own table keeps its Custom kind.
    std::copy(g_quantizeFields, g_quantizeFields + QuantizeFieldCount, echo);
    echo[FieldResolution].kind = Unsigned16;
    RecordQslCommand(echo, QuantizeFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdQuantize::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    // Six values follow index 0. They are read through a copy with a 16-bit resolution, and only
    // the values return to the table, not the changed kind and range. One or two values more are
    // an error; any other count runs with what the table already holds.
    if (args.GetCount() == QuantizeFieldCount + 1)
    {
        DialogField fields[QuantizeFieldCount];
        std::copy(g_quantizeFields, g_quantizeFields + QuantizeFieldCount, fields);
        fields[FieldResolution] = {IDC_QUANTIZE_RESOLUTION, Unsigned16, 0, 0, 65535};
        FillFieldsFromArgs(args, fields, QuantizeFieldCount);
        for (int i = 0; i < QuantizeFieldCount; ++i)
            g_quantizeFields[i].value = fields[i].value;
    }
    else if (args.GetCount() == QuantizeFieldCount + 2 || args.GetCount() == QuantizeFieldCount + 3)
        ThrowQslArgCountError();
    takeSettings();
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdQuantize::DoIt(CSelection* mirror)
{
    // A run before any resolution was set, or a script's 0, would have no
    // grid: it quantizes to sixteenth notes.
    m_resolution = UsableResolution(m_resolution, mirror->GetSeq() ? mirror->GetSeq()->GetPPQ() : 480);
    const bool stretching = m_durations && m_stretch;
    // Audio events are counted only when durations are to be stretched; otherwise poly stretch is
    // not opened at all.
    const int audioEvents = stretching ? CountSelectedAudioEvents(mirror) : 0;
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

int CCmdQuantize::Visit(CSelection* sel, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    const CEvent::Type type = event.GetType();
    const bool audio = type == CEvent::Wave;
    // Unless all events are wanted, only notes, lyrics and audio events go on; the rest stay as
    // they are.
    if (!m_allEvents && type != CEvent::Note && type != CEvent::Lyric && !audio)
        return VisitNext;
    const bool hasDuration = type == CEvent::Note || type == CEvent::Hairpin || (m_stretch && audio);
    const CMeterMap* meters = sel->GetSeq()->GetMeterMap();
    const long start = event.GetTime();
    const QuantizedTime quantized = QuantizeTime(meters, start, m_resolution, m_strength);
    long duration = 0, end = 0;
    if (hasDuration)
    {
        // Taken before SetTime below, so that the end is that of the event as it was, not of the
        // moved one.
        duration = event.GetTickDuration(sel->GetSeq());
        end = start + duration;
    }
    if (m_starts && quantized.moved)
    {
        // A grid point past the last tick would wrap the time around.
        if (!IsEventTime(quantized.time))
        {
            m_outOfRange = true;
            return VisitStop;
        }
        event.SetTime(quantized.time);
    }
    // An event without length keeps it, which also keeps the stretch factor below from dividing by
    // zero.
    if (m_durations && hasDuration && duration > 0)
    {
        const QuantizedTime quantizedEnd = QuantizeTime(meters, end, m_resolution, m_strength);
        // The end may not come before the start's following point, or a short note could shrink to
        // nothing: with start and end both drawn to 0 and following at 120, the end becomes 120.
        if (quantizedEnd.moved)
            end = std::max(quantizedEnd.time, std::max(quantized.following, 0L));
        const long newStart = event.GetTime();
        // At strength 100 the end decides: a start moved from 10 to 0 with the end staying at 240
        // gives 240, not 230. In between, part of the difference is added: for a duration of 100,
        // a distance of 120 and strength 50, it is 100 + 20 x 50 / 100 = 110.
        long length = m_strength == 0     ? duration
                      : m_strength == 100 ? end - newStart
                                          : duration + MulDiv32((end - newStart) - duration, m_strength, 100);
        // Kept within the 16-bit duration field, since the cast below would turn 65536 into 0.
        length = std::min(std::max(length, 0L), 65535L);
        if (audio)
        {
            // The stretch step changes nothing yet: the event stays as it was.
            return StretchAudioEvent(stream, index, sel, static_cast<double>(length) / duration, 0) ? VisitNext
                                                                                                    : VisitStop;
        }
        event.SetDur(static_cast<uint16_t>(length));
    }
    stream->SetAt(index, event);
    return VisitNext;
}

int CCmdQuantize::Visit(CSelection*, CStream* stream)
{
    // Quantized events may have passed others that stayed. The order is restored only now, as the
    // event walk relies on stable indexes.
    stream->TemporalSort();
    return VisitNext;
}

CUndoAction* PromptQuantizeCommand(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdQuantize, selection);
}
