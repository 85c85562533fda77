// What the rest of the program calls in the audio views.
//
// The timing extraction's pulses ({sample, level}) as marks over the active
// audio view's wave pane; a repaint removes them. Nothing happens without
// an active audio view.
#pragma once

#include <utility>
#include <vector>

void ShowPulseMarks(const std::vector<std::pair<long, long>>& pulses);
void HidePulseMarks();
bool HasActiveAudioView();

// After the song's audio data were compacted: every open audio view forgets
// its cached pictures, which show the old audio.
void ClearAudioViewPictureCaches();
