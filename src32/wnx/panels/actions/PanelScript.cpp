/*
 * Gives the script entry a callable default, so callers need no null check before one is
 * installed.
 */
#include "src32/wnx/panels/actions/PanelScript.h"

#include <cstdio>

PanelScriptFn PanelEvalScript = PanelScriptNotAvailable;

int PanelScriptNotAvailable(const char*, char* result, int resultSize, const char*, int*)
{
    if (result && resultSize > 0)
        std::snprintf(result, static_cast<size_t>(resultSize), "%s", "not available");
    return 0;
}
