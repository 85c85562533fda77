#include "src32/wnx/edit/audio/CmdAudExtractTiming.h"

#include <algorithm>

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/NoteDurations.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"

namespace {

const int kTempoHint = 1;
const int kDefaultDuration = 2; // "Half Triplet"

DialogField g_fields[CCmdAudExtractTiming::FieldCount] = {
    {169, Integer, 25, 1, 100},        {405, Integer, 120, 1, 32767}, {1026, Check, 0, 0, 0},
    {1030, Unsigned16, kDefaultDuration, 0, 10}, {1025, Check, 1, 0, 0},   {406, Pitch, 42, 0, 127},
    {1024, Check, 0, 0, 0},            {900, Radio, 0, 900, 901},     {117, Integer, 127, 0, 127}};
bool g_stockLoaded = false;

void LoadStockOnce()
{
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
    m_params.triggerLevel = MulDiv32(32767, static_cast<long>(g_fields[FieldTriggerPercent].value), 100);
    m_params.minLengthMs = static_cast<long>(g_fields[FieldMinLengthMs].value);
    m_steady = g_fields[FieldSteady].value != 0;
    const int divisor = GetDurationDivisor(static_cast<int>(g_fields[FieldDuration].value));
    m_divisor = divisor > 0 ? divisor : GetDurationDivisor(kDefaultDuration);
    m_toNotes = g_fields[FieldToNotes].value != 0;
    m_note = static_cast<int>(g_fields[FieldNote].value & 0x7F);
    m_tempo = g_fields[FieldTempo].value != 0;
    m_varyVelocity = g_fields[FieldVelocityMode].value == 0;
    m_velocity = static_cast<int>(g_fields[FieldVelocity].value);
    m_notesMade = false;
    return m_steady != steadyBefore || m_params.triggerLevel != before.triggerLevel ||
           m_params.minLengthMs != before.minLengthMs;
}

bool CCmdAudExtractTiming::Analyse(CSelection* selection)
{
    m_pulses.clear();
    // The selected clips, gathered as DoIt of the audio commands does.
    CAudTrack gathered;
    m_gathered = &gathered;
    const bool walked = selection->ForEachEvent(static_cast<IForEachEvent*>(this), 0) != 0;
    m_gathered = nullptr;
    if (!walked)
        return false;
    if (gathered.GetLength() == 0)
        return true;
    CAudFxFindPulse finder(m_params);
    if (!finder.Apply(&gathered, 1, selection->GetFromSample(), selection->GetThruSample()))
        return false;
    const CAudLongArray& points = finder.GetPulsePoints();
    for (int i = 0; i + 1 < points.GetLength(); i += 2)
        m_pulses.emplace_back(points[i], points[i + 1]);
    std::stable_sort(m_pulses.begin(), m_pulses.end(),
                     [](const std::pair<long, long>& a, const std::pair<long, long>& b) { return a.first < b.first; });
    return true;
}

ScriptValue CCmdAudExtractTiming::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    LoadStockOnce();
    // The duration is an entry of the list while a script fills it.
    FillFieldsFromArgs(args, g_fields, FieldCount);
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
    return CCmdAudBase::Prepare(selection, snapshot) && snapshot->DupeTempoMap();
}

bool CCmdAudExtractTiming::Undo()
{
    const bool done = CCmdAud::Undo();
    UpdateAllViews(nullptr, kTempoHint, 0);
    return done;
}

bool CCmdAudExtractTiming::Redo()
{
    const bool done = CCmdAud::Redo();
    UpdateAllViews(nullptr, kTempoHint, 0);
    return done;
}

bool CCmdAudExtractTiming::DoIt(CSelection* mirror)
{
    m_errorId = 0;
    m_notesMade = false;
    if (m_pulses.size() < 2)
        return true;
    CSeq* song = mirror->GetSeq();
    m_tempoMap = song->GetTempoMap();
    const long fromTick = mirror->GetFrom();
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
    const long ticksPerPulse = MulDiv32(song->GetPPQ(), 4, m_divisor);
    CTempoMap* map = song->GetTempoMap();
    const long firstTick = map->Sample2Tick(m_pulses.front().first, m_sampleRate);
    long last = -1;
    for (size_t j = 1; j < m_pulses.size(); ++j)
    {
        const long gap = m_pulses[j].first - m_pulses[j - 1].first;
        if (gap < minLength || gap <= 0)
            continue;
        const long tempo = MulDiv32(m_sampleRate, 24000, gap * m_divisor);
        if (tempo < 800 || tempo > 25000)
        {
            m_errorId = IDS_AUDCMD_TEMPO_RANGE;
            return false;
        }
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
    long highest = 1;
    for (const auto& pulse : m_pulses)
        highest = std::max(highest, pulse.second);
    const long minLength = MulDiv32(m_sampleRate, m_params.minLengthMs, 1000);
    CTempoMap* map = song->GetTempoMap();
    for (size_t i = 0; i < m_pulses.size(); ++i)
    {
        const long t0 = m_pulses[i].first;
        const long t1 = i + 1 < m_pulses.size() ? m_pulses[i + 1].first : m_thruSample;
        if (t1 - t0 < minLength)
            continue;
        const long start = map->Sample2Tick(t0, m_sampleRate) - fromTick;
        const long end = map->Sample2Tick(t1, m_sampleRate) - fromTick;
        const long duration = std::min(65535L, start + 1 < end ? end - start - 1 : 1L);
        const int velocity = m_varyVelocity ? MulDiv32(127, m_pulses[i].second, highest) : m_velocity;
        CEvent note(CEvent::Note, m_note, velocity);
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
