/*
 * Lets the user edit one staff event through a dialog suited to its type and puts the result back
 * into a stream. EditStaffEvent copies the event, hands the copy to a dialog function, picks the
 * target stream from the edited time and has ReplaceStaffEvent record the change. The dialog
 * functions here build a DialogField array, run it through runFields and write the event only
 * after a result of 1, so Cancel leaves it untouched. They read the values back by array position,
 * so the order of the fields and the indexes used after them must change together.
 */
#include "src32/wnx/views/staff/dialogs/StaffEventDialogs.h"

#include <cstring>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/eventlist/ChordDialog.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/dialogs/StaffEventIds.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffView.h"

namespace {

const int kNotePitch = 513;
const int kNoteVelocity = 514;
const int kNoteDuration = 515;
const int kTextSize = 32;

// Sets the staff view's help context for as long as the dialog runs and puts the caller's back
// afterwards. The return value is the dialog's own; callers take 1 as OK.
INT_PTR runFields(HWND owner, const char* templateName, DialogField* fields, int count)
{
    const unsigned long oldHelp = SetHelpContext(HELP_STAFF_VIEW);
    const INT_PTR result = DoFieldDialog(owner, templateName, fields, count, nullptr);
    SetHelpContext(oldHelp);
    return result;
}

int textDialog(HWND pane, CEvent& event, const char* templateName)
{
    // The buffer starts zeroed and at most 31 characters are copied, so it stays terminated even
    // when the event's text is longer. The dialog edits this buffer through the pointer in the
    // field.
    char text[kTextSize] = "";
    if (const char* old = event.GetText())
        std::strncpy(text, old, kTextSize - 1);
    DialogField fields[] = {
        {IdSingleTime, MbtTime, event.GetTime(), 0, 0},
        {IDC_STAFF_EVENT_TEXT, Text, reinterpret_cast<INT_PTR>(text), 0, kTextSize},
    };
    if (runFields(pane, templateName, fields, 2) != 1)
        return 0;
    event.SetTime(static_cast<long>(fields[0].value));
    event.SetText(text);
    return 1;
}

} // namespace

int DoNoteParamsDialog(HWND pane, CEvent& event, int keySignature)
{
    // The pitch field packs spelling and key into one number: spelling 1 with key 61 is 256 + 61 =
    // 317, and after OK 317 & 0x7F gives 61 and 317 >> 8 gives 1. Its min slot carries the key
    // signature, not a lower limit. Channels are stored from 0 and shown from 1.
    DialogField fields[] = {
        {IdSingleTime, IsSmpteTimeFormat() ? SmpteTime : MbtTime, event.GetTime(), 0, 0},
        {kNotePitch, Pitch, (static_cast<int>(event.GetEnharmonicSpelling()) << 8) | event.GetKey(), keySignature,
         127},
        {kNoteVelocity, Integer, event.GetVel(), 0, 127},
        {kNoteDuration, Duration16, event.GetDur(), 0, 65535},
        {IDC_STAFF_EVENT_CHANNEL, Integer, event.GetMidiChan() + 1, 1, 16},
    };
    if (runFields(pane, "NoteParams", fields, 5) != 1)
        return 0;
    event.SetTime(static_cast<long>(fields[0].value));
    // The key first: setting it forgets the spelling.
    event.SetKey(static_cast<int>(fields[1].value & 0x7F));
    event.SetEnharmonicSpelling(static_cast<CEvent::EnharmonicSpelling>((fields[1].value >> 8) & 3));
    event.SetVel(static_cast<int>(fields[2].value) & 0x7F);
    event.SetDur(static_cast<uint16_t>(fields[3].value));
    event.SetMidiChan(static_cast<int>(fields[4].value) - 1);
    return 1;
}

int DoLyricParamsDialog(HWND pane, CEvent& event)
{
    return textDialog(pane, event, "LyricParams");
}

int DoExpressionParamsDialog(HWND pane, CEvent& event)
{
    return textDialog(pane, event, "ExpressionParams");
}

int DoHairpinParamsDialog(HWND pane, CEvent& event)
{
    // The radio value counts from the first button id: 0 is crescendo, 1 diminuendo.
    DialogField fields[] = {
        {IdSingleTime, MbtTime, event.GetTime(), 0, 0},
        {IDC_STAFF_EVENT_CRESCENDO, Radio, event.GetIsCrescendo() ? 0 : 1, IDC_STAFF_EVENT_CRESCENDO,
         IDC_STAFF_EVENT_DIMINUENDO},
        {IDC_STAFF_EVENT_LENGTH, Duration16, event.GetDur(), 0, 65535},
    };
    if (runFields(pane, "HairpinParams", fields, 3) != 1)
        return 0;
    event.SetTime(static_cast<long>(fields[0].value));
    event.SetIsCrescendo(fields[1].value == 0);
    event.SetDur(static_cast<uint16_t>(fields[2].value));
    return 1;
}

int DoPedalParamsDialog(HWND pane, CEvent& event)
{
    const CEvent::Type type = event.GetType();
    // Types without a controller value show 0 in the dialog, and whatever is entered for them is
    // dropped.
    const bool hasValue = type == CEvent::Control || type == CEvent::RPN || type == CEvent::NRPN;
    DialogField fields[] = {
        {IdSingleTime, MbtTime, event.GetTime(), 0, 0},
        {IDC_STAFF_EVENT_CHANNEL, Integer, event.GetMidiChan() + 1, 1, 16},
        {IDC_STAFF_EVENT_VALUE, Integer, hasValue ? event.GetCtrlVal() : 0, 0, 127},
    };
    if (runFields(pane, "PedParams", fields, 3) != 1)
        return 0;
    event.SetTime(static_cast<long>(fields[0].value));
    event.SetMidiChan(static_cast<int>(fields[1].value) - 1);
    // A parameter event keeps the value as its two 7-bit data bytes.
    if (hasValue)
        event.SetCtrlVal(static_cast<int>(fields[2].value));
    return 1;
}

int ReplaceStaffEvent(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& event)
{
    CTrkEvtSelection* selection = GetAppSelection();
    // Asked before the change, because afterwards the old stream and index may no longer name this
    // event.
    const bool wasSelected = selection && selection->IsEventSelected(oldStream, oldIndex, 0, nullptr, nullptr);
    int newIndex = -1;
    if (!CModifyEvent::DoAndRecord(oldStream, oldIndex, newStream, event, nullptr, 0, &newIndex))
        return 0;
    // The event may have landed at another index or in another stream, so it is selected at the
    // place DoAndRecord reported, unless it is selected there already.
    if (wasSelected && newIndex >= 0 && !selection->IsEventSelected(newStream, newIndex, 0, nullptr, nullptr))
        selection->SelectEvent(newStream, newIndex);
    return 1;
}

int EditStaffEvent(CStaffView* view, HWND pane, CTrack* track, CStream* stream, int index, int keySignature,
                   CEvent* result)
{
    if (!stream || index < 0 || index >= stream->GetLength())
        return StaffEventNotEditable;
    CEvent edited = stream->GetAt(index);
    int ok = 0;
    switch (edited.GetType())
    {
    case CEvent::Note: ok = DoNoteParamsDialog(pane, edited, keySignature); break;
    case CEvent::Lyric: ok = DoLyricParamsDialog(pane, edited); break;
    case CEvent::Expression: ok = DoExpressionParamsDialog(pane, edited); break;
    case CEvent::Hairpin: ok = DoHairpinParamsDialog(pane, edited); break;
    case CEvent::Control:
    case CEvent::RPN:
    case CEvent::NRPN: ok = DoPedalParamsDialog(pane, edited); break;
    case CEvent::Chord: ok = DoChordDialog(pane, &edited, track); break;
    default: return StaffEventNotEditable;
    }
    if (!ok)
        return StaffEventCancelled;
    // A changed time can move the event to another stream of the track; without a track, or when
    // none is found, it goes back to the stream it came from.
    CStream* target = track ? track->FindStreamNearTime(edited.GetTime()) : nullptr;
    if (!ReplaceStaffEvent(stream, index, target ? target : stream, edited))
    {
        ErrorBoxId(StaffOutOfMemoryStringId);
        if (view)
            view->CloseView();
        return StaffEventFailed;
    }
    if (result)
        *result = edited;
    return StaffEventChanged;
}
