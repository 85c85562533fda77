#include "src32/wnx/views/track/TrackParamsDialog.h"

int DoTrackParamsDialog(HWND, int, TrackParamsField) { return IDCANCEL; }
