// The steps of an effect run below CAudFx: a track's clips, a clip's
// regions and one region's audio. Each returns 1, or 0 on failure.
#pragma once

class CAudEvent;
class CAudFxImp;
class CAudTrack;
class CRegion;
struct CFxCtx;

// The clips of track inside the context's range.
int FxApplyTrack(CAudTrack* track, CAudFxImp* imp, CFxCtx* ctx);
// One clip whose audio starts at clipStart, from the context's position to
// its end.
int FxApplyClip(long clipStart, CAudEvent* clip, CAudFxImp* imp, CFxCtx* ctx);
// The audio of region from *offset on (or up to a memo's start); advances
// *offset. target (none for the counting pass and analysis) becomes the
// region of the result.
int FxApplyRegion(const CRegion& region, CAudFxImp* imp, CFxCtx* ctx, long* offset, CRegion* target);
