// Insert menu.
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/effects/patch/PatchChangeDialog.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/waveimport/InsertWaveFile.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "src32/wnx/views/track/meterkey/MeterChangeDialog.h"
#include "src32/wnx/views/track/tempo/TempoDialogs.h"

namespace {

// These wrappers only fit commands without arguments to the (HWND, UINT) call that OnFrameCommand
// makes through CommandEntry::run.
void insertBankPatch(HWND, UINT) { InsertBankPatchChange(); }
void insertMarker(HWND, UINT) { InsertMarkerAtNow(); }
void insertTempo(HWND, UINT) { InsertTempoChange(); }
void insertMeterKey(HWND, UINT) { InsertMeterKeyChange(); }
void insertTempoSeries(HWND, UINT) { FillTempoRamp(); }

void insertWaveFile(HWND, UINT)
{
    // The file goes to the current track at Now, so both are read at the moment of the call.
    // Without a song there is no Now to read, and the command does nothing.
    if (CurrentSeq)
        InsertWaveFile(nullptr, CurrentTrackNumber(), CurrentSeq->GetNow());
}

// Series of Controllers is the one row whose handler needs the id, as RunCatalogueCommand is
// called directly and gets the number 355. That row and Marker stay enabled during playback, while
// the others wait for the song to stop.
const CommandEntry kInsertCommandTableRows[] = {
    {351, 351, "Bank/Patch Change", insertBankPatch, EnabledWhenStopped},
    {352, 352, "Wave File", insertWaveFile, EnabledWhenStopped},
    {353, 353, "Tempo Change", insertTempo, EnabledWhenStopped},
    {354, 354, "Meter/Key Change", insertMeterKey, EnabledWhenStopped},
    {355, 355, "Series of Controllers", RunCatalogueCommand, EnabledAlways},
    {356, 356, "Series of Tempos", insertTempoSeries, EnabledWhenStopped},
    {357, 357, "Marker", insertMarker, EnabledAlways},
};

} // namespace

COMMAND_GROUP(InsertCommandGroup, kInsertCommandTableRows);
