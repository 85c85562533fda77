/*
 * Applies drawn volume envelopes to clips: one over the selected range, or a pair where two clips
 * overlap. Prompt takes the points from the fade dialog and RunFromScript from the shape in use.
 * SetPoints turns them into segments, which must happen before Execute, because Process refuses to
 * run without them.
 */
#include "src32/wnx/edit/audio/CmdAudFade.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/audio/AudProgressSinks.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

const char* CCmdAudFade::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_FADE_NAME);
}

void CCmdAudFade::SetPoints(const std::vector<POINT>& points)
{
    m_segments = FadeSegmentsFromPoints(points, false);
}

bool CCmdAudFade::Prompt(CSelection* selection)
{
    std::vector<POINT> points = FadePointsFromShape(GetFadeShapeInUse(FadeKindEnvelope));
    // A cancelled dialog returns before SetPoints, so the segments stay as they were.
    if (!RunFadeDialog(FadeKindEnvelope, &points))
        return false;
    SetPoints(points);
    return Execute(selection);
}

ScriptValue CCmdAudFade::RunFromScript(CSelection* selection, const IScriptArgs&)
{
    // A script draws nothing: the envelope is the shape in use.
    SetPoints(FadePointsFromShape(GetFadeShapeInUse(FadeKindEnvelope)));
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdAudFade::Process()
{
    // The effect receives a bare pointer to the segments, so an empty list must not reach it.
    if (m_segments.empty())
        return false;
    CAudFxFade fade(m_segments.data());
    if (!fade.Apply(m_gathered, 1, m_fromSample, m_thruSample))
        return AudioErrorReport() != 0;
    return true;
}

const char* CCmdAudCrossfade::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_AUDCMD_CROSSFADE_NAME);
}

void CCmdAudCrossfade::SetPoints(const std::vector<POINT>& points)
{
    // One drawn curve serves both clips; the flag alone tells the outgoing envelope from the
    // incoming one.
    m_out = FadeSegmentsFromPoints(points, false);
    m_in = FadeSegmentsFromPoints(points, true);
}

bool CCmdAudCrossfade::ExecuteWithProgress(CSelection* selection)
{
    bool done = false;
    {
        // The inner block ends the progress display before an error is reported.
        CNestedAudProgressScope progress(selection);
        done = Execute(selection);
    }
    if (!done)
        return AudioErrorReport() != 0;
    return m_overlap;
}

bool CCmdAudCrossfade::Prompt(CSelection* selection)
{
    std::vector<POINT> points = FadePointsFromShape(GetFadeShapeInUse(FadeKindCrossfade));
    if (!RunFadeDialog(FadeKindCrossfade, &points))
        return false;
    SetPoints(points);
    if (ExecuteWithProgress(selection))
        return true;
    // A finished run that still gave false met no overlap; a failed run has already been reported.
    if (GetState() == StateDone)
        ErrorBoxId(IDS_AUDCMD_NO_OVERLAP);
    return false;
}

ScriptValue CCmdAudCrossfade::RunFromScript(CSelection* selection, const IScriptArgs&)
{
    // A script draws nothing: the envelopes are the shape in use.
    SetPoints(FadePointsFromShape(GetFadeShapeInUse(FadeKindCrossfade)));
    ExecuteWithProgress(selection);
    return QslEmptyValue();
}

// Runs twice over the same pairs: with fade false it only counts the effects for the progress
// display, with fade true it applies them and leaves count alone, which may then be null.
bool CCmdAudCrossfade::pass(bool fade, long* count)
{
    CAudFxFade out(m_out.data()), in(m_in.data());
    const int n = m_gathered->GetLength();
    for (int j = 0; j + 1 < n; ++j)
    {
        long startJ = 0;
        CAudEvent* clipJ = nullptr;
        m_gathered->GetAt(j, &startJ, &clipJ);
        const long a = std::max(m_fromSample, startJ);
        const long b = std::min(m_thruSample, startJ + clipJ->GetDuration());
        for (int k = j + 1; k < n; ++k)
        {
            long startK = 0;
            CAudEvent* clipK = nullptr;
            m_gathered->GetAt(k, &startK, &clipK);
            const long m = std::max(m_fromSample, startK);
            const long o = std::min(m_thruSample, startK + clipK->GetDuration());
            // Stopping here relies on the track holding its clips in order of start.
            if (m >= b)
                break;
            // A clip that lies inside this one is passed over.
            if (a < m && o < b)
                continue;
            // Two effects for each pair, one fade out and one fade in.
            if (!fade)
                *count += 2;
            else if (!out.Apply(startJ, clipJ, m, b) || !in.Apply(startK, clipK, m, b))
                return false;
            m_overlap = true;
            // Each clip is paired with at most one later clip.
            break;
        }
    }
    return true;
}

bool CCmdAudCrossfade::Process()
{
    m_overlap = false;
    if (m_out.empty() || m_in.empty())
        return false;
    long count = 0;
    if (!pass(false, &count))
        return false;
    // The total must be known before the first fade, hence the counting pass.
    GetNestedAudAdvise()->Begin(count);
    if (!pass(true, nullptr))
        return AudioErrorReport() != 0;
    GetNestedAudAdvise()->Begin(count);
    return true;
}
