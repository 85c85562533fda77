// The program's shared state: its settings file and platform.
#pragma once

#include "src32/kscape/logic/Settings.h"

const kscape::Settings& ProgramSettings();
bool ProgramOnWindowsNT();

// The monophonic speaker monitor: plays a note (-1 silences) for a
// duration in ms (0 until the next call).
bool SpeakerPlayNote(int note, int durationMs);
