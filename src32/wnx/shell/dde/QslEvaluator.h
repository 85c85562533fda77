// The two entry points of the script language that the DDE server needs.
// They are pointers so that the interpreter (or a test) can install its
// own; until the interpreter is part of the program, the stand-ins below
// run nothing.
#pragma once

// Runs text as a script program; its result or error text goes into
// result (resultSize bytes, when result is not null). Returns nonzero on
// success. The last two arguments are 0 and null.
using EvalQslTextFn = int (*)(const char* text, char* result, int resultSize, int reserved, void* context);
// Nonzero while a script program runs.
using IsQslRunningFn = int (*)();

extern EvalQslTextFn EvalQslText;
extern IsQslRunningFn IsQslRunning;

// The stand-ins: the evaluation fails with "not available" in the result,
// and no program ever runs.
int EvalQslTextNotAvailable(const char* text, char* result, int resultSize, int reserved, void* context);
int IsQslRunningNever();
