// The built-ins that talk with the user through boxes and reach the song:
// "pause", the prompts, the measure:beat:tick conversions, the current
// track, a track's audio input and the solo.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {
struct QslScope;
}

namespace qslprogram {

using qsl::QslScope;
using qsl::QslValue;

QslValue QslPause(int n, char** args, QslScope* scope);
QslValue QslGetInt(int n, char** args, QslScope* scope);
QslValue QslGetWord(int n, char** args, QslScope* scope);
QslValue QslGetTime(int n, char** args, QslScope* scope);
QslValue QslMeasBeatTick(int n, char** args, QslScope* scope);
QslValue QslMakeTime(int n, char** args, QslScope* scope);
QslValue QslSetCurrentTrack(int n, char** args, QslScope* scope);
QslValue QslGetCurrentTrack(int n, char** args, QslScope* scope);
QslValue QslTrackArmAudio(int n, char** args, QslScope* scope);
QslValue QslTrackSolo(int n, char** args, QslScope* scope);

// The help context of the prompts.
const int kQslPromptHelp = 312;

} // namespace qslprogram
