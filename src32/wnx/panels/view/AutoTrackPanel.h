// A new panel's widgets: one column per collected track, in ascending
// track order, with Mute, Chorus (or Arm for an audio track), Reverb (MIDI
// only), Pan and Volume bound to aliases named after the track.
#pragma once

#include "util/containers/TypedSet.h"

class CPanelView;
class CTrack;

// 1 on success; 0 when a widget could not be made.
int AutoTrackPanel(CPanelView& view, CSet<CTrack*>& tracks);
// The fader's height for a screen height (a unit is a knob's height).
int AutoPanelFaderHeight(int unit, int screenHeight);
// The fader height on this machine's screen.
int AutoPanelFaderHeightForTest(int unit);
