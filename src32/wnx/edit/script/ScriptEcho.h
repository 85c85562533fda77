// The command echo: commands and dialogs hand it the script text of what
// they did, so that a recorder could write them as a script. Nothing
// records yet: both hooks ignore what they are given.
#pragma once

struct DialogField;

// printf-style script text, e.g. "(ResetFilter %d %d)".
void RecordQslText(const char* format, ...);
// A command's confirmed dialog values under its script name.
void RecordQslCommand(const DialogField* fields, int count, const char* scriptName);
// The echo state: the track view's in-place editor sets it around an edit
// and puts the previous one back. Answers the state it replaces.
int SetQslEchoState(int state);
