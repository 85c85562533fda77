// The record options the control bar's record mode button shows: replace
// (overwrite) mode and auto punch. The record mode dialog sets them.
#pragma once

extern int g_bReplaceMode;
extern int g_bAutoPunch;
