// Track menu: each works on the selected or current track through a
// command object, or on all tracks (Sort, Solo).
#include "src32/wnx/edit/tracks/CloneTrack.h"
#include "src32/wnx/edit/tracks/SortTracks.h"
#include "src32/wnx/edit/tracks/TrackKillWipeMenu.h"
#include "src32/wnx/edit/tracks/TrackPropertyCommands.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

// The handlers are entered directly, without wrappers, as they already take the frame and the id.
// The twelve property rows from Name to Pan share RunTrackPropertyCommand, so the id is what tells
// it which property is meant, and a changed number here must be changed there too. Archive, Kill
// and Wipe use the stricter rule that also needs a stopped song, and Sort needs only the stopped
// song. Solo is always enabled, whereas Un-Solo and Clone have rules of their own. The numbers 374
// and 378 have no row.
const CommandEntry kTrackCommandTableRows[] = {
    {371, 371, "Name", RunTrackPropertyCommand, TrackCommandEnabled},
    {372, 372, "Status", RunTrackPropertyCommand, TrackCommandEnabled},
    {373, 373, "Archive", RunTrackPropertyCommand, TrackCommandEnabledWhenStopped},
    {375, 375, "Time+", RunTrackPropertyCommand, TrackCommandEnabled},
    {376, 376, "Key+", RunTrackPropertyCommand, TrackCommandEnabled},
    {377, 377, "Vel+", RunTrackPropertyCommand, TrackCommandEnabled},
    {379, 379, "Port", RunTrackPropertyCommand, TrackCommandEnabled},
    {380, 380, "Channel", RunTrackPropertyCommand, TrackCommandEnabled},
    {381, 381, "Bank", RunTrackPropertyCommand, TrackCommandEnabled},
    {382, 382, "Patch", RunTrackPropertyCommand, TrackCommandEnabled},
    {383, 383, "Volume", RunTrackPropertyCommand, TrackCommandEnabled},
    {384, 384, "Pan", RunTrackPropertyCommand, TrackCommandEnabled},
    {385, 385, "Clone", RunTrackCloneCommand, TrackCloneEnabled},
    {386, 386, "Kill", RunTrackKillCommand, TrackCommandEnabledWhenStopped},
    {387, 387, "Wipe", RunTrackWipeCommand, TrackCommandEnabledWhenStopped},
    {388, 388, "Sort", RunTrackSortCommand, EnabledWhenStopped},
    {389, 389, "Solo", RunSoloCommand, EnabledAlways},
    {390, 390, "Un-Solo", RunUnsoloCommand, UnsoloEnabled},
};

} // namespace

COMMAND_GROUP(TrackCommandGroup, kTrackCommandTableRows);
