#include "src32/wnx/edit/clips/CmdSplitStreams.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/clips/ClipIds.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

enum
{
    FieldMode,
    FieldTime,
    FieldStartMeasure,
    FieldEvery,
    FieldSilence,
    SplitStreamsFieldCount
};

DialogField g_splitStreamsFields[SplitStreamsFieldCount] = {
    {0, Radio, 0, IDC_SPLIT_AT_TIME, IDC_SPLIT_WHEN_SILENT},
    {IDC_SPLIT_TIME, Time, 0, 0, 0},
    {IDC_SPLIT_START_MEASURE, Integer, 1, 1, 2147483647},
    {IDC_SPLIT_EVERY, Integer, 8, 1, 2147483647},
    {IDC_SPLIT_SILENCE, Integer, 1, 1, 2147483647},
};

void enableForMode(HWND dialog, int mode)
{
    ::EnableWindow(::GetDlgItem(dialog, IDC_SPLIT_TIME), mode == CCmdSplitStreams::AtTime);
    ::EnableWindow(::GetDlgItem(dialog, IDC_SPLIT_START_MEASURE), mode == CCmdSplitStreams::ByMeasures);
    ::EnableWindow(::GetDlgItem(dialog, IDC_SPLIT_EVERY), mode == CCmdSplitStreams::ByMeasures);
    ::EnableWindow(::GetDlgItem(dialog, IDC_SPLIT_SILENCE), mode == CCmdSplitStreams::WhereSilent);
}

INT_PTR CALLBACK splitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        int mode = static_cast<int>(g_splitStreamsFields[FieldMode].value);
        const CSeq* song = CurrentSeq;
        if (!song || song->GetMarkerMap()->GetLength() == 0)
        {
            HWND markers = ::GetDlgItem(dialog, IDC_SPLIT_AT_MARKERS);
            bool moveFocus = ::GetFocus() == markers;
            ::EnableWindow(markers, FALSE);
            if (mode == CCmdSplitStreams::AtMarkers)
            {
                mode = CCmdSplitStreams::AtTime;
                ::CheckRadioButton(dialog, IDC_SPLIT_AT_TIME, IDC_SPLIT_WHEN_SILENT, IDC_SPLIT_AT_TIME);
                moveFocus = true;
            }
            // A disabled control takes no keys: the focus goes to the choice
            // that replaces it, once the dialog has placed its first focus.
            if (moveFocus)
                ::PostMessageA(dialog, WM_NEXTDLGCTL,
                               reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_SPLIT_AT_TIME)), TRUE);
        }
        enableForMode(dialog, mode);
    }
    else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= IDC_SPLIT_AT_TIME &&
             LOWORD(wParam) <= IDC_SPLIT_WHEN_SILENT)
        enableForMode(dialog, LOWORD(wParam) - IDC_SPLIT_AT_TIME);
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

long splitStreamsSampleRate()
{
    return CAudTransport::GetSampleRate();
}

} // namespace

DialogField* CCmdSplitStreams::GetFields()
{
    return g_splitStreamsFields;
}

const char* CCmdSplitStreams::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_SPLIT_CLIPS);
}

bool CCmdSplitStreams::Prompt(CSelection* selection)
{
    if (!selection || !selection->GetSeq())
        return false;
    g_splitStreamsFields[FieldTime].value = selection->GetSeq()->GetNow();
    if (DoFieldDialog(MessageOwner(), "SPLIT_CLIPS", g_splitStreamsFields, SplitStreamsFieldCount, splitProc) != 1)
        return false;
    m_mode = static_cast<int>(g_splitStreamsFields[FieldMode].value);
    m_time = static_cast<long>(g_splitStreamsFields[FieldTime].value);
    if (m_mode == ByMeasures)
    {
        // A starting measure past the last tick an event can have splits
        // nothing; it is taken as that measure so that its tick fits.
        const CMeterMap* meters = selection->GetSeq()->GetMeterMap();
        const long long lastMeasure = meters->Tick2Meas(CEvent::MaxTime) + 1;
        const long long start = std::min<long long>(g_splitStreamsFields[FieldStartMeasure].value, lastMeasure);
        m_time = meters->Mbt2Tick(static_cast<int>(start), 1, 0);
        m_measures = static_cast<int>(g_splitStreamsFields[FieldEvery].value);
    }
    else if (m_mode == WhereSilent)
        m_measures = static_cast<int>(g_splitStreamsFields[FieldSilence].value);
    return Execute(selection);
}

bool CCmdSplitStreams::DoIt(CSelection* mirror)
{
    CSeq* song = mirror->GetSeq();
    switch (m_mode)
    {
    case AtTime:
    case WhereSilent: return mirror->ForEachStream(this, 1) != 0;
    case ByMeasures:
    {
        const CMeterMap* meters = song->GetMeterMap();
        const long long first = meters->Tick2Meas(m_time);
        const long thru = song->GetTempoMap()->Sample2Tick(mirror->GetThruSample(), splitStreamsSampleRate());
        const long long last = meters->Tick2Meas(thru);
        // Beyond this measure no event can lie: no split point there.
        const long long lastMeasure = meters->Tick2Meas(CEvent::MaxTime) + 1;
        const long long every = std::max(1, m_measures);
        // The first point at or after the last measure, in 64 bits: the
        // interval may be as large as the dialog allows.
        long long measure = first;
        if (measure < last)
            measure = first + (last - first + every - 1) / every * every;
        // From the latest point back, so each walk meets the clips as first
        // selected, which keep the earliest part.
        const long start = m_time;
        for (; measure > first; measure -= every)
        {
            if (measure > lastMeasure)
                continue;
            m_time = meters->Mbt2Tick(static_cast<int>(measure), 1, 0);
            if (!mirror->ForEachStream(this, 1))
            {
                m_time = start;
                return false;
            }
        }
        m_time = start;
        return true;
    }
    case AtMarkers:
    {
        const CMarkerMap* markers = song->GetMarkerMap();
        for (int i = markers->GetLength() - 1; i >= 0; --i)
        {
            m_time = markers->GetTickTime(markers->GetAt(i));
            if (!mirror->ForEachStream(this, 1))
                return false;
        }
        return true;
    }
    default: return false;
    }
}

int CCmdSplitStreams::Visit(CSelection* sel, CStream* stream)
{
    return m_mode == WhereSilent ? splitWhereSilent(sel, stream) : splitAtTime(sel, stream);
}

// The clip keeps events 0..index-1 and leaves its link group; a new clip of
// the same track with events of its own takes the rest.
bool CCmdSplitStreams::splitBefore(CStream* clip, int index)
{
    // The tail is copied event by event into a new empty clip: a copy of the
    // whole store would copy the head's audio only to remove it again.
    CStream* copy = clip->CreateCopy(clip->GetParentTrack(), CStream::CopyEventsNone, CStream::CopyPropsAll);
    if (!copy)
        return false;
    AddCreatedStream(copy);
    copy->SetName(clip->GetName());
    copy->SetColor(clip->GetColor());
    const int count = clip->GetLength();
    for (int i = index; i < count; ++i)
        if (!copy->InsertAt(copy->GetLength(), clip->GetAt(i), 1))
            return false;
    if (!clip->Unshare())
        return false;
    clip->RemoveAt(index, count - index);
    return true;
}

int CCmdSplitStreams::splitAtTime(CSelection* sel, CStream* clip)
{
    const long sample = sel->GetSeq()->GetTempoMap()->Tick2Sample(m_time, splitStreamsSampleRate());
    for (int j = 0; j < clip->GetLength() && clip->GetAt(j).GetTime() <= m_time; ++j)
    {
        const int cut = SplitAudioEventAt(clip, j, sample);
        if (cut == AudioSplitRefused)
            return VisitStop;
        if (cut == AudioSplitDone)
        {
            clip->TemporalSort();
            break;
        }
    }
    const int c = clip->IndexForTimeGE(m_time);
    if (c > 0 && c < clip->GetLength() && !splitBefore(clip, c))
        return VisitStop;
    return VisitNext;
}

int CCmdSplitStreams::splitWhereSilent(CSelection* sel, CStream* clip)
{
    CSeq* song = sel->GetSeq();
    const CMeterMap* meters = song->GetMeterMap();
    const int count = clip->GetLength();
    // The measure of the latest end among events 0..n-1, for every n, in
    // one pass: a split before n keeps 0..n-1, so these stay true as the
    // clip shrinks from its end.
    std::vector<int> endMeasure(static_cast<size_t>(std::max(count, 1)));
    long end = LONG_MIN;
    for (int n = 1; n < count; ++n)
    {
        const CEvent& event = clip->GetAt(n - 1);
        end = std::max(end, event.GetTime() + event.GetTickDuration(song));
        endMeasure[static_cast<size_t>(n)] = meters->Tick2Meas(end);
    }
    for (int n = count - 1; n >= 1; --n)
    {
        // The least silence may be as long as the dialog allows: 64 bits.
        const long long silentThrough = static_cast<long long>(endMeasure[static_cast<size_t>(n)]) + m_measures;
        if (silentThrough < meters->Tick2Meas(clip->GetAt(n).GetTime()) && !splitBefore(clip, n))
            return VisitStop;
    }
    return VisitNext;
}
