// What the control bar shows: Now, the scroll position, the tempo, the
// meter/key, the tempo ratios, the transport, loop and record mode
// buttons and the selection's range, redrawn only where a value changed.
#include "src32/wnx/shell/controlbar/ControlBar.h"

#include <cstdio>
#include <cstring>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/controlbar/ControlBarState.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"

namespace {

// Null until the bar has made its controls, so callers that may run earlier test the handle first.
HWND displayControl(int id)
{
    return ControlBar().controls[id];
}

// The window's own text serves as the record of what is shown, so no cached copy is needed and an
// unchanged read-out does not flicker while Now moves.
void setTextIfChanged(HWND window, const char* text)
{
    char old[ValueTextSize];
    ::GetWindowTextA(window, old, sizeof old);
    if (std::strcmp(old, text) != 0)
        ::SetWindowTextA(window, text);
}

void check(int id, int on)
{
    if (displayControl(id))
        ::SendMessageA(displayControl(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The tempo is in hundredths of a beat per minute: 12050 shows as "120.50", and 9005 as " 90.05",
// the width of 3 keeping the digits lined up.
void showTempo(int bpm)
{
    char text[32];
    std::snprintf(text, sizeof text, "%3d.%02d", bpm / 100, bpm % 100);
    ::SetWindowTextA(displayControl(CB_TEMPO), text);
}

} // namespace

int ControlBarLastMeasure()
{
    if (!CurrentSeq)
        return 2;
    const int last = CurrentSeq->GetMeterMap()->Tick2Meas(CurrentSeq->GetLastEventStartTime());
    // The floor of 2 keeps a usable scroll range for an empty or one-measure song:
    // ResetControlBarScrollRange then sets 1 to 3.
    return last > 1 ? last : 2;
}

void ResetControlBarScrollRange()
{
    if (!displayControl(CB_NOW_SCROLL))
        return;
    ::SetScrollRange(displayControl(CB_NOW_SCROLL), SB_CTL, 1, ControlBarLastMeasure() + 1, TRUE);
    // Forgetting the measure makes the next ControlBarRefreshNow set the thumb again, even when
    // Now is still in the same measure. Callers therefore reset the range first and refresh after
    // it.
    ControlBar().lastScrollMeasure = -1;
}

// Each part is compared with what was last shown, the two time read-outs through their window text
// and the rest through ControlBarState, so this can be called for every move of Now at little
// cost.
void ControlBarRefreshNow(long time)
{
    if (!ControlBarWindow || !CurrentSeq)
        return;
    ControlBarState& s = ControlBar();
    const CMeterMap* meters = CurrentSeq->GetMeterMap();
    const CTempoMap* tempos = CurrentSeq->GetTempoMap();

    char text[CTempoMap::HmsfTextSize];
    setTextIfChanged(displayControl(CB_NOW_MBT), meters->Tick2MbtStr(time, text, TRUE));
    setTextIfChanged(displayControl(CB_NOW_SMPTE), tempos->Tick2HmsfStr(time, text));

    int measure = meters->Tick2Meas(time);
    // Now may lie past the last event, so the thumb stops at the end of the range: with a last
    // measure of 8, measure 12 is shown as 9. Clamping before the comparison also avoids
    // repainting while Now runs on beyond that point.
    if (measure > ControlBarLastMeasure() + 1)
        measure = ControlBarLastMeasure() + 1;
    if (measure != s.lastScrollMeasure)
    {
        ::SetScrollPos(displayControl(CB_NOW_SCROLL), SB_CTL, measure, TRUE);
        s.lastScrollMeasure = measure;
    }

    const int tempoIndex = tempos->IndexForTime(time);
    // With no tempo entry for this time, the tempo shown last stays.
    if (tempoIndex >= 0 && tempoIndex < tempos->GetLength())
    {
        const int bpm = tempos->GetAt(tempoIndex).GetBPM();
        if (bpm != s.lastTempo)
        {
            showTempo(bpm);
            s.lastTempo = bpm;
        }
    }

    const int meterIndex = meters->IndexForTime(time);
    if (meterIndex >= 0 && meterIndex < meters->GetLength())
    {
        const CMeterKey meter = meters->GetAt(meterIndex);
        // DrawControlBarMeter paints from these three stored values and not from the song, so they
        // have to be stored for a change to appear. The button is invalidated without erasing
        // because the drawing fills its own background.
        if (meter.GetTop() != s.lastMeterTop || meter.GetBottom() != s.lastMeterBottom ||
            meter.GetKeySig() != s.lastKey)
        {
            s.lastMeterTop = meter.GetTop();
            s.lastMeterBottom = meter.GetBottom();
            s.lastKey = meter.GetKeySig();
            ::InvalidateRect(displayControl(CB_METER), nullptr, FALSE);
        }
    }

    const int ratio = tempos->GetWhichTempoRatioInEffect();
    if (ratio != s.lastRatioIndex)
    {
        // The three buttons act as one choice: ratio 1 checks the second and clears the other two.
        for (int i = 0; i < 3; ++i)
            check(CB_RATIO_SELECT_1 + i, i == ratio);
        s.lastRatioIndex = ratio;
    }
    // The values are compared apart from the choice above, since a ratio can be edited without
    // another one being selected.
    for (int i = 0; i < 3; ++i)
    {
        long value = tempos->GetTempoRatioValue(static_cast<CTempoMap::TempoRatio>(i));
        if (value != s.lastRatioValues[i])
        {
            char shown[ValueTextSize];
            if (FormatValue(&value, Sixtyfourths, shown, 0))
                ::SetWindowTextA(displayControl(CB_RATIO_VALUE_1 + i), shown);
            s.lastRatioValues[i] = static_cast<int>(value);
        }
    }
}

void SetControlBarTransportState(int playing, int recording)
{
    if (!ControlBarWindow)
        return;
    check(CB_PLAY, playing);
    check(CB_RECORD, recording);
    // The position, step and record mode controls are locked while either state is on, and
    // released only when both are off.
    const BOOL enable = !(playing || recording);
    ::EnableWindow(displayControl(CB_NOW_SCROLL), enable);
    ::EnableWindow(displayControl(CB_STEP), enable);
    ::EnableWindow(displayControl(CB_RECORD_MODE), enable);
    if (!enable)
    {
        // Disabling hides the thumb; setting the position again repaints.
        const int at = ::GetScrollPos(displayControl(CB_NOW_SCROLL), SB_CTL);
        ::SetScrollPos(displayControl(CB_NOW_SCROLL), SB_CTL, at, TRUE);
    }
}

void SetLoopButton(int stopAt, int rewind, int restart)
{
    // One button stands for three loop options, so it stays down as long as at least one of them
    // is on.
    check(CB_LOOP, stopAt || rewind || restart);
}

void SetRecordModeButton()
{
    HWND button = displayControl(CB_RECORD_MODE);
    if (!button)
        return;
    ::SetWindowTextA(button, g_bAutoPunch ? "AutoPunc" : g_bReplaceMode ? "Overwrit" : "Punch");
    // Auto punch takes precedence over replace mode in the label, and the button is up only when
    // neither is on, which is the plain "Punch" label.
    check(CB_RECORD_MODE, g_bAutoPunch || g_bReplaceMode);
    ::InvalidateRect(button, nullptr, FALSE);
}

void UpdateControlBarFromThru()
{
    if (!ControlBarWindow)
        return;
    long from = 0, thru = 0;
    const ShellHooks& hooks = GetShellHooks();
    // The selection hook is optional. Without it, or when it reports no selection, both read-outs
    // are emptied rather than left at old times.
    const bool any = hooks.selectionTimes && hooks.selectionTimes(&from, &thru);
    char text[ValueTextSize];
    if (!any || !FormatValue(&from, Time, text, 0))
        text[0] = '\0';
    setTextIfChanged(displayControl(CB_FROM), text);
    if (!any || !FormatValue(&thru, Time, text, 0))
        text[0] = '\0';
    setTextIfChanged(displayControl(CB_THRU), text);
}

void SelectTempoRatio(int index)
{
    if (!CurrentSeq || index < 0 || index > 2)
        return;
    CurrentSeq->GetTempoMap()->SetWhichTempoRatioInEffect(static_cast<CTempoMap::TempoRatio>(index));
    // The refresh finds the new ratio different from lastRatioIndex and moves the check mark, so
    // no button is set here.
    ControlBarRefreshNow(CurrentSeq->GetNow());
}

void DrawControlBarMeter(const DRAWITEMSTRUCT& item)
{
    const ControlBarState& s = ControlBar();
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    // BF_ADJUST shrinks this copy to the area inside the edge, which keeps the notation or text
    // off the border.
    RECT r = item.rcItem;
    ::DrawEdge(item.hDC, &r, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The meter and key in notation; as text when the button is too small
    // for it or the notation font is missing.
    const CMeterKey shown(1, s.lastMeterTop, static_cast<CMeterKey::MeterBottom>(s.lastMeterBottom), s.lastKey);
    if (DrawMeterKeySignature(item.hDC, r, shown))
        return;
    char text[48];
    // The bottom is kept as a power of two: 2 gives 1 << 2, a quarter note, so the initial state
    // reads "4/4", and 6/8 is stored as 6 and 3.
    std::snprintf(text, sizeof text, "%d/%d", s.lastMeterTop, 1 << s.lastMeterBottom);
    const char* const kKeys[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                 "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    // The key runs from -7 (seven flats) to 7 (seven sharps) and is shifted to index the table: 0
    // gives 7, "C", and -3 gives 4, "Eb". Other values show "?".
    const int key = s.lastKey + 7;
    char both[64];
    std::snprintf(both, sizeof both, "%s\n%s", text, key >= 0 && key < 15 ? kKeys[key] : "?");
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(item.hDC, both, -1, &r, DT_CENTER | DT_WORDBREAK);
}

void OnControlBarHint(unsigned code, long value)
{
    // Without a song the time does not matter, as ControlBarRefreshNow returns at once.
    const long now = CurrentSeq ? CurrentSeq->GetNow() : 0;
    // Only the low 16 bits name the hint; the upper ones are ignored here.
    switch (code & 0xFFFF)
    {
    case HINT_TEMPO:
        ControlBarRefreshNow(now);
        break;
    // A meter change renumbers the measures, so the selection's times and the scroll range are
    // redone as well as the Now read-outs.
    case HINT_METER:
        UpdateControlBarFromThru();
        ResetControlBarScrollRange();
        ControlBarRefreshNow(now);
        break;
    case HINT_KEY:
        ::InvalidateRect(displayControl(CB_METER), nullptr, FALSE);
        break;
    // This hint brings the new time in its value, which is used in place of the song's own Now.
    case HINT_NOW:
        ControlBarRefreshNow(value);
        break;
    // Added or removed events can move the song's last event, and with it the end of the scroll
    // range.
    case HINT_TRACK_EVENTS:
        ResetControlBarScrollRange();
        ControlBarRefreshNow(now);
        UpdateControlBarFromThru();
        break;
    case HINT_TIMEBASE:
        UpdateControlBarFromThru();
        ControlBarRefreshNow(now);
        break;
    case HINT_STREAM_REMOVING:
    case HINT_TRACK_REMOVED:
        UpdateControlBarFromThru();
        break;
    case HINT_SONG_NEW:
        UpdateControlBarFromThru();
        SetRecordModeButton();
        if (CurrentSeq)
        {
            const CSeqShuttleProps* shuttle = CurrentSeq->GetShuttleProps();
            SetLoopButton(shuttle->m_bStopAtOn, shuttle->m_bRewindToOn, shuttle->m_bRestartOn);
        }
        ResetControlBarScrollRange();
        ControlBarRefreshNow(now);
        break;
    default:
        break;
    }
}
