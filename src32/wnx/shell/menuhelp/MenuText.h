// The frame menu's text of a command, cleaned of its key name, ellipsis and
// mnemonic marks, as undo entries, messages and view captions name it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Cuts text in place at the first "...", else at the first tab, else at the
// first backspace, then removes every '&'. Returns text.
char* StripMenuText(char* text);

// The cleaned text of the frame menu's item with this id, in a static
// buffer of 64 bytes (one for each function). When the menu has no such
// item, the buffer keeps the text it had.
const char* GetCommandMenuText(UINT id);
const char* GetCommandMenuTitle(UINT id);
