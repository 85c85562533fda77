// The question which work-file format a song read from the older format is
// saved in.
#pragma once

// -1 when cancelled, 0 for the new format, 1 for the older one. The dialog
// starts on the last answer of the run (the new format at first).
int AskSaveFormat();
