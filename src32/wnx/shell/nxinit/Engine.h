// Opening and closing the sequencing engine (with the audio engine behind
// it) and the one current song.
#pragma once

#include <string>

#include "seqeng/realtime/entry/SeqEngine.h"

// The engine's entry points; tests hand in their own.
struct EngineEntry
{
    SeqOpenResult (*open)(const char* driverPath, int maxAudioTracks);
    void (*close)();
};
// Returns the previous entry; null restores SeqOpen and SeqClose.
const EngineEntry* SetEngineEntry(const EngineEntry* entry);

// Upgrades the registry once, runs the first-run migration, fixes
// "AudExtDLL", opens the engine and creates the current song. Failures
// show their message; the result is 1 to go on, 0 to end the program.
int OpenEngine();
// The first run's migration that OpenEngine offers (RunMigrationWizard).
// Tests outside the migration's own prefix put null in its place: the
// wizard would wait for an answer and search every drive.
extern void (*MigrationWizardStep)();
// Undoes OpenEngine; runs once per program run (later calls do nothing).
void CloseEngine();

// The audio driver path: "AudExtDLL", replaced and written back by the
// path of "VLWAUDMM.DLL" beside the program when empty or naming another
// library.
std::string AudioDriverPath();
