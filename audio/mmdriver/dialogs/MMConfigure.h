// The driver's Configure: the settings dialog with everything it leads to,
// refused while the transport plays, and undone as a whole on Cancel.
#pragma once

#include "audio/mmdriver/MMDrvApi.h"
#include "audio/mmdriver/dialogs/MMDialogContext.h"

// E_FAIL while playing (nothing shown); 1 when the user cancelled (both
// settings files are stored as they were before); after OK, the result of
// re-applying the settings to the wave device (0 without a device).
VLWAUDMM_API int MMConfigure(const MMDialogContext& context, HWND parent);
