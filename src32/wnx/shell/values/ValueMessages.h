// Messages that value parsing shows itself (only system-exclusive byte text
// does). The program routes them to its error box by string id; without a
// handler they are dropped.
#pragma once

enum ValueMessageId
{
    MsgSysxNotHex = 1786,
    MsgSysxDataAbove7F = 1787,
    MsgSysxNoStart = 1788,
    MsgSysxNoEnd = 1789,
    MsgSysxOneMessage = 1790
};

typedef void (*ValueMessageHandler)(int stringId);

// Returns the previous handler.
ValueMessageHandler SetValueMessageHandler(ValueMessageHandler handler);
void ShowValueMessage(int stringId);

// The English texts of the message ids above (null for other ids).
const char* ValueMessageText(int stringId);
