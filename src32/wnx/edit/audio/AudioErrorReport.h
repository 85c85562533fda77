// The report of the audio engine's last error to the user, after a failed
// audio effect or edit.
#pragma once

// Shows the engine's last error, if any, and clears it; an abort by the
// user shows nothing. Always 0, so that a command can return it as its own
// failure result.
int AudioErrorReport();
