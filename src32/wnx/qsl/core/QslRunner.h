// Running programs: the run entry that sets up and tears down a run,
// evaluates the prologue, body and epilogue, writes the result text and
// reports errors; running script files.
#pragma once

#include <string>

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

struct QslScope;

// Runs a program with the hourglass shown; buffer (size bytes, at least 8
// when given) receives the result text. name and value together: the
// caller's variable. 1 when the program ran (also when it ended with an
// error), 0 when another run was active.
int EvalQslText(const char* program, char* buffer, int size, const char* name, long* value);
// The run itself; limit is the buffer's size less one.
int RunQslProgram(const char* program, char* buffer, int limit, const char* name, long* value);
bool IsQslRunning();

// Runs a script file ("." or a name starting with it: AUTOEXEC.QSL, quiet
// when missing; null: the open dialog). EvalQslText's result, or 0 when no
// program ran.
int RunQslFile(const char* name);
// The folder of the last script file chosen in the open dialog.
std::string& LastQslFolder();

// Appends a value as text; 1 appended, 0 no room.
int AppendQslValue(char* text, int limit, QslValue value);
void EmitQslResult(QslValue value, char* buffer, int limit, QslScope* scope, const char* name, long* valuePointer);

// The body of a program, once for every selected event. The program puts
// its event command's runner in place at start-up
// (InstallQslProgramBuiltins); the script core's own runner, which null
// puts back, evaluates the body once per selected event with nothing loaded
// from or stored into the events.
using QslBodyRunner = void (*)(const char* body, QslScope* scope);
QslBodyRunner SetQslBodyRunner(QslBodyRunner runner);
void RunQslForEachEvent(const char* body, QslScope* scope);

// The message shown for an error code and detail (at most 127 characters).
std::string FormatQslErrorMessage(int code, const char* detail);

} // namespace qsl
