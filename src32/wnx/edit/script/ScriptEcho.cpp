/*
 * Both hooks discard their arguments; the only thing kept is the echo state, which starts at 0.
 */
#include "src32/wnx/edit/script/ScriptEcho.h"

void RecordQslText(const char*, ...) {}

void RecordQslCommand(const DialogField*, int, const char*) {}

namespace {
int g_echoState = 0;
}

int SetQslEchoState(int state)
{
    const int previous = g_echoState;
    g_echoState = state;
    return previous;
}
