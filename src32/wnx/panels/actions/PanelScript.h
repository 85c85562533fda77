// The panels' way into the script language: runs a script text, with a
// named integer the script may read and change. The program installs the
// language's run entry with its panel host; until then (a panel model on
// its own) the stand-in runs nothing and answers "not available".
#pragma once

using PanelScriptFn = int (*)(const char* text, char* result, int resultSize, const char* variable, int* value);

extern PanelScriptFn PanelEvalScript;

int PanelScriptNotAvailable(const char* text, char* result, int resultSize, const char* variable, int* value);
