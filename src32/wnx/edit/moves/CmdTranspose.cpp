/*
 * Changes the key of selected notes and key aftertouch by semitones or by steps of the key
 * signature, and passes audio events to the stretch step if asked. Prompt or RunFromScript sets
 * the amount and the two options and calls Execute; DoIt walks the events, and Visit chooses by
 * event type, leaving other types alone. TransposeNote and CountSelectedAudioEvents keep no state
 * of their own, so other commands can use them without a CCmdTranspose.
 */
#include "src32/wnx/edit/moves/CmdTranspose.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/moves/MoveIds.h"
#include "src32/wnx/edit/moves/StretchAudioEvent.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/PitchNames.h"

namespace {

enum
{
    TransposeFieldAmount,
    FieldDiatonic,
    FieldAudio,
    TransposeFieldCount
};

DialogField g_transposeFields[TransposeFieldCount] = {
    {IDC_MOVE_AMOUNT, Semitones, 0, -127, 127},
    {IDC_TRANSPOSE_DIATONIC, Check, 0, 0, 0},
    {IDC_TRANSPOSE_AUDIO, Check, 0, 0, 0},
};

bool g_selectionHasAudio = false;

// The audio option is hidden, and steps of the key signature are not offered when Prompt has found
// audio events in the selection.
INT_PTR CALLBACK transposeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        ::ShowWindow(::GetDlgItem(dialog, IDC_TRANSPOSE_AUDIO), SW_HIDE);
        if (g_selectionHasAudio)
            ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSPOSE_DIATONIC), FALSE);
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

class CCountAudio : public IForEachEvent
{
public:
    int Visit(CSelection*, CStream* stream, int index) override
    {
        long time = 0;
        if (stream->GetRefAt(index, &time).GetType() == CEvent::Wave)
            ++m_count;
        return VisitNext;
    }
    int m_count = 0;
};

// Folds a key into 0..127, keeping its pitch class.
int foldKey(int key)
{
    // -1 becomes 11 and -12 becomes 0; one lower, -13 starts again at 11.
    if (key < 0)
        return 11 - (-key - 1) % 12;
    // The top twelve keys are 116 to 127: 128 becomes 132 % 12 + 116 = 116, and 131 becomes 119.
    if (key > 127)
        return (key + 4) % 12 + 116;
    return key;
}

} // namespace

int CountSelectedAudioEvents(CSelection* selection)
{
    CCountAudio counter;
    selection->ForEachEvent(&counter, 0);
    return counter.m_count;
}

void TransposeNote(CEvent& event, int amount, bool diatonic, const CSeq* song)
{
    int key = event.GetKey();
    if (diatonic)
    {
        int signature = 0;
        // Without a song or any meter entry the signature stays 0.
        const CMeterMap* meters = song ? song->GetMeterMap() : nullptr;
        if (meters && meters->GetLength() > 0)
            signature = meters->GetAt(meters->IndexForTime(event.GetTime())).GetKeySig();
        const int word = NoteToStaffPitch(key, signature, event.GetEnharmonicSpelling());
        // The note's own accidental goes: the step takes the signature's.
        int step = static_cast<signed char>(word & 0xFF) + amount;
        // Steps below -1 are raised by whole octaves of 7 into -1 to 5: -2 becomes 5, -8 becomes
        // -1 and -9 becomes 5 again.
        if (step < -1)
            step = 5 - (-step - 2) % 7;
        key = StaffPitchToNote(0x8000 | (step & 0xFF), signature, nullptr);
    }
    else
        key += amount;
    event.SetKey(foldKey(key));
}

DialogField* CCmdTranspose::GetFields()
{
    return g_transposeFields;
}

bool CCmdTranspose::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    g_selectionHasAudio = CountSelectedAudioEvents(selection) > 0;
    // transposeProc disables this box, so a 1 kept from an earlier run has to be cleared here.
    if (g_selectionHasAudio)
        g_transposeFields[FieldDiatonic].value = 0;
    g_transposeFields[FieldAudio].value = 0;
    if (DoFieldDialog(MessageOwner(), "Transpose", g_transposeFields, TransposeFieldCount, transposeProc) != 1)
        return false;
    m_amount = static_cast<int>(g_transposeFields[TransposeFieldAmount].value);
    m_diatonic = g_transposeFields[FieldDiatonic].value != 0;
    m_audio = false;
    RecordQslCommand(g_transposeFields, TransposeFieldCount, GetScriptName());
    return Execute(selection);
}

ScriptValue CCmdTranspose::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    if (args.GetCount() != 3 && args.GetCount() != 4)
        ThrowQslArgCountError();
    // The range admits a 16-bit number written signed or unsigned, and the cast makes them equal:
    // 65535 is taken as -1.
    m_amount = static_cast<short>(GetQslLongArg(args, 1, -32768, 65535));
    m_diatonic = GetQslLongArg(args, 2, LONG_MIN, LONG_MAX) != 0;
    m_audio = args.GetCount() == 4 && GetQslLongArg(args, 3, LONG_MIN, LONG_MAX) != 0;
    // Audio has no steps of a key signature, so with audio events in the selection the notes move
    // by semitones as well.
    if (m_audio && CountSelectedAudioEvents(selection) > 0)
        m_diatonic = false;
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdTranspose::DoIt(CSelection* mirror)
{
    const bool audio = m_audio && CountSelectedAudioEvents(mirror) > 0;
    if (audio && !CAudEvent::BeginPolyStretch())
        return false;
    // Between a successful begin and its end nothing returns early, so the poly stretch is closed
    // even if the walk was stopped.
    bool ok = mirror->ForEachEvent(this, 0) != 0;
    if (audio && !CAudEvent::EndPolyStretch())
        ok = false;
    return ok;
}

int CCmdTranspose::Visit(CSelection* sel, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    const CEvent::Type type = event.GetType();
    if (type == CEvent::Note || type == CEvent::KeyAft)
    {
        TransposeNote(event, m_amount, m_diatonic, sel->GetSeq());
        stream->SetAt(index, event);
    }
    else if (type == CEvent::Wave && m_audio && !m_diatonic)
    {
        if (!StretchAudioEvent(stream, index, sel, 1.0, m_amount))
            return VisitStop;
    }
    return VisitNext;
}
