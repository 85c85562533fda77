/*
 * Connects the script names to the functions that carry them out: one table for the built-ins
 * listed here, two further installers, and the runner for a body.
 */
#include "src32/wnx/qsl/program/QslProgramBuiltins.h"

#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/program/QslCommandBuiltins.h"
#include "src32/wnx/qsl/program/QslEditBuiltins.h"
#include "src32/wnx/qsl/program/QslExternal.h"
#include "src32/wnx/qsl/program/QslForEachEvent.h"
#include "src32/wnx/qsl/program/QslSongBuiltins.h"

using namespace qslprogram;

void InstallQslProgramBuiltins()
{
    // Static, so the table outlives this call. "meas", "beat" and "tick" share a handler, which
    // leaves the name they are called by to tell them apart.
    static const qsl::QslHandlerEntry kEntries[] = {
        {"pause", QslPause},
        {"getInt", QslGetInt},
        {"getWord", QslGetWord},
        {"getTime", QslGetTime},
        {"meas", QslMeasBeatTick},
        {"beat", QslMeasBeatTick},
        {"tick", QslMeasBeatTick},
        {"makeTime", QslMakeTime},
        {"SetCurrentTrack", QslSetCurrentTrack},
        {"GetCurrentTrack", QslGetCurrentTrack},
        {"TrackArmAudio", QslTrackArmAudio},
        {"TrackSolo", QslTrackSolo},
        {"forEachEvent", QslForEachEvent},
        {"index", QslIndex},
        {"delete", QslDelete},
        {"insert", QslInsert},
        {"sendMIDI", QslSendMidi},
        {"DLL", QslDll},
    };
    qsl::SetQslBuiltinHandlers(kEntries);
    InstallQslEditBuiltins();
    InstallQslCommandBuiltins();
    // The same function serves the "forEachEvent" built-in, so both ways in share its undo step
    // and its refusal to nest.
    qsl::SetQslBodyRunner(RunQslForEachEventCommand);
}
