/*
 * Runs a modal dialog on one wave clip and records the accepted values as a single modify-event
 * action. DoAudioEventParams copies the clip's values into a field table and a ParamsState on its
 * own stack, points running at that state while the dialog is up, and reads the table back when
 * the dialog returns 1. Meanwhile paramsProc passes messages to the common handler and, when the
 * time or sample field is edited, calls follow, which converts one into the other through the
 * song's tempo map.
 */
#include "src32/wnx/views/audio/params/AudioEventParams.h"

#include <cstdio>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/views/audio/params/AudioEventParamsIds.h"
#include "util/strings/ResourceStrings.h"

namespace
{

// The running dialog's state: the control to focus, the clip's length,
// and the coupling of the Time and Sample fields, which runs only after
// the initialisation and never while one of them is being set.
struct ParamsState
{
    int focus;
    long duration;
    long sampleRate;
    int timeKind;
    bool coupled;
    // The values the two fields last agreed on. An edit that parses to the same number is ignored,
    // so retyping a time does not round the sample beside it.
    long lastTick;
    long lastSample;
};
// Points at a local of DoAudioEventParams, so it is of use only while that call's dialog runs.
ParamsState* running = nullptr;

long sampleRate()
{
    const long rate = CAudTransport::GetSampleRate();
    // A transport without a positive rate falls back to 44100, so the conversions below get a
    // usable rate.
    return rate > 0 ? rate : 44100;
}

void follow(HWND dialog, int changed)
{
    ParamsState& s = *running;
    const CTempoMap* tempos = CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr;
    if (!tempos)
        return;
    bool parsed = false;
    if (changed == IDC_AEP_TIME)
    {
        long tick = GetDlgItemValue(dialog, IDC_AEP_TIME, &parsed, s.timeKind, 0, 0x7FFFFFFF);
        // An empty or unreadable field counts as zero, and the other field then shows the position
        // of tick 0.
        if (!parsed)
            tick = 0;
        if (tick == s.lastTick)
            return;
        s.lastTick = tick;
        s.lastSample = tempos->Tick2Sample(tick, s.sampleRate);
        // Setting the other field raises EN_CHANGE at once. With coupled still true that would
        // lead back here and convert the rounded value over the text being typed.
        s.coupled = false;
        SetDlgItemValue(dialog, IDC_AEP_SAMPLE, s.lastSample, LongInteger, 0);
        s.coupled = true;
    }
    else
    {
        long sample = GetDlgItemValue(dialog, IDC_AEP_SAMPLE, &parsed, LongInteger, 0, 0x7FFFFFFF);
        if (!parsed)
            sample = 0;
        if (sample == s.lastSample)
            return;
        s.lastSample = sample;
        s.lastTick = tempos->Sample2Tick(sample, s.sampleRate);
        s.coupled = false;
        SetDlgItemValue(dialog, IDC_AEP_TIME, s.lastTick, s.timeKind, 0);
        s.coupled = true;
    }
}

INT_PTR CALLBACK paramsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler fills the fields; the focus is set below.
            CommonDlgHandler(dialog, message, wParam, lParam);
            char text[64];
            const char* unit = LoadStringPtr(g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr), IDS_AEP_SAMPLES);
            std::snprintf(text, sizeof text, "%ld %s", running->duration, unit && *unit ? unit : "Samples");
            ::SetDlgItemTextA(dialog, IDC_AEP_DURATION, text);
            ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, running->focus)), TRUE);
            // The EN_CHANGE messages raised by filling the fields are over by now, so from here on
            // an edit is the user's.
            running->coupled = true;
            return FALSE; // the focus is set
        }
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && running && running->coupled &&
            (LOWORD(wParam) == IDC_AEP_TIME || LOWORD(wParam) == IDC_AEP_SAMPLE))
            follow(dialog, LOWORD(wParam));
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not unwind through the system's window code; the message counts as not
        // handled instead.
        return 0;
    }
}

} // namespace

AudioEventParamsResult DoAudioEventParams(HWND owner, HWND view, CStream* stream, int index, int focus)
{
    if (!stream || !CurrentSeq || index < 0 || index >= stream->GetLength())
        return AudioEventUnchanged;
    long start = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, nullptr);
    const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    if (!clip)
        return AudioEventUnchanged;
    ParamsState state = {focus, clip->GetDuration(), sampleRate(), IsSmpteTimeFormat() ? SmpteTime : MbtTime, false,
                         event.GetTime(), start};
    char name[256] = "";
    // The array starts zeroed and its last byte is not written, so a name of 255 characters or
    // more is cut but still terminated.
    std::strncpy(name, clip->GetDescription(), sizeof name - 1);
    const int material = clip->GetMaterialType();
    // The order matters: the results are read back below by index 0, 1, 2 and 4, and the name from
    // its own buffer.
    DialogField fields[] = {
        {IDC_AEP_TIME, state.timeKind, event.GetTime(), 0, 0},
        {IDC_AEP_SAMPLE, LongInteger, start, 0, 0},
        {IDC_AEP_VELOCITY, Integer, event.GetVel(), 0, 127},
        {IDC_AEP_NAME, Text, reinterpret_cast<INT_PTR>(name), 0, 255},
        {IDC_AEP_MATERIAL, Custom, material, 0, 0},
    };
    const long openedTick = event.GetTime();
    const long openedSample = start;
    const unsigned long previousHelp = SetHelpContext(AEP_HELP_CONTEXT);
    running = &state;
    const INT_PTR result = DoFieldDialog(owner, "AudEvtParams", fields, 5, paramsProc);
    running = nullptr;
    SetHelpContext(previousHelp);
    if (result != 1)
        return AudioEventUnchanged;

    CEvent changed = event;
    const long tick = static_cast<long>(fields[0].value);
    const long sample = static_cast<long>(fields[1].value);
    // The sample field alone gives the new position. The time only helps to tell whether the clip
    // moved, because follow has already carried a typed time over to the samples.
    const bool moved = tick != openedTick || sample != openedSample;
    if (moved)
        changed.SetStartSample(CurrentSeq, sample);
    changed.SetVel(static_cast<int>(fields[2].value));
    if (CAudEvent* copy = changed.GetAudEvent())
    {
        copy->SetDescription(name);
        copy->SetMaterialType(static_cast<int>(fields[4].value));
    }
    if (!CModifyEvent::DoAndRecord(stream, index, stream, changed, moved ? nullptr : view, 1, nullptr))
        return AudioEventUnchanged;
    return moved ? AudioEventMoved : AudioEventChangedInPlace;
}
