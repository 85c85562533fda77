// What one script run shares process-wide: whether a run is active and
// evaluating, whether a forEachEvent body runs and on which track, and the
// language settings read at start-up.
#pragma once

namespace qsl {

struct QslSettings
{
    int maxEvalStack = 32;
    int tabSize = 2;
    int heapInitSize = 4096;
    int kissTime = 350;
    int sendMidiRaw = 0;
};

QslSettings& QslLanguageSettings();

struct QslRunState
{
    bool running = false;
    bool evaluating = false;
    bool inBody = false;
    int bodyTrack = 256;  // the track a body works on; 256 and above: none
    // When the Escape key was last asked for (PollQslEscape); clear at the
    // start of a run, so that its first evaluation asks.
    bool escapePolled = false;
    unsigned long lastEscapePoll = 0;
    int callsBeforeClock = 0;  // calls until the clock is read again
};

// Read at every call a script evaluates, so inline.
extern QslRunState g_qslRun;
inline QslRunState& QslRun() { return g_qslRun; }

} // namespace qsl
