// Fade/Envelope and Crossfade: gain envelopes the user draws from a
// built-in shape. Fade applies one envelope to the selected audio;
// Crossfade fades each clip out and the clip it overlaps in over the
// overlap. Neither is on a menu yet.
#pragma once

#include <vector>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "src32/wnx/edit/audio/CmdAud.h"
#include "src32/wnx/edit/audio/FadeShapes.h"

class CCmdAudFade : public CCmdAud
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    // Applies the shape in use.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Process() override;

    void SetPoints(const std::vector<POINT>& points);

private:
    std::vector<AudFadeParams> m_segments;
};

class CCmdAudCrossfade : public CCmdAud
{
public:
    UINT GetCommandId() override { return 0; }
    const char* GetName() override;
    bool Prompt(CSelection* selection) override;
    // Applies the shape in use; false when no clips overlap.
    ScriptValue RunFromScript(CSelection* selection, const IScriptArgs& args) override;
    bool Process() override;

    // The fade-out envelope of the points; the fade-in mirrors it.
    void SetPoints(const std::vector<POINT>& points);
    // The nested progress over the clips, then the run; false when it
    // failed or no clips overlapped.
    bool ExecuteWithProgress(CSelection* selection);
    bool HadOverlap() const { return m_overlap; }

private:
    // One pass over the gathered clips: counts the overlaps, or fades them.
    bool pass(bool fade, long* count);

    std::vector<AudFadeParams> m_out;
    std::vector<AudFadeParams> m_in;
    bool m_overlap = false;
};

// Runs the "FadeEnvelope" dialog over points of the kind's shapes; false
// on Cancel.
bool RunFadeDialog(FadeDialogKind kind, std::vector<POINT>* points);
