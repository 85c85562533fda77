/*
 * Runs a noise gate over each audio clip in the range and either blanks the quiet stretches in
 * place or cuts the clip apart around them. Settings go from the shared field table through
 * TakeFields into m_gate and m_split, which must happen before Execute. DoIt makes up to three
 * walks: over the streams to prepare their events, over the events to gate them, and, when
 * splitting, over the streams again to sort them. m_pass tells the stream visitor which of its two
 * walks is running. Gate points and clip bounds are song positions in samples, while edits to a
 * clip use offsets from its start.
 */
#include "src32/wnx/edit/audio/CmdAudRemoveSilence.h"

#include <algorithm>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/audio/AudProgressSinks.h"
#include "src32/wnx/edit/audio/AudioCommandPage.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/audio/MissingClipAudio.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"

namespace {

// Rows follow enum Field. The zeros are only initial values: GetFields replaces the six gate
// settings with the stock gate's on first use.
DialogField g_audRemoveSilenceFields[CCmdAudRemoveSilence::FieldCount] = {
    {401, Integer, 0, 0, 100},      {403, Integer, 0, 0, 100},      {400, Unsigned16, 0, 0, 65535},
    {402, Unsigned16, 0, 0, 65535}, {404, Unsigned16, 0, 0, 65535}, {405, Unsigned16, 0, 1, 65535},
    {1023, Check, 0, 0, 0}};
// Set once, so that later calls to GetFields keep what the user, a preset or a script has put in
// the table.
bool g_audRemoveSilenceStockLoaded = false;

// A clone of clip cut to [from, to) of its own samples; null on failure.
CAudEvent* PieceOf(const CAudEvent* clip, long from, long to)
{
    CAudEvent* piece = clip->CreateClone();
    if (!piece)
        return nullptr;
    const long length = piece->GetDuration();
    // The tail goes first, because deleting the head would shift the offsets. For a length of 1000
    // and a piece from 200 to 600, 600 to 1000 is deleted, then 0 to 200, which leaves 400
    // samples.
    if ((to < length && !piece->Delete(to, length)) || (from > 0 && !piece->Delete(0, from)))
    {
        CAudEvent::Destroy(piece);
        return nullptr;
    }
    return piece;
}

} // namespace

DialogField* CCmdAudRemoveSilence::GetFields()
{
    if (!g_audRemoveSilenceStockLoaded)
    {
        const AudGateParams& stock = AudGetStockGate(0);
        // The gate's levels run to 32767, which the table shows as 100 percent. TakeFields
        // converts back: 20 percent becomes 6553.
        g_audRemoveSilenceFields[FieldOpenPercent].value = MulDiv32(100, stock.openLevel, 32767);
        g_audRemoveSilenceFields[FieldClosePercent].value = MulDiv32(100, stock.closeLevel, 32767);
        g_audRemoveSilenceFields[FieldAttackMs].value = stock.attackMs;
        g_audRemoveSilenceFields[FieldHoldMs].value = stock.holdMs;
        g_audRemoveSilenceFields[FieldReleaseMs].value = stock.releaseMs;
        g_audRemoveSilenceFields[FieldGranularityMs].value = stock.granularityMs;
        g_audRemoveSilenceStockLoaded = true;
    }
    return g_audRemoveSilenceFields;
}

const char* CCmdAudRemoveSilence::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_REMOVE_SILENCE_NAME);
}

void CCmdAudRemoveSilence::TakeFields()
{
    // Makes sure the stock values are in place when nothing has asked for the table yet.
    GetFields();
    m_gate.openLevel = MulDiv32(32767, static_cast<long>(g_audRemoveSilenceFields[FieldOpenPercent].value), 100);
    m_gate.closeLevel = MulDiv32(32767, static_cast<long>(g_audRemoveSilenceFields[FieldClosePercent].value), 100);
    m_gate.attackMs = static_cast<long>(g_audRemoveSilenceFields[FieldAttackMs].value);
    m_gate.holdMs = static_cast<long>(g_audRemoveSilenceFields[FieldHoldMs].value);
    m_gate.releaseMs = static_cast<long>(g_audRemoveSilenceFields[FieldReleaseMs].value);
    m_gate.granularityMs = static_cast<long>(g_audRemoveSilenceFields[FieldGranularityMs].value);
    m_split = g_audRemoveSilenceFields[FieldSplit].value != 0;
}

int CCmdAudRemoveSilence::AfterLoad()
{
    TakeFields();
    return 1;
}

bool CCmdAudRemoveSilence::Prompt(CSelection* selection)
{
    GetFields();
    if (!ShowAudioCommandPage(this, this, "RemSilence", g_audRemoveSilenceFields, FieldCount, nullptr))
        return true;
    TakeFields();
    if (!Execute(selection))
        return AudioErrorReport() != 0;
    // Recorded only after a successful run, with the values that run used.
    RecordQslCommand(g_audRemoveSilenceFields, FieldCount, GetScriptName());
    return true;
}

ScriptValue CCmdAudRemoveSilence::RunFromScript(CSelection* selection, const IScriptArgs& args)
{
    // Must come before the arguments are read. Otherwise the call inside TakeFields would load the
    // stock values on first use and overwrite them.
    GetFields();
    FillFieldsFromArgs(args, g_audRemoveSilenceFields, FieldCount);
    TakeFields();
    if (!Execute(selection))
        AudioErrorReport();
    return QslEmptyValue();
}

bool CCmdAudRemoveSilence::DoIt(CSelection* mirror)
{
    if (RefuseMissingClipAudio(mirror, m_fromSample, m_thruSample))
        return false;
    CNestedAudProgressScope progress(mirror);
    m_pass = 0;
    // The stream walk has to finish first, since the event walk then changes clips in place.
    if (!mirror->ForEachStream(static_cast<IForEachStream*>(this), 0) ||
        !mirror->ForEachEvent(static_cast<IForEachEvent*>(this), 0))
        return false;
    m_pass = 1;
    // Only splitting appends events out of order, so without it the second stream walk is skipped.
    return !m_split || mirror->ForEachStream(static_cast<IForEachStream*>(this), 0);
}

int CCmdAudRemoveSilence::Visit(CSelection*, CStream* stream)
{
    if (m_pass == 0)
        OwnStreamEvents(stream);
    else
        stream->TemporalSort();
    return VisitNext;
}

int CCmdAudRemoveSilence::Visit(CSelection*, CStream* stream, int index)
{
    long start = 0, end = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
    CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    if (!clip)
        return VisitNext;
    // The part of the clip inside the range; a clip that does not overlap it is left alone.
    const long a = std::max(m_fromSample, start), b = std::min(m_thruSample, end);
    if (a >= b)
        return VisitNext;
    // A new gate for each clip, so that its state does not run on from one clip into the next.
    CAudFxGate gate(m_gate);
    if (!gate.Apply(start, clip, m_fromSample, m_thruSample))
        return VisitStop;
    CAudLongArray points;
    if (!points.Copy(gate.GetTransitionPoints()))
        return VisitStop;
    // Points come in pairs, the start and end of a quiet stretch. Without one full pair the clip
    // stays as it is.
    if (points.GetLength() < 2)
        return VisitNext;
    if (m_split)
        return split(stream, index, start, end, points, a, b);
    // Each quiet stretch becomes digital silence of the same length.
    for (int i = 0; i + 1 < points.GetLength(); i += 2)
    {
        const long q = std::max(points[i], start), r = std::min(points[i + 1], end);
        if (q >= r)
            continue;
        // Deleting and refilling the same length keeps the clip's duration, so the points still to
        // come remain valid. In a clip starting at 1000, quiet from 1500 to 1800 deletes 500 to
        // 800 and inserts 300 samples of silence at 500.
        if (!clip->Delete(q - start, r - start) || !clip->InsertSilence(q - start, r - q))
            return VisitStop;
    }
    return VisitNext;
}

// The clip's event goes; an event for each sounding stretch between the
// quiet ones, and for the parts before a and after b, is appended.
int CCmdAudRemoveSilence::split(CStream* stream, int index, long start, long end, const CAudLongArray& points,
                                long a, long b)
{
    // A copy, because the event is still needed as the pattern for its pieces while the stream is
    // changed.
    const CEvent original = stream->GetAt(index);
    std::vector<std::pair<long, long>> stretches;
    if (start < a)
        stretches.emplace_back(start, a);
    // The end of the last quiet stretch, where the next sounding one begins. For a clip of 0 to
    // 1000, a = 100, b = 900 and quiet from 300 to 500, the stretches are 0 to 100, 100 to 300,
    // 500 to 900 and 900 to 1000.
    long from = a;
    for (int i = 0; i + 1 < points.GetLength(); i += 2)
    {
        const long q = std::clamp(points[i], a, b), r = std::clamp(points[i + 1], a, b);
        if (q > from)
            stretches.emplace_back(from, q);
        // Never moves back, so overlapping quiet stretches cannot bring a part in twice.
        from = std::max(from, r);
    }
    if (b > from)
        stretches.emplace_back(from, b);
    if (b < end)
        stretches.emplace_back(b, end);

    // The pieces are all made before the stream is touched, so a failed clone leaves the original
    // event in place.
    std::vector<CEvent> pieces;
    for (const auto& stretch : stretches)
    {
        CAudEvent* piece = PieceOf(original.GetAudEvent(), stretch.first - start, stretch.second - start);
        if (!piece)
            return VisitStop;
        CEvent event(original);
        event.SetAudEvent(piece);
        // Each piece starts where its audio was, so the removed silence stays as a gap and later
        // audio does not move.
        event.SetStartSample(stream->GetParentSeq(), stretch.first);
        pieces.push_back(event);
    }
    // A clip that is quiet throughout and lies wholly inside the range has no stretches, so its
    // event simply disappears.
    stream->RemoveAt(index);
    for (const CEvent& piece : pieces)
        if (!stream->Append(piece))
            return VisitStop;
    // Tells the walk that the event at this index is gone. The appended pieces wait for the sort
    // in DoIt's last walk.
    return VisitRemoved;
}
