// Resource ids of the Edit menu's selection commands.
#pragma once

// By Filter left nothing selected.
#define IDS_NONE_MET_THE_FILTER 1658
