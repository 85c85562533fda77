/*
 * Runs a script expression once for each selected event, as one undoable command. DoIt walks the
 * selection; each Visit copies an event into script variables, evaluates the body and writes the
 * variables back. Visit fills g_body before the evaluation, and "index", "delete" and "insert"
 * find the visited event through it. Events inserted during the walk wait in side streams until
 * the walk is over; DoIt then merges them, sorts the streams that hold events and destroys the
 * empty ones. Outside a walk, "insert" edits the current track directly.
 */
#include "src32/wnx/qsl/program/QslForEachEvent.h"

#include <map>
#include <memory>
#include <new>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslEventKinds.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/core/QslScope.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace qslprogram {

using namespace qsl;

namespace {

// What a visit shares with "index", "delete" and "insert".
struct BodyState
{
    // Set at the start of each visit and not cleared after it, so it means something only while
    // the run state's inBody is set.
    CStream* stream = nullptr;
    int index = 0;
    // Set by "delete" and read by Visit once the body has run, to tell whether there is still an
    // event to write back to.
    bool deleted = false;
};

BodyState g_body;

// The events "insert" adds during a walk, per visited stream; merged into
// place after the walk so that the walk never visits them.
std::map<CStream*, CStream*>& insertStreams()
{
    // Keyed by the visited stream, so that each inserted event returns to the stream whose event
    // was being visited. The keys are plain pointers and hold for one walk only.
    static std::map<CStream*, CStream*> streams;
    return streams;
}

// The map holds plain pointers, so the streams must be destroyed before the entries go. On an
// empty map this does nothing, which lets DoIt call it before the walk as well as on the paths
// that abandon it.
void destroyInsertStreams()
{
    for (auto& pair : insertStreams())
        CStream::Destroy(pair.second);
    insertStreams().clear();
}

void assignInt(QslScope* scope, const char* name, int32_t value)
{
    AssignQslVariable(scope, name, QslValue::OfInt(value));
}

// Tells the kinds that carry a MIDI channel. RPN and NRPN are among them, though the switches
// below have no case for them: a body can see and change their time, kind and channel, but not
// their values. Wave is left out, and the callers treat it separately.
bool isChannelKind(CEvent::Type type)
{
    return (type >= 0x90 && type <= 0xE0) || type == CEvent::RPN || type == CEvent::NRPN;
}

// Never answers null: a missing name ends in an error that carries the name, so callers use the
// result unchecked.
QslVariable* storedVariable(QslScope* scope, const char* name)
{
    QslVariable* variable = FindQslVariable(scope, name, true);
    if (!variable)
        ThrowQslError(QslErrUnknownVariable, name);
    return variable;
}

// A variable's number, checked against its range (error 14 with its name).
int32_t storedNumber(QslScope* scope, const char* name, int32_t min, int32_t max)
{
    const QslVariable* variable = storedVariable(scope, name);
    if (!IsQslNumber(variable->type))
        ThrowQslError(QslErrTypes, name);
    const int32_t value = static_cast<int32_t>(variable->payload);
    const bool unsignedType = variable->type == Word || variable->type == Dword;
    // An unsigned payload is compared as unsigned, because the signed reading would let large
    // values in: a Dword of 4294967295 reads as -1, which Patch.Bank accepts. Its lower bound
    // needs no test, as no caller passes a minimum above 0.
    if ((unsignedType && variable->payload > static_cast<uint32_t>(max)) || (!unsignedType && (value < min || value > max)))
        ThrowQslError(QslErrRange, name);
    return value;
}

// For values the caller masks or checks itself. Nothing is refused for its size here: an
// Event.Chan of 17 is masked to 1 by the caller instead of raising an error.
uint32_t storedRaw(QslScope* scope, const char* name)
{
    const QslVariable* variable = storedVariable(scope, name);
    if (!IsQslNumber(variable->type))
        ThrowQslError(QslErrTypes, name);
    return variable->payload;
}

// Shifts the bend to 0..16383 and splits it into two 7-bit halves: bend 0 becomes 8192, so MSB 64
// and LSB 0. Callers check -8192..8191 first, since a lower value would give a negative remainder.
void setWheel(CEvent& event, int32_t value)
{
    event.SetWheelMSB(static_cast<uint8_t>((value + 8192) / 128));
    event.SetWheelLSB(static_cast<uint8_t>((value + 8192) % 128));
}

// The last pass of DoIt. Streams that still hold events are sorted, because a body may have
// changed their times; a stream left empty is destroyed, and VisitRemoved reports to the walk that
// it is gone.
class CDropEmptyStreams : public IForEachStream
{
public:
    explicit CDropEmptyStreams(CCommand& command) : m_command(command) {}
    int Visit(CSelection*, CStream* stream) override
    {
        if (stream->GetLength() > 0)
        {
            stream->TemporalSort();
            return VisitNext;
        }
        // The command is told while the stream still exists; after Destroy the pointer would be
        // stale.
        m_command.ForgetShadowStream(stream);
        CStream::Destroy(stream);
        return VisitRemoved;
    }

private:
    CCommand& m_command;
};

// Guards the built-ins that read g_body, which outside a walk holds either no stream or the one
// from an earlier walk.
void requireBody(const char* detail)
{
    if (!QslRun().inBody)
        ThrowQslError(QslErrOnlyInBody, detail);
}

} // namespace

// Assigns only the variables that belong to this event's kind. The others keep what an earlier
// event or the script left in them, so a body that reads Note.Key should test Event.Kind first.
void LoadQslEventVariables(const CEvent& event, QslScope* scope)
{
    AssignQslVariable(scope, "Event.Time", QslValue::Number(Dword, static_cast<uint32_t>(event.GetTime())));
    const CEvent::Type type = event.GetType();
    assignInt(scope, "Event.Kind", EventTypeToQslKind(type));
    if (!isChannelKind(type) && type != CEvent::Wave)
        return;
    if (type != CEvent::Wave)
        assignInt(scope, "Event.Chan", event.GetMidiChan());
    switch (type)
    {
    case CEvent::Note:
        assignInt(scope, "Note.Key", event.GetKey());
        assignInt(scope, "Note.Vel", event.GetVel());
        AssignQslVariable(scope, "Note.Dur", QslValue::Number(Word, event.GetDur()));
        break;
    // A wave event has no variable of its own: its velocity travels through Note.Vel, both here
    // and on the way back.
    case CEvent::Wave: assignInt(scope, "Note.Vel", event.GetVel()); break;
    case CEvent::KeyAft:
        assignInt(scope, "KeyAft.Key", event.GetKey());
        assignInt(scope, "KeyAft.Val", event.GetPressure());
        break;
    case CEvent::Control:
        assignInt(scope, "Control.Num", event.GetCtrlNum());
        assignInt(scope, "Control.Val", event.GetCtrlVal());
        break;
    case CEvent::Patch:
        assignInt(scope, "Patch.Num", event.GetPatch());
        assignInt(scope, "Patch.Bank", event.GetBank());
        break;
    case CEvent::ChanAft: assignInt(scope, "ChanAft.Val", event.GetPressure()); break;
    // The inverse of setWheel: MSB 127 and LSB 127 give 16383 - 8192 = 8191.
    case CEvent::Wheel: assignInt(scope, "Wheel.Val", event.GetWheelMSB() * 128 + event.GetWheelLSB() - 8192); break;
    default: break;
    }
}

// Writes back the time, then the kind, then the fields of the kind the body left behind, not of
// the one the event came with. A body that turns a note into a controller must therefore set
// Control.Num and Control.Val too. An error may leave the event half changed, but Visit passes a
// copy, so the stream does not see it.
void StoreQslEventVariables(CEvent& event, QslScope* scope)
{
    QslVariable* time = storedVariable(scope, "Event.Time");
    if (!IsQslNumber(time->type))
        ThrowQslError(QslErrTypes, "Event.Time");
    // Read as a signed number, so that a time moved before the start lands
    // on 0 whatever the variable's type.
    if (time->type != Word && static_cast<int32_t>(time->payload) < 0)
        time->payload = 0;
    // The mask keeps 24 bits, which makes 16777215 the latest time that is stored unchanged.
    event.SetTime(static_cast<long>(time->payload & 0xFFFFFFu));

    // A kind that names no event type would write an invalid type into the
    // song: it is refused.
    const int32_t kind = static_cast<int32_t>(storedRaw(scope, "Event.Kind"));
    if (!IsQslEventKind(kind))
        ThrowQslError(QslErrRange, "Event.Kind");
    event.SetType(static_cast<CEvent::Type>(QslKindToEventType(kind)));
    // Read back after SetType, so the rest of the method follows the new kind.
    const CEvent::Type type = event.GetType();
    if (!isChannelKind(type) && type != CEvent::Wave)
        return;
    if (type != CEvent::Wave)
        event.SetMidiChan(static_cast<int>(storedRaw(scope, "Event.Chan") & 0x0F));
    switch (type)
    {
    case CEvent::Note:
        event.SetKey(storedNumber(scope, "Note.Key", 0, 127));
        event.SetVel(storedNumber(scope, "Note.Vel", 0, 127));
        event.SetDur(static_cast<uint16_t>(storedRaw(scope, "Note.Dur") & 0xFFFFu));
        break;
    case CEvent::Wave: event.SetVel(storedNumber(scope, "Note.Vel", 0, 127)); break;
    case CEvent::KeyAft:
        event.SetKey(storedNumber(scope, "KeyAft.Key", 0, 127));
        event.SetPressure(storedNumber(scope, "KeyAft.Val", 0, 127));
        break;
    case CEvent::Control:
        event.SetCtrlNum(storedNumber(scope, "Control.Num", 0, 127));
        event.SetCtrlVal(storedNumber(scope, "Control.Val", 0, 127));
        break;
    case CEvent::Patch:
        event.SetPatch(storedNumber(scope, "Patch.Num", 0, 127));
        // Besides 0..16383 the bank may be -1, the value "insert" stores for a patch given without
        // a bank.
        event.SetBank(storedNumber(scope, "Patch.Bank", -1, 16383));
        break;
    case CEvent::ChanAft: event.SetPressure(storedNumber(scope, "ChanAft.Val", 0, 127)); break;
    case CEvent::Wheel: setWheel(event, storedNumber(scope, "Wheel.Val", -8192, 8191)); break;
    default: break;
    }
}

// Answers false when the walk does not complete, and true once the inserted events are merged and
// the streams tidied. The steps depend on their order: the walk must be over before the merge, or
// inserted events would be visited and the indexes would shift under it.
bool CCmdQslForEachEvent::DoIt(CSelection* mirror)
{
    destroyInsertStreams();
    try
    {
        if (!mirror->ForEachEvent(this, 0))
        {
            destroyInsertStreams();
            return false;
        }
    }
    catch (...)
    {
        // The snapshot is dropped by the caller; the collected events go
        // with it.
        destroyInsertStreams();
        throw;
    }
    for (auto& pair : insertStreams())
    {
        const bool merged = pair.first->MergeFrom(*pair.second, pair.second->GetLength(), 0) != 0;
        CStream::Destroy(pair.second);
        pair.second = nullptr;
        if (!merged)
        {
            insertStreams().clear();
            ThrowQslError(QslErrOutOfMemory, "insert");
        }
    }
    insertStreams().clear();
    // Must follow the merge: a stream whose own events were all deleted but which gained inserted
    // ones is no longer empty by now, and is kept.
    CDropEmptyStreams drop(*this);
    mirror->ForEachStream(&drop, 0);
    return true;
}

// One step of the walk: publish the position, load the variables, evaluate the body, then either
// store the event or report its removal. The body works on variables only, so its changes reach
// the stream through the SetAt at the end, and an error before that leaves this event as it was.
int CCmdQslForEachEvent::Visit(CSelection*, CStream* stream, int index)
{
    QslRunState& run = QslRun();
    run.inBody = true;
    g_body.stream = stream;
    g_body.index = index;
    g_body.deleted = false;
    CTrack* track = stream->GetParentTrack();
    run.bodyTrack = track ? track->GetTrackNumber() : 256;

    CEvent event = stream->GetAt(index);
    LoadQslEventVariables(event, m_scope);
    // Each event counts as a call: a body that is a name makes none.
    PollQslEscape();
    EvalQslExpr(m_body, m_scope);
    if (g_body.deleted)
    {
        // Nothing is written back after a "delete": the index now names the following event, or
        // lies past the end, and SetAt would overwrite the wrong one.
        g_body.deleted = false;
        run.inBody = false;
        return VisitRemoved;
    }
    StoreQslEventVariables(event, m_scope);
    g_body.stream->SetAt(g_body.index, event);
    run.inBody = false;
    return VisitNext;
}

void RunQslForEachEventCommand(const char* body, QslScope* scope)
{
    // A walk inside a walk's body would edit the song under the outer walk
    // (its snapshot, its visited stream and its inserted events are the
    // walk's own): it is refused like the body's other commands.
    if (QslRun().inBody)
        ThrowQslError(QslErrNotInBody, "forEachEvent");
    std::unique_ptr<CCmdQslForEachEvent> command(new (std::nothrow) CCmdQslForEachEvent(body, scope));
    if (!command)
        return;
    CSelection* selection = GetActiveSelection();
    // An error in the body leaves through Execute, which drops the mirror
    // and restarts recording; the command and its snapshot go here, so the
    // song keeps none of the walk's changes.
    command->Execute(selection);
    // The history owns the command only if it accepts it. In every other case the unique_ptr
    // destroys it here.
    if (command->GetState() == CCommand::StateDone && AddUndoAction(command.get()))
        command.release();
}

QslValue QslForEachEvent(int, char** args, QslScope* scope)
{
    // The body is handed on as unevaluated text, since Visit has to evaluate it anew for each
    // event.
    RunQslForEachEventCommand(args[1], scope);
    return QslValue::Empty();
}

// The position within the visited stream, counted from 0. It is no running count over the
// selection, so it can repeat when several streams are visited.
QslValue QslIndex(int, char**, QslScope*)
{
    requireBody("(index)");
    return QslValue::Number(Dword, static_cast<uint32_t>(g_body.index));
}

// Removes the event from the stream at once, but the rest of the body still runs. The event
// variables stay readable after it; what the body assigns to them is then ignored.
QslValue QslDelete(int, char**, QslScope*)
{
    requireBody("(delete)");
    // The visited event goes once: a second "delete" in the same visit
    // would take the next event, which the walk has not visited.
    if (!g_body.deleted)
    {
        g_body.stream->RemoveAt(g_body.index, 1);
        g_body.deleted = true;
    }
    return QslValue::Empty();
}

// Takes time, channel, kind and the values of that kind. n counts the built-in's name as well, so
// a note with key, velocity and duration needs 7. Every argument is evaluated and checked before
// anything is stored, so a bad one adds no event. Inside a body the event is collected for DoIt to
// merge; otherwise it goes into the current track.
QslValue QslInsert(int n, char** args, QslScope* scope)
{
    if (n < 4)
        ThrowQslError(QslErrArgCount, nullptr);
    const uint32_t time = GetQslDwordArg(args[1], scope, 0, 2147483647u);
    const int32_t channel = GetQslIntArg(args[2], scope, 0, 15);
    // The mask folds negative spellings of a status byte onto the positive ones: -112 becomes 144,
    // a note.
    const int kind = GetQslIntArg(args[3], scope, -32768, 32767) & 0xFF;

    auto requireCount = [n](int count) {
        if (n != count)
            ThrowQslError(QslErrArgCount, nullptr);
    };
    CEvent event;
    switch (kind)
    {
    case 144:
        requireCount(7);
        event.SetType(CEvent::Note);
        event.SetKey(GetQslIntArg(args[4], scope, 0, 127));
        event.SetWheelMSB(0);
        event.SetVel(GetQslIntArg(args[5], scope, 0, 127));
        event.SetDur(GetQslWordArg(args[6], scope, 0, 65535));
        break;
    case 160:
    case 176:
        requireCount(6);
        event.SetType(kind == 160 ? CEvent::KeyAft : CEvent::Control);
        event.SetDur(0);
        event.SetWheelLSB(0);
        event.SetWheelMSB(0);
        if (kind == 160)
        {
            event.SetKey(GetQslIntArg(args[4], scope, 0, 127));
            event.SetPressure(GetQslIntArg(args[5], scope, 0, 127));
        }
        else
        {
            event.SetCtrlNum(GetQslIntArg(args[4], scope, 0, 127));
            event.SetCtrlVal(GetQslIntArg(args[5], scope, 0, 127));
        }
        break;
    case 192:
        if (n != 5 && n != 6)
            ThrowQslError(QslErrArgCount, nullptr);
        event.SetType(CEvent::Patch);
        event.SetWheelMSB(0);
        event.SetPatch(GetQslIntArg(args[4], scope, 0, 127));
        event.SetBank(n == 6 ? GetQslIntArg(args[5], scope, -1, 16383) : -1);
        break;
    case 208:
        requireCount(5);
        event.SetType(CEvent::ChanAft);
        event.SetWheelMSB(0);
        event.SetDur(0);
        event.SetPressure(GetQslIntArg(args[4], scope, 0, 127));
        break;
    case 224:
        requireCount(5);
        event.SetType(CEvent::Wheel);
        event.SetDur(0);
        setWheel(event, GetQslIntArg(args[4], scope, -8192, 8191));
        break;
    default: ThrowQslError(QslErrRange, "Event.Kind");
    }
    event.SetTime(static_cast<long>(time));
    event.SetMidiChan(channel);

    if (QslRun().inBody)
    {
        // The lookup creates a null entry on the first insert for this stream, which is why a
        // failed Create has to erase it again.
        CStream*& collected = insertStreams()[g_body.stream];
        if (!collected)
        {
            // A take: it collects events for the merge and never joins its
            // track's list.
            collected = CStream::Create(g_body.stream->GetParentTrack(), 1, CStream::RecordTake);
            if (!collected)
            {
                insertStreams().erase(g_body.stream);
                ThrowQslError(QslErrOutOfMemory, args[0]);
            }
        }
        // Appended in the order of the calls, whatever the times; the sort at the end of DoIt puts
        // the merged stream in order.
        if (!collected->InsertAt(collected->GetLength(), event))
            ThrowQslError(QslErrOutOfMemory, args[0]);
        return QslValue::Empty();
    }

    const int number = GetCurrentTrackNumber();
    bool created = false;
    if (!EnsureTrack(number, false, &created))
        ThrowQslError(QslErrOutOfMemory, "Creating stream");
    CTrack* track = CurrentSeq ? LookupTrack(CurrentSeq, number) : nullptr;
    CStream* stream = track ? track->FindStreamNearTime(static_cast<long>(time)) : nullptr;
    // The event goes in at the first position at or after its time, which keeps the stream in time
    // order.
    if (stream && !CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(static_cast<long>(time)), event, nullptr))
        ThrowQslError(QslErrOutOfMemory, args[0]);
    return QslValue::Empty();
}

} // namespace qslprogram
