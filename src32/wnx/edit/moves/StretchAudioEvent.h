// The step through which Transpose, Length, quantize and fit to time would
// change the length or pitch of an audio event. It changes nothing and
// answers 1 (0 would stop the command's walk).
#pragma once

class CSelection;
class CStream;

int StretchAudioEvent(CStream* clip, int index, CSelection* selection, double timeFactor, int semitones);
