/*
 * Turns the analysis's pitch reports for audio clips into MIDI notes and pitch-wheel events.
 * Prompt and RunFromScript fill one shared field table, TakeFields copies it into members, and
 * Execute is then called. DoIt walks the events; for a clip inside the range, Visit resets the
 * tracking state and starts the analysis, whose reports come back through CPitchAdvise to OnPitch.
 * OnPitch picks a steadied pitch and passes it to emit, which decides whether anything is written.
 * One new stream takes the output of the whole run and is sorted at the end.
 */
#include "src32/wnx/edit/audio/CmdAudPitchDetect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/cliport/TimeStretchServer.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudioAnalysisIds.h"
#include "src32/wnx/edit/audio/AudioCommandPage.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/MissingClipAudio.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The deviation used while no note sounds: larger than any bend range, so OnPitch takes its
// new-note branch.
const double kNoNote = 1e100;
// The placeholders' periods: below and above every real one.
const double kNoPeriod = 1e300;

// Rows stand in the order of enum Field, since they are indexed by it. The values outlive a
// command object and carry over to the next run.
DialogField g_audPitchDetectFields[CCmdAudPitchDetect::FieldCount] = {
    {IDC_AUDCMD_PITCH_LOWEST, Pitch, 45, 0, 127},        {IDC_AUDCMD_PITCH_HIGHEST, Pitch, 93, 0, 127},
    {IDC_AUDCMD_PITCH_THRESHOLD, Integer, 85, 0, 100},   {IDC_AUDCMD_PITCH_DURATION, Custom, 15, 1, 2147483647},
    {IDC_AUDCMD_PITCH_BEND_RANGE, Integer, 2, 1, 24},    {IDC_AUDCMD_PITCH_BEND_SPACING, Integer, 1, 1, 32767},
    {IDC_AUDCMD_PITCH_TRACK, Integer, -1, 1, 256}};
HWND g_audPitchDetectPage = nullptr;

// Equal temperament around note 69 at 440 Hz: note 81 gives 880, note 57 gives 220.
double NoteHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

long PPQ()
{
    return CurrentSeq ? CurrentSeq->GetPPQ() : 480;
}

// The analysis's reports, handed to the command. A stack object: the
// reference count is not used.
class CPitchAdvise : public IPitchAdviseSink
{
public:
    explicit CPitchAdvise(CCmdAudPitchDetect* command) : m_command(command) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown)
        {
            *object = static_cast<IUnknown*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // An exception must not cross the COM call, so it becomes a failure code. A failed append does
    // not show here: it sets m_failed, which Visit checks after the analysis.
    HRESULT STDMETHODCALLTYPE OnPitch(long sample, double frequency, double confidence) override
    {
        try
        {
            m_command->OnPitch(sample, frequency, confidence);
            return S_OK;
        }
        catch (...)
        {
            return E_FAIL;
        }
    }

private:
    CCmdAudPitchDetect* m_command;
};

// The duration list's entry whose length is ticks, else the number itself.
void ShowDuration(HWND page)
{
    HWND box = GetDlgItem(page, IDC_AUDCMD_PITCH_DURATION);
    const long ticks = static_cast<long>(g_audPitchDetectFields[CCmdAudPitchDetect::FieldMinDuration].value);
    // A whole note is four quarters, so at 480 ticks per quarter a divisor of 16 stands for 480 *
    // 4 / 16 = 120 ticks.
    for (int i = 0; i < GetDurationCount(); ++i)
        if (PPQ() * 4 / GetDurationDivisor(i) == ticks)
        {
            SendMessageA(box, CB_SETCURSEL, i, 0);
            return;
        }
    // Clearing the selection also clears the box's edit text, so it has to come before the number
    // is written.
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextA(box, std::to_string(ticks).c_str());
}

} // namespace

DialogField* CCmdAudPitchDetect::GetFields()
{
    return g_audPitchDetectFields;
}

const char* CCmdAudPitchDetect::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_PITCH_NAME);
}

void CCmdAudPitchDetect::ChooseDestination(CSeq* song)
{
    if (g_audPitchDetectFields[FieldTrack].value > 0)
        return;
    int number = 0;
    // A missing track counts as empty, because Visit can create it. With content on tracks 0 and 1
    // only, the loop stops at 2 and the field shows 3. The search ends at index 255 at the latest,
    // which is field value 256.
    while (number < 255)
    {
        CTrack* track = LookupTrack(song, number);
        if (!track || track->GetLength() == 0)
            break;
        ++number;
    }
    g_audPitchDetectFields[FieldTrack].value = number + 1;
}

void CCmdAudPitchDetect::TakeFields()
{
    m_minDuration = static_cast<long>(g_audPitchDetectFields[FieldMinDuration].value);
    m_lowestHz = NoteHz(static_cast<int>(g_audPitchDetectFields[FieldLowestNote].value & 0x7F));
    m_highestHz = NoteHz(static_cast<int>(g_audPitchDetectFields[FieldHighestNote].value & 0x7F));
    m_threshold = g_audPitchDetectFields[FieldThresholdPercent].value / 100.0;
    // The range is a divisor in OnPitch, so it must not be 0.
    m_bendRange = std::max(1, static_cast<int>(g_audPitchDetectFields[FieldBendRange].value));
    m_bendSpacing = static_cast<long>(g_audPitchDetectFields[FieldBendSpacing].value);
    // The field counts from 1, the track index from 0. A field still at -1 ends up as track 0.
    m_track = std::clamp(static_cast<int>(g_audPitchDetectFields[FieldTrack].value) - 1, 0, 255);
    m_destination = nullptr;
}

INT_PTR CALLBACK CCmdAudPitchDetect::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler runs before the duration box is filled; the box is a Custom field
            // that this class fills and reads itself.
            const INT_PTR result = CommonDlgHandler(page, message, wParam, lParam);
            g_audPitchDetectPage = page;
            FillDurationNames(GetDlgItem(page, IDC_AUDCMD_PITCH_DURATION));
            ShowDuration(page);
            return result;
        }
        // Only the remembered page clears the handle, so a late destroy of another page leaves it
        // alone.
        if (message == WM_DESTROY && g_audPitchDetectPage == page)
            g_audPitchDetectPage = nullptr;
        return CommonDlgHandler(page, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

int CCmdAudPitchDetect::BeforeSave()
{
    if (!g_audPitchDetectPage || !IsWindow(g_audPitchDetectPage))
        return 1;
    char text[64] = "";
    GetDlgItemTextA(g_audPitchDetectPage, IDC_AUDCMD_PITCH_DURATION, text, sizeof text);
    int32_t ticks = 1;
    // A duration name is tried before a plain number. At 480 ticks per quarter a name with divisor
    // 8 gives 240 ticks; text that is neither gives 1.
    if (const int divisor = FindDurationByName(text))
        ticks = static_cast<int32_t>(PPQ() * 4 / divisor);
    else if (!ParseValue(text, Integer, &ticks, 1, 2147483647))
        ticks = 1;
    // The division above gives 0 when the divisor exceeds a whole note's ticks, so the result is
    // raised to 1.
    g_audPitchDetectFields[FieldMinDuration].value = std::max<int32_t>(1, ticks);
    return 1;
}

int CCmdAudPitchDetect::AfterLoad()
{
    if (g_audPitchDetectPage && IsWindow(g_audPitchDetectPage))
        ShowDuration(g_audPitchDetectPage);
    return 1;
}

bool CCmdAudPitchDetect::Prompt(CSelection* selection)
{
    if (!selection)
        return false;
    // Chosen before the page opens, so that the page already shows the track.
    ChooseDestination(selection->GetSeq());
    if (!ShowAudioCommandPage(this, this, "PitchDet", g_audPitchDetectFields, FieldCount, PageProc))
        return false;
    TakeFields();
    if (!Execute(selection))
        return AudioErrorReport() != 0;
    RecordQslCommand(g_audPitchDetectFields, FieldCount, GetScriptName());
    return true;
}

ScriptValue CCmdAudPitchDetect::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    if (selection)
        ChooseDestination(selection->GetSeq());
    // A script passes the minimum duration as plain ticks, so the field is read as an Integer and
    // then becomes Custom again for the page. The destination is chosen before this, which lets an
    // argument replace it.
    g_audPitchDetectFields[FieldMinDuration].kind = Integer;
    FillFieldsFromArgs(args, g_audPitchDetectFields, FieldCount);
    g_audPitchDetectFields[FieldMinDuration].kind = Custom;
    TakeFields();
    if (!Execute(selection))
        AudioErrorReport();
    return QslEmptyValue();
}

bool CCmdAudPitchDetect::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    if (!CCmdAudBase::Prepare(selection, snapshot))
        return false;
    CTrack* shadow = nullptr;
    // A destination that exists is duplicated into the snapshot before the run writes to it. One
    // that does not exist is no failure: Visit creates it.
    return !LookupTrack(selection->GetSeq(), m_track) || snapshot->DupeTrack(m_track, &shadow);
}

bool CCmdAudPitchDetect::DoIt(CSelection* mirror)
{
    if (RefuseMissingClipAudio(mirror, m_fromSample, m_thruSample))
        return false;
    m_destination = nullptr;
    m_failed = false;
    if (!mirror->ForEachEvent(static_cast<IForEachEvent*>(this), 0) || m_failed)
        return false;
    // A note is appended when it ends but carries its start time, so wheel events written while it
    // sounded precede it in the stream. Sorting puts them in time order. With no clip in the range
    // there is no stream, and the run still succeeds.
    if (m_destination)
        m_destination->TemporalSort();
    return true;
}

int CCmdAudPitchDetect::Visit(CSelection* sel, CStream* stream, int index)
{
    long start = 0, end = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
    const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    if (!clip)
        return VisitNext;
    // The analysis wants offsets within the clip. For a clip at 1000 to 5000 and a range of 2000
    // to 4000, from is 1000 and to is 3000.
    const long from = std::max(m_fromSample, start) - start;
    const long to = std::min(m_thruSample, end) - start;
    if (from >= to)
        return VisitNext;
    // The stream is made at the first clip that overlaps the range and reused for later ones, so a
    // run that finds no audio creates nothing.
    if (!m_destination)
    {
        CSeq* song = sel->GetSeq();
        CTrack* track = LookupTrack(song, m_track);
        if (!track)
        {
            track = CTrack::Create(song, m_track);
            if (!track)
                return VisitStop;
            AddCreatedTrack(track);
        }
        m_destination = CStream::Create(track, 1, CStream::RecordInTrack);
        if (!m_destination)
            return VisitStop;
        AddCreatedStream(m_destination);
    }
    resetForClip(std::max(m_fromSample, start));
    CPitchAdvise advise(this);
    const CTrack* owner = stream->GetParentTrack();
    if (!clip->PitchDetect(from, to, m_lowestHz, m_highestHz, &advise, owner ? owner->GetPatch() : 0) || m_failed)
        return VisitStop;
    // The clip's last note and bend end with it.
    m_position = std::min(m_thruSample, end);
    emit(-1, 0);
    return m_failed ? VisitStop : VisitNext;
}

// Starts a clip with no note and a centred wheel, so nothing carries over from the clip before.
// With confidences up to 1, reports sort ahead of the placeholders, and the first three still
// leave a placeholder in the middle. The fourth is the first that can start a note.
void CCmdAudPitchDetect::resetForClip(long position)
{
    m_rangeStart = position;
    m_position = position;
    m_note = -1;
    m_lastBend = 0;
    m_noteStart = 0;
    m_lastBendTick = 0;
    m_noteHz = 0;
    // Placeholders that the first real reports push out: low periods with
    // the oldest positions first.
    const long positions[WindowSize] = {-1, -3, -5, -7, -6, -4, -2};
    for (int i = 0; i < WindowSize; ++i)
        m_window[i] = {positions[i], i < 3 ? -kNoPeriod : kNoPeriod, 1.0};
}

void CCmdAudPitchDetect::OnPitch(long sample, double frequency, double confidence)
{
    // Length of one cycle in samples: 441 Hz at a rate of 44100 gives 100. No pitch gives 0, which
    // the test on the median below treats as silence.
    const double period = frequency > 0 ? m_sampleRate / frequency : 0;
    // The analysis says where each report belongs; without that the
    // position runs on by the periods.
    if (sample >= 0)
        m_position = m_rangeStart + sample;

    // The oldest entry goes; the new one is placed by its confidence.
    int oldest = 0;
    for (int i = 1; i < WindowSize; ++i)
        if (m_window[i].position < m_window[oldest].position)
            oldest = i;
    for (int i = oldest; i + 1 < WindowSize; ++i)
        m_window[i] = m_window[i + 1];
    int at = 0;
    // Keeps the window in rising order of confidence; a new entry goes before its equals.
    while (at < WindowSize - 1 && m_window[at].confidence < confidence)
        ++at;
    for (int i = WindowSize - 1; i > at; --i)
        m_window[i] = m_window[i - 1];
    m_window[at] = {m_position, period, confidence};

    // The middle entry has the median confidence, and its own period gives the pitch, so a single
    // stray report rarely decides.
    const WindowEntry& median = m_window[WindowSize / 2];
    // Too little confidence, no pitch or a placeholder all mean silence. Passing the last bend
    // back ends the note without a wheel event.
    if (m_threshold > median.confidence || median.period <= 0 || median.period >= kNoPeriod)
        emit(-1, m_lastBend);
    else
    {
        const double hz = static_cast<double>(m_sampleRate) / median.period;
        const double deviation = m_noteHz > 0 ? 12 * std::log2(hz / m_noteHz) : kNoNote;
        // Within the bend range the sounding note is held and bent instead of replaced. With a
        // range of 2, one semitone sharp gives 8191 / 2, cut to 4095.
        if (m_note >= 0 && m_bendRange > std::fabs(deviation))
            emit(m_note, static_cast<int>(deviation * 8191 / m_bendRange));
        else
        {
            // Otherwise the nearest note starts and the remainder becomes its bend. For n = 12.25
            // and a range of 2, k is 12, the note 81 and the bend 0.25 * 8191 / 2, cut to 1023.
            const double n = 12 * std::log2(hz / 440.0);
            const int k = static_cast<int>(std::floor(n + 0.5));
            emit(std::clamp(k + 69, 0, 127), static_cast<int>((n - k) * 8191 / m_bendRange));
        }
    }
    // At least one sample, so the position advances even when the report holds no pitch.
    if (sample < 0)
        m_position += std::max(1L, std::lround(period));
}

bool CCmdAudPitchDetect::append(const CEvent& event)
{
    if (m_destination && m_destination->Append(event))
        return true;
    // OnPitch and emit return nothing, so the failure is kept here for Visit and DoIt to see.
    m_failed = true;
    return false;
}

void CCmdAudPitchDetect::emit(int note, int bend)
{
    const long t = m_tempoMap->Sample2Tick(m_position, m_sampleRate);
    // A bend that comes too soon is dropped without updating m_lastBend, so a later call can still
    // write it. The gap must exceed the spacing: with a spacing of 1, the next wheel event is at
    // least 2 ticks on.
    if (bend != m_lastBend && t - m_lastBendTick > m_bendSpacing)
    {
        CEvent wheel(CEvent::Wheel);
        wheel.SetTime(t);
        // The wheel is a 14-bit value centred on 8192, split into two 7-bit halves. A bend of 0
        // gives 0 and 64, 4095 gives 127 and 95, and -1 gives 127 and 63.
        wheel.SetWheelLSB(static_cast<uint8_t>(bend & 0x7F));
        wheel.SetWheelMSB(static_cast<uint8_t>(((bend >> 7) + 64) & 0x7F));
        if (!append(wheel))
            return;
        m_lastBend = bend;
        m_lastBendTick = t;
    }
    if (note == m_note)
        return;
    // A note shorter than the minimum does not start: the sounding one
    // goes on.
    if (t - m_noteStart < m_minDuration)
        return;
    // Notes are written only once their end is known. A note of -1 is silence and leaves no event.
    if (m_note >= 0)
    {
        CEvent played(CEvent::Note);
        played.SetKey(m_note);
        played.SetVel(64);
        played.SetTime(m_noteStart);
        played.SetDur(static_cast<uint16_t>((t - m_noteStart) & 0xFFFF));
        if (!append(played))
            return;
    }
    m_note = note;
    m_noteStart = t;
    // Later deviations are measured from the note's exact pitch, not from the frequency that
    // started it, so bends stay relative to the key.
    m_noteHz = note < 0 ? 0 : NoteHz(note);
}
