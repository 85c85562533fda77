#include "src32/wnx/edit/clips/CmdSplitStreams.h"

#include <algorithm>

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
    FieldCount
};

DialogField g_fields[FieldCount] = {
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
        int mode = static_cast<int>(g_fields[FieldMode].value);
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

long sampleRate()
{
    return CAudTransport::GetSampleRate();
}

} // namespace

DialogField* CCmdSplitStreams::GetFields()
{
    return g_fields;
}

const char* CCmdSplitStreams::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_SPLIT_CLIPS);
}

bool CCmdSplitStreams::Prompt(CSelection* selection)
{
    if (!selection || !selection->GetSeq())
        return false;
    g_fields[FieldTime].value = selection->GetSeq()->GetNow();
    if (DoFieldDialog(MessageOwner(), "SPLIT_CLIPS", g_fields, FieldCount, splitProc) != 1)
        return false;
    m_mode = static_cast<int>(g_fields[FieldMode].value);
    m_time = static_cast<long>(g_fields[FieldTime].value);
    if (m_mode == ByMeasures)
    {
        m_time = selection->GetSeq()->GetMeterMap()->Mbt2Tick(static_cast<int>(g_fields[FieldStartMeasure].value), 1, 0);
        m_measures = static_cast<int>(g_fields[FieldEvery].value);
    }
    else if (m_mode == WhereSilent)
        m_measures = static_cast<int>(g_fields[FieldSilence].value);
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
        const int first = meters->Tick2Meas(m_time);
        const long thru = song->GetTempoMap()->Sample2Tick(mirror->GetThruSample(), sampleRate());
        const int last = meters->Tick2Meas(thru);
        const int every = std::max(1, m_measures);
        int measure = first;
        while (measure < last)
            measure += every;
        // From the latest point back, so each walk meets the clips as first
        // selected, which keep the earliest part.
        const long start = m_time;
        for (; measure > first; measure -= every)
        {
            m_time = meters->Mbt2Tick(measure, 1, 0);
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
    const long sample = sel->GetSeq()->GetTempoMap()->Tick2Sample(m_time, sampleRate());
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
    const CMeterMap* meters = sel->GetSeq()->GetMeterMap();
    int n = clip->GetLength() - 1;
    while (n >= 1)
    {
        long end = LONG_MIN;
        for (int i = 0; i < n; ++i)
        {
            const CEvent& event = clip->GetAt(i);
            end = std::max(end, event.GetTime() + event.GetTickDuration(sel->GetSeq()));
        }
        if (meters->Tick2Meas(end) + m_measures < meters->Tick2Meas(clip->GetAt(n).GetTime()))
        {
            if (!splitBefore(clip, n))
                return VisitStop;
            n = clip->GetLength() - 1;
        }
        else
            --n;
    }
    return VisitNext;
}
