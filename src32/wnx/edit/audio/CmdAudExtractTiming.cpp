/*
 * Turns the attacks found in the selected audio into tempo changes in the song and notes on the
 * clipboard. The page, presets and scripts share one static field table, g_fields; TakeSettings
 * copies it into the members and reports whether the pulses are out of date. Analyse then fills
 * m_pulses, which Audition shows. DoIt works from m_pulses alone and does not look at the audio
 * again, so Analyse must have run before Execute.
 */
#include "src32/wnx/edit/audio/CmdAudExtractTiming.h"

#include <algorithm>

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudEventSniffer.h"
#include "src32/wnx/edit/audio/AudioAnalysisIds.h"
#include "src32/wnx/edit/audio/AudioCommandPage.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"

namespace {

const int kTempoHint = 1;
const int kDefaultDuration = 2; // "Half Triplet"

// The rows stand in the order of the Field enum, which indexes them, so a new field needs its row
// and its enumerator at the same place. The table is static, so values set in one run are still
// there in the next.
DialogField g_fields[CCmdAudExtractTiming::FieldCount] = {
    {IDC_AUDCMD_TIMING_TRIGGER, Integer, 25, 1, 100},
    {IDC_AUDCMD_TIMING_MIN_LENGTH, Integer, 120, 1, 32767},
    {IDC_AUDCMD_TIMING_STEADY, Check, 0, 0, 0},
    {IDC_AUDCMD_TIMING_DURATION, Unsigned16, kDefaultDuration, 0, 10},
    {IDC_AUDCMD_TIMING_TO_NOTES, Check, 1, 0, 0},
    {IDC_AUDCMD_TIMING_NOTE, Pitch, 42, 0, 127},
    {IDC_AUDCMD_TIMING_TEMPO, Check, 0, 0, 0},
    {IDC_AUDCMD_TIMING_VARY, Radio, 0, IDC_AUDCMD_TIMING_VARY, IDC_AUDCMD_TIMING_FIXED},
    {IDC_AUDCMD_TIMING_VELOCITY, Integer, 127, 0, 127}};
bool g_stockLoaded = false;
// The open page, or null. BeforeSave and AfterLoad receive no window and reach the duration list
// through this.
HWND g_page = nullptr;

// The velocity controls belong to the notes, the duration list to the
// tempo changes; the fixed velocity only to its radio button.
void EnableTimingControls(HWND page)
{
    const bool notes = IsDlgButtonChecked(page, IDC_AUDCMD_TIMING_TO_NOTES) == BST_CHECKED;
    const bool tempo = IsDlgButtonChecked(page, IDC_AUDCMD_TIMING_TEMPO) == BST_CHECKED;
    const bool fixed = IsDlgButtonChecked(page, IDC_AUDCMD_TIMING_FIXED) == BST_CHECKED;
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_VARY), notes);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_FIXED), notes);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_NOTE), notes);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_VELOCITY), notes && fixed);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_DURATION_LABEL), tempo);
    EnableWindow(GetDlgItem(page, IDC_AUDCMD_TIMING_DURATION), tempo);
}

void FillDurationList(HWND page)
{
    HWND list = GetDlgItem(page, IDC_AUDCMD_TIMING_DURATION);
    FillDurationNames(list);
    SendMessageA(list, CB_SETCURSEL, g_fields[CCmdAudExtractTiming::FieldDuration].value, 0);
}

// The script form and the echo carry the duration as a number; the page
// keeps it in its list.
struct DurationKindScope
{
    explicit DurationKindScope(int kind) { g_fields[CCmdAudExtractTiming::FieldDuration].kind = kind; }
    ~DurationKindScope() { g_fields[CCmdAudExtractTiming::FieldDuration].kind = Unsigned16; }
};

void LoadStockOnce()
{
    // The engine's defaults replace the table's figures once; loading them again would overwrite
    // what the user or a script has set since. The engine's level out of 32767 becomes a
    // percentage here, and TakeSettings converts it back.
    if (g_stockLoaded)
        return;
    const AudPulseParams& stock = AudGetStockPulse(0);
    g_fields[CCmdAudExtractTiming::FieldTriggerPercent].value = MulDiv32(100, stock.triggerLevel, 32767);
    g_fields[CCmdAudExtractTiming::FieldMinLengthMs].value = stock.minLengthMs;
    g_stockLoaded = true;
}

} // namespace

DialogField* CCmdAudExtractTiming::GetFields()
{
    LoadStockOnce();
    return g_fields;
}

const char* CCmdAudExtractTiming::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_EXTRACT_TIMING_NAME);
}

bool CCmdAudExtractTiming::TakeSettings()
{
    LoadStockOnce();
    const AudPulseParams before = m_params;
    const bool steadyBefore = m_steady;
    // A trigger of 25 percent becomes a level of about 8192 out of 32767.
    m_params.triggerLevel = MulDiv32(32767, static_cast<long>(g_fields[FieldTriggerPercent].value), 100);
    m_params.minLengthMs = static_cast<long>(g_fields[FieldMinLengthMs].value);
    m_steady = g_fields[FieldSteady].value != 0;
    const int divisor = GetDurationDivisor(static_cast<int>(g_fields[FieldDuration].value));
    // insertTempoChanges divides by the divisor, so a list entry that yields none falls back to
    // the default duration.
    m_divisor = divisor > 0 ? divisor : GetDurationDivisor(kDefaultDuration);
    m_toNotes = g_fields[FieldToNotes].value != 0;
    m_note = static_cast<int>(g_fields[FieldNote].value & 0x7F);
    m_tempo = g_fields[FieldTempo].value != 0;
    m_varyVelocity = g_fields[FieldVelocityMode].value == 0;
    m_velocity = static_cast<int>(g_fields[FieldVelocity].value);
    m_notesMade = false;
    // Trigger level, minimum length and the steady choice are what Analyse depends on. A change of
    // note, velocity, duration or output leaves the pulses valid, so they are not searched for
    // again.
    return m_steady != steadyBefore || m_params.triggerLevel != before.triggerLevel ||
           m_params.minLengthMs != before.minLengthMs;
}

bool CCmdAudExtractTiming::Analyse(CSelection* selection)
{
    m_pulses.clear();
    // The selected clips, gathered as DoIt of the audio commands does.
    CAudTrack gathered;
    // The walk ends in CCmdAud::Visit, which adds each clip to the track m_gathered points to.
    // OwnStreamEvents is not run here, so the finder gets the selection's own clips rather than
    // copies.
    m_gathered = &gathered;
    const bool walked = selection->ForEachEvent(static_cast<IForEachEvent*>(this), 0) != 0;
    m_gathered = nullptr;
    if (!walked)
        return false;
    // No clip is not a failure: m_pulses stays empty and DoIt then changes nothing.
    if (gathered.GetLength() == 0)
        return true;
    CAudFxFindPulse finder(m_params);
    if (!finder.Apply(&gathered, 1, selection->GetFromSample(), selection->GetThruSample()))
        return false;
    const CAudLongArray& points = finder.GetPulsePoints();
    // The finder returns a flat array of alternating time and level, so two entries make one
    // pulse.
    for (int i = 0; i + 1 < points.GetLength(); i += 2)
        m_pulses.emplace_back(points[i], points[i + 1]);
    // The rhythm search, the tempo changes and the note lengths all subtract neighbouring times,
    // so the pulses must be in time order.
    std::stable_sort(m_pulses.begin(), m_pulses.end(),
                     [](const std::pair<long, long>& a, const std::pair<long, long>& b) { return a.first < b.first; });
    m_steadyFound = false;
    // When no rhythm is found the user is told, but the analysis still succeeds and the full list
    // of pulses is used.
    if (m_steady && m_pulses.size() > 1)
    {
        m_steadyFound = KeepSteadyRhythm(&m_pulses);
        if (!m_steadyFound)
            ErrorBoxId(IDS_AUDCMD_NO_STEADY_BEAT);
    }
    return true;
}

// Tries each start pulse in the first half of the span with each later
// pulse as the period: the candidate holds when the pulses after it keep
// arriving one (slowly drifting) period apart, within half the smallest
// gap; pulses between the expected times are passed over.
bool CCmdAudExtractTiming::KeepSteadyRhythm(std::vector<std::pair<long, long>>* pulses)
{
    // Example: pulses at 0, 100, 200, 260, 300 and 400 have a smallest gap of 40, so the tolerance
    // h is 20. Start 0 with period 100 expects 200, passes over 260 as too early for 300, then
    // matches 300 and 400. The result is 0, 100, 200, 300 and 400.
    std::vector<std::pair<long, long>>& p = *pulses;
    const size_t n = p.size();
    if (n < 2)
        return false;
    const long half = (p[n - 1].first - p[0].first) / 2;
    long smallest = p[1].first - p[0].first;
    for (size_t i = 2; i < n; ++i)
        smallest = std::min(smallest, p[i].first - p[i - 1].first);
    // Pulses at the same time give a smallest gap of 0; the tolerance is still at least one
    // sample.
    const long h = std::max(1L, smallest / 2);
    for (size_t j = 0; j < n && p[j].first <= p[0].first + half; ++j)
    {
        // The period is at most half the span, which leaves room for a later pulse to confirm it.
        for (size_t k = j + 1; k < n && p[k].first - p[j].first <= half; ++k)
        {
            long g = p[k].first - p[j].first;
            // Two pulses at the same time give no period.
            if (g <= 0)
                continue;
            long f = p[k].first + g;
            bool matched = false, failed = false;
            for (size_t o = k + 1; o < n && !failed; ++o)
            {
                const long t = p[o].first;
                // A pulse beyond the window means the expected one did not come, so this period is
                // given up. A pulse before the window falls through both tests and is ignored.
                if (t > f + h)
                    failed = true;
                else if (t >= f - h)
                {
                    // The period takes up the whole deviation. With a period of 100 and a pulse
                    // expected at 200 but found at 210, the period becomes 110 and the next pulse
                    // is expected at 320.
                    g += t - f;
                    f = t + g;
                    matched = true;
                }
            }
            // At least one pulse after the first two must match, so a list of two pulses never
            // counts as a rhythm.
            if (!matched || failed)
                continue;
            // Keep, from the start pulse on, the pulses near each expected
            // time; the period found is the step.
            std::vector<std::pair<long, long>> kept;
            // The second pass starts again at the start pulse but steps by the final, drifted
            // period g. Each kept pulse sets the next expected time, so small deviations do not
            // add up.
            long expected = p[j].first;
            for (size_t o = j; o < n; ++o)
            {
                if (p[o].first > expected - h && p[o].first < expected + h)
                {
                    kept.push_back(p[o]);
                    expected = p[o].first + g;
                }
            }
            // The caller's list is replaced only here, so a search without result leaves it as it
            // was.
            p.swap(kept);
            return true;
        }
    }
    return false;
}

INT_PTR CALLBACK CCmdAudExtractTiming::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler goes first, because EnableTimingControls reads the state of the
            // check boxes and radio buttons.
            const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
            g_page = page;
            FillDurationList(page);
            EnableTimingControls(page);
            return result;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        {
            const int id = LOWORD(wParam);
            if (id == IDC_AUDCMD_TIMING_TO_NOTES || id == IDC_AUDCMD_TIMING_TEMPO || id == IDC_AUDCMD_TIMING_VARY ||
                id == IDC_AUDCMD_TIMING_FIXED)
                EnableTimingControls(page);
        }
        // Cleared only if it is still this page, so that a later page's handle is not lost.
        if (message == WM_DESTROY && g_page == page)
            g_page = nullptr;
        return CommonDlgHandler(page, message, wParam, lParam);
    }
    catch (...)
    {
        // A C++ exception must not pass through the Windows code that calls this procedure.
        return FALSE;
    }
}

int CCmdAudExtractTiming::BeforeSave()
{
    if (g_page && IsWindow(g_page))
    {
        const LRESULT chosen = SendDlgItemMessageA(g_page, IDC_AUDCMD_TIMING_DURATION, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is chosen; the field then keeps its value.
        if (chosen >= 0)
            g_fields[FieldDuration].value = chosen;
    }
    return 1;
}

int CCmdAudExtractTiming::AfterLoad()
{
    if (g_page && IsWindow(g_page))
    {
        SendDlgItemMessageA(g_page, IDC_AUDCMD_TIMING_DURATION, CB_SETCURSEL, g_fields[FieldDuration].value, 0);
        EnableTimingControls(g_page);
    }
    return 1;
}

bool CCmdAudExtractTiming::CanAudition()
{
    // The pulses are shown in the active audio view.
    return HasActiveAudioView();
}

bool CCmdAudExtractTiming::Audition(HWND, CSelection* selection)
{
    // With unchanged settings the analysis is skipped and the pulses already held are shown again.
    if (TakeSettings() && !Analyse(selection))
    {
        AudioErrorReport();
        return false;
    }
    ShowPulseMarks(m_pulses);
    return false;
}

bool CCmdAudExtractTiming::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // Without audio in the selection the command ends here, before the page is shown.
    if (!SelectionHasAudioEvents(selection, nullptr))
        return true;
    LoadStockOnce();
    // Pulses of an earlier selection must not be reused. The fields' lower limit is 1, so the -1
    // set below cannot equal a real setting.
    m_pulses.clear();
    // The first settings taken always count as changed.
    m_params = {-1, -1};
    {
        // The scope closes with this block, also on cancel or a throw, so RecordQslCommand below
        // sees the duration as a number again.
        DurationKindScope custom(Custom);
        const bool confirmed = ShowAudioCommandPage(this, this, "ExtractTiming", g_fields, FieldCount, PageProc) != 0;
        // Stands before the test so that the marks go away on cancel as well.
        HidePulseMarks();
        if (!confirmed)
            return true;
    }
    // If the last audition used these same settings, its pulses serve for the edit and no second
    // search is made.
    if (TakeSettings() && !Analyse(selection))
        return AudioErrorReport() != 0;
    if (!Execute(selection))
    {
        // insertTempoChanges leaves a string id for its own failures; other failures go to the
        // general audio report.
        if (m_errorId)
            ErrorBoxId(m_errorId);
        else
            AudioErrorReport();
        return false;
    }
    RecordQslCommand(g_fields, FieldCount, GetScriptName());
    if (m_toNotes)
    {
        HWND owner = FrameWindow && IsWindow(FrameWindow) ? GetLastActivePopup(FrameWindow) : nullptr;
        // m_notesMade is false when there were fewer than two pulses or each note was too short.
        const int text = m_notesMade ? IDS_AUDCMD_EVENTS_ON_CLIPBOARD : IDS_AUDCMD_NO_PULSES;
        CustomMessageBox(owner, LoadStringPtr(g_hInstance, text), GetName(), MB_OK | MB_ICONINFORMATION, 0, 0);
    }
    return true;
}

ScriptValue CCmdAudExtractTiming::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    LoadStockOnce();
    // The duration is an entry of the list while a script fills it.
    FillFieldsFromArgs(args, g_fields, FieldCount);
    // The result is ignored: a script run analyses every time, since the selection may differ even
    // if the settings do not.
    TakeSettings();
    if (!Analyse(selection))
    {
        AudioErrorReport();
        return QslEmptyValue();
    }
    if (!Execute(selection))
    {
        if (m_errorId)
            ErrorBoxId(m_errorId);
        else
            AudioErrorReport();
    }
    return QslEmptyValue();
}

bool CCmdAudExtractTiming::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    // The tempo map goes into the snapshot too, because DoIt may add tempo changes to it.
    return CCmdAudBase::Prepare(selection, snapshot) && snapshot->DupeTempoMap();
}

bool CCmdAudExtractTiming::Undo()
{
    const bool done = CCmdAud::Undo();
    // Sent after the swap, so that the views read the tempo map now in force.
    UpdateAllViews(nullptr, kTempoHint, 0);
    return done;
}

bool CCmdAudExtractTiming::Redo()
{
    const bool done = CCmdAud::Redo();
    UpdateAllViews(nullptr, kTempoHint, 0);
    return done;
}

// Replaces the gathering DoIt of CCmdAud, so Process is not called from here. It needs the sample
// rate and end of range that Prepare stored.
bool CCmdAudExtractTiming::DoIt(CSelection* mirror)
{
    m_errorId = 0;
    m_notesMade = false;
    // One pulse has no gap to measure, so fewer than two is a success that changes nothing.
    if (m_pulses.size() < 2)
        return true;
    CSeq* song = mirror->GetSeq();
    // Prepare stored the map before the snapshot duplicated it, so it is fetched again from the
    // mirror's song.
    m_tempoMap = song->GetTempoMap();
    const long fromTick = mirror->GetFrom();
    // The tempo changes go in first, so makeNotes converts samples to ticks with the new tempos.
    if (m_tempo && !insertTempoChanges(song))
        return false;
    return !m_toNotes || makeNotes(song, fromTick);
}

// One expected pulse is a whole note over the divisor: the tempo changes
// put that many ticks between the pulses and give each gap that length in
// quarter notes per minute, whatever the meter. They start at the first
// pulse, where the song's tempo map already places it.
bool CCmdAudExtractTiming::insertTempoChanges(CSeq* song)
{
    const long minLength = MulDiv32(m_sampleRate, m_params.minLengthMs, 1000);
    // At 480 ticks per quarter a divisor of 4 gives 480 ticks and a divisor of 3 gives 640.
    const long ticksPerPulse = MulDiv32(song->GetPPQ(), 4, m_divisor);
    CTempoMap* map = song->GetTempoMap();
    const long firstTick = map->Sample2Tick(m_pulses.front().first, m_sampleRate);
    long last = -1;
    for (size_t j = 1; j < m_pulses.size(); ++j)
    {
        const long gap = m_pulses[j].first - m_pulses[j - 1].first;
        if (gap < minLength || gap <= 0)
            continue;
        // Tempo is in hundredths of a beat per minute. At 44100 Hz, a gap of 22050 samples and a
        // divisor of 4 give 44100 * 24000 / 88200 = 12000, which is 120 beats per minute. The
        // limits below are therefore 8 and 250.
        const long tempo = MulDiv32(m_sampleRate, 24000, gap * m_divisor);
        if (tempo < 800 || tempo > 25000)
        {
            m_errorId = IDS_AUDCMD_TEMPO_RANGE;
            return false;
        }
        // A new entry is made only when the tenths differ: 12000 followed by 12009 adds nothing,
        // 12010 does. The -1 in last forces the first entry.
        if (last < 0 || tempo / 10 != last / 10)
        {
            if (!map->Add(CTempo(static_cast<long>(j - 1) * ticksPerPulse + firstTick, static_cast<int>(tempo))))
            {
                m_errorId = IDS_AUDCMD_OUT_OF_MEMORY;
                return false;
            }
            last = tempo;
        }
    }
    // Must follow the last Add and come before makeNotes, which uses this map for its conversions.
    map->Recalc(0);
    UpdateAllViews(nullptr, kTempoHint, 0);
    return true;
}

bool CCmdAudExtractTiming::makeNotes(CSeq* song, long fromTick)
{
    ClearClipboardSong();
    if (!CreateClipboardSong())
        return false;
    CSeq* clipboard = ClipboardSong.song;
    CTrack* track = CTrack::Create(clipboard, 0);
    CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    if (!stream)
    {
        if (track)
            CTrack::Destroy(track);
        return false;
    }
    // Starts at 1 so that the velocity division below never divides by zero.
    long highest = 1;
    for (const auto& pulse : m_pulses)
        highest = std::max(highest, pulse.second);
    const long minLength = MulDiv32(m_sampleRate, m_params.minLengthMs, 1000);
    CTempoMap* map = song->GetTempoMap();
    for (size_t i = 0; i < m_pulses.size(); ++i)
    {
        const long t0 = m_pulses[i].first;
        // A note lasts until the next pulse; the last one runs to the end of the selection.
        const long t1 = i + 1 < m_pulses.size() ? m_pulses[i + 1].first : m_thruSample;
        if (t1 - t0 < minLength)
            continue;
        // Times on the clipboard count from the start of the selection.
        const long start = map->Sample2Tick(t0, m_sampleRate) - fromTick;
        const long end = map->Sample2Tick(t1, m_sampleRate) - fromTick;
        // One tick shorter than the gap, so a note ends before the next begins: 0 to 480 gives
        // 479. The result is at least 1 and at most 65535, the most SetDur's 16-bit argument can
        // carry.
        const long duration = std::min(65535L, start + 1 < end ? end - start - 1 : 1L);
        // The loudest pulse gets 127 and the others scale with it: level 12800 against a highest
        // of 25400 gives 64.
        const int velocity = m_varyVelocity ? MulDiv32(127, m_pulses[i].second, highest) : m_velocity;
        CEvent note(CEvent::Note);
        note.SetKey(m_note);
        note.SetVel(velocity);
        note.SetTime(std::max(0L, start));
        note.SetDur(static_cast<uint16_t>(duration));
        if (!stream->Append(note))
            return false;
        m_notesMade = true;
    }
    stream->TemporalSort();
    OfferClipboardFormats();
    return true;
}
