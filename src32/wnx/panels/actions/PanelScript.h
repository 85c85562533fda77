// The panels' way into the script language: runs a script text, with a
// named integer the script may read and change. Until the script language
// is part of the program, the stand-in runs nothing and answers "not
// available".
#pragma once

using PanelScriptFn = int (*)(const char* text, char* result, int resultSize, const char* variable, int* value);

extern PanelScriptFn PanelEvalScript;

int PanelScriptNotAvailable(const char* text, char* result, int resultSize, const char* variable, int* value);
