// Cutting one audio event of a clip in two at a sample position, as Cut,
// Delete, the paste's wipe and slide, and the clip and audio commands do.
#pragma once

class CAudEvent;
class CSelection;
class CStream;

enum AudioSplitResult
{
    AudioSplitNone = 0,    // no audio event, or the position is not strictly inside it
    AudioSplitDone = 1,    // the first part stays at the index, the second is the clip's last event
    AudioSplitRefused = 2  // the audio engine refused: the clip is unchanged
};

// Splits the audio event at index of clip at sample (song position). The
// clip is left unsorted: callers sort it.
int SplitAudioEventAt(CStream* clip, int index, long sample);

// The clip edit the split uses (CAudEvent::Delete); tests put in one that
// refuses, and null puts the engine's back.
typedef int (*AudioClipDelete)(CAudEvent* clip, long from, long to);
void SetAudioClipDeleteForSplit(AudioClipDelete remove);
// Removes the samples from..to (relative to the clip's start) through that
// edit; 0 when the audio engine refused and the clip is unchanged.
int DeleteAudioClipRange(CAudEvent* clip, long from, long to);

// Some selected event is an audio event.
bool SelectionHasAudioEvents(CSelection* selection);
