// The audio view's volume line as an undoable command: a gain ramp over the
// selection's sample range, run once across every selected clip of the
// track (not once per clip), named "Draw Audio Volume" in the undo menu and
// never recorded into scripts.
#pragma once

#include "src32/wnx/edit/audio/CmdAudLevel.h"

class CCmdAudDrawVolume : public CCmdAudVolume
{
public:
    // The segments are copied; the ramp spans the whole range.
    explicit CCmdAudDrawVolume(const AudFadeParams* segments) : CCmdAudVolume(segments) { m_mode = 0; }

    const char* GetName() override;
    const char* GetScriptName() override { return ""; }
    UINT GetCommandId() override { return static_cast<UINT>(-1); }
};
