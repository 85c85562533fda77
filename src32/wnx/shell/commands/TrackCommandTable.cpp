// Track menu: each works on the selected or current track through a
// command object or the track view, so none runs before those exist.
#include "src32/wnx/edit/tracks/CloneTrack.h"
#include "src32/wnx/edit/tracks/SortTracks.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"

namespace {

const CommandEntry kRows[] = {
    {371, 371, "Name", nullptr, NotAvailableYet},
    {372, 372, "Status", nullptr, NotAvailableYet},
    {373, 373, "Archive", nullptr, NotAvailableYet},
    {375, 375, "Time+", nullptr, NotAvailableYet},
    {376, 376, "Key+", nullptr, NotAvailableYet},
    {377, 377, "Vel+", nullptr, NotAvailableYet},
    {379, 379, "Port", nullptr, NotAvailableYet},
    {380, 380, "Channel", nullptr, NotAvailableYet},
    {381, 381, "Bank", nullptr, NotAvailableYet},
    {382, 382, "Patch", nullptr, NotAvailableYet},
    {383, 383, "Volume", nullptr, NotAvailableYet},
    {384, 384, "Pan", nullptr, NotAvailableYet},
    {385, 385, "Clone", RunTrackCloneCommand, TrackCloneEnabled},
    {386, 386, "Kill", nullptr, NotAvailableYet},
    {387, 387, "Wipe", nullptr, NotAvailableYet},
    {388, 388, "Sort", RunTrackSortCommand, EnabledWhenStopped},
    {389, 389, "Solo", nullptr, NotAvailableYet},
    {390, 390, "Un-Solo", nullptr, NotAvailableYet},
};

} // namespace

COMMAND_GROUP(TrackCommandGroup, kRows);
