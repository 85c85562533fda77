/*
 * Shows the library's message boxes: each call loads the caption and one text from the module's
 * string table into stack buffers, and one message also has a number formatted into it.
 */
#include "netcaster/NetcastMessages.h"
#include "netcaster/NetcastState.h"
#include <cstdio>

namespace netcast {

namespace {

void LoadText(UINT id, char* out, int size)
{
    // LoadStringA returns 0 when the string can't be found, so the box then shows empty text
    // instead of uninitialised bytes.
    if (::LoadStringA(State().module, id, out, size) <= 0)
        out[0] = '\0';
}

} // namespace

void ShowMessage(MessageId id, int code)
{
    char caption[128];
    char text[512];
    LoadText(kMsgCaption, caption, sizeof(caption));
    LoadText(id, text, sizeof(text));
    if (id == kMsgEncoderInitFailed) {
        char formatted[sizeof(text) + 16];
        std::snprintf(formatted, sizeof(formatted), text, code);
        ::MessageBoxA(State().owner, formatted, caption, MB_OK);
        return;
    }
    ::MessageBoxA(State().owner, text, caption, MB_OK);
}

} // namespace netcast
