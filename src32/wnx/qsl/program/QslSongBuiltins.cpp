/*
 * Carries out the script calls that ask the user something or act on the open song. A call finds
 * its own name in args[0] and its arguments after it, evaluates them through the scope and returns
 * a QslValue; a cancelled box leaves through ThrowQslError instead. The prompts offer a variable's
 * value in a box and assign the answer back to that variable. The time conversions go through the
 * song's meter map, while the track calls change the current track, the audio inputs and the solo,
 * state that the rest of the program shares.
 */
#include "src32/wnx/qsl/program/QslSongBuiltins.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"
#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslScope.h"
#include "src32/wnx/qsl/core/QslTextBuiltins.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"

namespace qslprogram {

using namespace qsl;

namespace {

// The kind must fit the variable behind askValue's untyped pointer: kSignedKind goes with an
// int32_t, kTimeKind with a uint32_t and kWordKind with a uint16_t.
const int kSignedKind = 1;
const int kTimeKind = 3;
const int kWordKind = 9;

// The arrow for the time of a box, over the run's hourglass.
class CArrowCursor
{
public:
    CArrowCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_ARROW))) {}
    ~CArrowCursor() { ::SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

// The prompt text as a std::string, its heap block freed at once.
std::string takePrompt(const char* text, QslScope* scope)
{
    // Once the text is in a std::string, an error thrown by a later argument leaves no heap block
    // behind.
    QslValue prompt = GetQslArg(String, text, scope);
    std::string copy = prompt.text ? prompt.text : "";
    QslFree(prompt.text);
    return copy;
}

bool askValue(const std::string& prompt, void* value, int kind, long min, long max)
{
    CArrowCursor arrow;
    return DoPromptBox(MessageOwner(), "QSL", prompt.c_str(), value, kind, min, max, kQslPromptHelp) == 1;
}

const CMeterMap* meterMap()
{
    // Throws rather than returning null, so callers use the result unchecked.
    if (!CurrentSeq || !CurrentSeq->GetMeterMap())
        ThrowQslError(QslErrMiscellaneous, nullptr);
    return CurrentSeq->GetMeterMap();
}

} // namespace

QslValue QslPause(int n, char** args, QslScope* scope)
{
    char text[kQslMessageSize];
    AppendQslArgs(text, sizeof text, n, args, scope);
    QslHost().StatusLine(" ");
    const std::string caption = QslHost().LoadText(IDS_QSL_PAUSE_CAPTION);
    int answer;
    {
        // The inner block puts the run's cursor back as soon as the box closes, before the answer
        // is acted on.
        CArrowCursor arrow;
        answer = CustomMessageBox(MessageOwner(), text, caption.c_str(), MB_OKCANCEL | MB_ICONINFORMATION, 0, -1);
    }
    if (answer == IDCANCEL)
        ThrowQslError(QslErrCancel, nullptr);
    return QslValue::Empty();
}

// The first argument serves twice: it is evaluated for the value the box starts with, then used as
// the name to assign to. Cancel throws before the assignment, so the variable keeps its old value.
QslValue QslGetInt(int, char** args, QslScope* scope)
{
    int32_t value = GetQslIntArg(args[1], scope, -32768, 32767);
    const std::string prompt = takePrompt(args[2], scope);
    const int32_t min = GetQslIntArg(args[3], scope, -32768, 32767);
    const int32_t max = GetQslIntArg(args[4], scope, -32768, 32767);
    if (!askValue(prompt, &value, kSignedKind, min, max))
        ThrowQslError(QslErrCancel, nullptr);
    const QslValue result = QslValue::OfInt(value);
    AssignQslVariable(scope, args[1], result);
    return result;
}

QslValue QslGetWord(int, char** args, QslScope* scope)
{
    uint16_t value = GetQslWordArg(args[1], scope, 0, 65535);
    const std::string prompt = takePrompt(args[2], scope);
    const uint16_t min = GetQslWordArg(args[3], scope, 0, 65535);
    const uint16_t max = GetQslWordArg(args[4], scope, 0, 65535);
    if (!askValue(prompt, &value, kWordKind, min, max))
        ThrowQslError(QslErrCancel, nullptr);
    const QslValue result = QslValue::Number(Word, value);
    AssignQslVariable(scope, args[1], result);
    return result;
}

QslValue QslGetTime(int, char** args, QslScope* scope)
{
    uint32_t value = GetQslDwordArg(args[1], scope, 0, 0xFFFFFFFFu);
    const std::string prompt = takePrompt(args[2], scope);
    // A time takes no bounds from the script; both limits are passed as 0.
    if (!askValue(prompt, &value, kTimeKind, 0, 0))
        ThrowQslError(QslErrCancel, nullptr);
    const QslValue result = QslValue::Number(Dword, value);
    AssignQslVariable(scope, args[1], result);
    return result;
}

// One function serves several names and picks its result by args[0]: "meas" and "beat" are
// compared for, and any other name gets the tick.
QslValue QslMeasBeatTick(int, char** args, QslScope* scope)
{
    const QslValue time = GetQslArg(Dword, args[1], scope);
    int measure = 0, beat = 0, tick = 0;
    meterMap()->Tick2Mbt(static_cast<long>(time.payload), &measure, &beat, &tick);
    if (std::strcmp(args[0], "meas") == 0)
        return QslValue::OfInt(measure);
    if (std::strcmp(args[0], "beat") == 0)
        return QslValue::OfInt(beat);
    return QslValue::OfInt(tick);
}

QslValue QslMakeTime(int, char** args, QslScope* scope)
{
    // Measures and beats count from 1, so 0 is out of range for both, while the tick may be
    // negative.
    const int32_t measure = GetQslIntArg(args[1], scope, 1, 2147483647);
    const int32_t beat = GetQslIntArg(args[2], scope, 1, 2147483647);
    const int32_t tick = GetQslIntArg(args[3], scope, -32768, 32767);
    return QslValue::Number(Dword, static_cast<uint32_t>(meterMap()->Mbt2Tick(measure, beat, tick)));
}

QslValue QslSetCurrentTrack(int, char** args, QslScope* scope)
{
    const int32_t track = GetQslIntArg(args[1], scope, 0, 255);
    // Read before the change, so that a script can keep the answer and go back to that track
    // later.
    const int previous = GetCurrentTrackNumber();
    if (SetCurrentTrackNumber)
        SetCurrentTrackNumber(track);
    return QslValue::OfInt(previous);
}

QslValue QslGetCurrentTrack(int, char**, QslScope*)
{
    return QslValue::OfInt(GetCurrentTrackNumber());
}

// Switches an audio input on or off for a track. The track's present input is released first, then
// the requested one is attached unless it was the one just released, so the same call made twice
// turns the input on and off again.
QslValue QslTrackArmAudio(int, char** args, QslScope* scope)
{
    // Tested before the arguments are evaluated, so a refused call has no side effects from them.
    if (g_bPlaying || g_bRecording)
    {
        ::MessageBeep(0xFFFFFFFFu);
        return QslValue::Empty();
    }
    // A number the song cannot have is refused instead of handed to the
    // track list.
    const int32_t track = GetQslIntArg(args[1], scope, 0, 255);
    if (!CurrentSeq)
        return QslValue::Empty();
    // A track number that is still free gets a new, unmuted track, and the views hear of it before
    // any input is attached.
    if (!LookupTrack(CurrentSeq, track))
    {
        CTrack* created = CTrack::Create(CurrentSeq, track);
        if (!created)
            return QslValue::Empty();
        created->SetIsMute(0);
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, track);
    }

    const int inputs = CAudioRecordMapper::GetInputCount();
    int current = -1;
    for (int i = 0; i < inputs; ++i)
    {
        if (CAudioRecordMapper::GetDestinationTrackForInput(i) == track)
        {
            CAudioRecordMapper::SetDestinationTrackForInput(i, -1);
            current = i;
            break;
        }
    }
    // A negative number stays negative: it only takes the input away.
    const int input = inputs > 0 ? GetQslIntArg(args[2], scope, -32768, 32767) % inputs : -1;
    // With 4 inputs, a request for 5 has become 5 % 4 = 1. With no inputs the second argument is
    // not evaluated and nothing is attached.
    if (input >= 0 && input != current)
    {
        // An input already feeding another track is taken from it, and that track's views are
        // refreshed too.
        const int fed = CAudioRecordMapper::GetDestinationTrackForInput(input);
        if (fed != -1)
        {
            CAudioRecordMapper::SetDestinationTrackForInput(input, -1);
            UpdateAllViews(nullptr, HINT_TRACK_PROPS, fed);
        }
        CAudioRecordMapper::SetDestinationTrackForInput(input, track);
        // Only the internal clock gives way to the audio clock; a song on another source keeps it.
        if (CurrentSeq->GetClockSource() == CSeq::ClockInternal)
        {
            CurrentSeq->SetClockSource(CSeq::ClockAudio);
            // The title is redrawn only when the counter leaves 0; later changes just count up.
            if (ChangeCounter++ == 0)
                UpdateFrameTitle();
        }
    }
    UpdateAllViews(nullptr, HINT_TRACK_PROPS, track);
    return QslValue::Empty();
}

// Naming the soloed track ends the solo, and naming another valid track moves it: with track 3
// soloed, 3 ends it and 5 solos track 5. The argument is read with a wide range because the limit
// of 255 is checked here.
QslValue QslTrackSolo(int, char** args, QslScope* scope)
{
    // Only tracks the song can have reach the solo.
    const int32_t track = GetQslIntArg(args[1], scope, -32768, 32767);
    int solo = -1;
    if (GetSoloTrack(&solo))
    {
        if (track == solo)
            UnsoloTracks();
        else if (track >= 0 && track <= 255)
            SoloTrack(track);
        else
            ThrowQslError(QslErrRange, args[1]);
    }
    else if (track < 0)
    {
        UnsoloTracks();
    }
    else if (track <= 255)
    {
        SoloTrack(track);
    }
    else
    {
        ThrowQslError(QslErrRange, args[1]);
    }
    return QslValue::Empty();
}

} // namespace qslprogram
