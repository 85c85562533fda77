/*
 * Holds one process-wide handler and passes message ids to it. The handler receives only the id,
 * so it has to get the wording itself, for which ValueMessageText offers an English lookup that
 * needs no handler.
 */
#include "src32/wnx/shell/values/ValueMessages.h"

namespace {
ValueMessageHandler messageHandler = nullptr;
} // namespace

// Returning the previous handler lets a caller install its own for a while and then put the old
// one back.
ValueMessageHandler SetValueMessageHandler(ValueMessageHandler handler)
{
    ValueMessageHandler previous = messageHandler;
    messageHandler = handler;
    return previous;
}

void ShowValueMessage(int stringId)
{
    if (messageHandler)
        messageHandler(stringId);
}

const char* ValueMessageText(int stringId)
{
    switch (stringId)
    {
    case MsgSysxNotHex: return "You must type a hexadecimal number or letter ('A' through 'F')";
    case MsgSysxDataAbove7F:
        return "System Exclusive messages cannot contain data bytes that are greater than 127 (7Fh)";
    case MsgSysxNoStart: return "System Exclusive messages must start with an F0";
    case MsgSysxNoEnd: return "System Exclusive messages must end with an F7";
    case MsgSysxOneMessage:
        return "Each SysxData event can contain only one System Exclusive message (F0 <data bytes> F7)";
    default: return nullptr;
    }
}
