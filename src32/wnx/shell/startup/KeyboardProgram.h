// The on-screen keyboard program: brought forward when it runs, started
// from the program's folder otherwise.
#pragma once

extern const char kKeyboardClass[]; // "VelmoraWorksKeyboard"

// 1 when the program was brought forward or started; 0 after the message
// that it could not be started.
int StartKeyboardProgram();
