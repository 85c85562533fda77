// Ids of the "PatchChange" dialog (Insert > Bank/Patch Change and the
// event list's patch events) and its strings.
#pragma once

#define IDC_PATCHCHANGE_PORT 4116
#define IDC_PATCHCHANGE_CHANNEL 4117
#define IDC_PATCHCHANGE_METHOD 154
#define IDC_PATCHCHANGE_BANK 106
#define IDC_PATCHCHANGE_PATCH 703
#define IDC_PATCHCHANGE_INSTRUMENTS 711

#define IDS_PATCHCHANGE_NO_BANK 1332
#define IDS_PATCHCHANGE_UNDO 1527

// The dialog's help context.
#define HELP_PATCHCHANGE 1012
