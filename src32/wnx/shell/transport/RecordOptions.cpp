/*
 * Holds the record options as plain shared variables; setting them here does not inform a
 * recording that is already running.
 */
#include "src32/wnx/shell/transport/RecordOptions.h"

#include "src32/wnx/shell/settings/StartSettings.h"

int g_bReplaceMode = 0;
int g_bAutoPunch = 0;
long g_tPunchFrom = 0;
long g_tPunchThru = 0;

void LoadRecordOptions()
{
    g_bReplaceMode = Settings.soundOnSound == 0;
}

void ResetAutoPunch()
{
    g_bAutoPunch = 0;
    g_tPunchFrom = 0;
    g_tPunchThru = 0;
}
