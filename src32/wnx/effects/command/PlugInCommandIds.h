// Strings of the offline plug-in command.
#pragma once

#define IDS_PLUGIN_TRACKS_DO_NOT_FIT 2073
