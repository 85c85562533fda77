// The library's own message boxes: owner window of DoInit, OK button,
// caption and texts from the library's string table.
#pragma once
#include <windows.h>

namespace netcast {

enum MessageId : UINT
{
    kMsgCaption = 1000,
    kMsgBadFlavor = 1001,
    kMsgChooseMono = 1002,
    kMsgEncoderInitFailed = 1003,   // "%d" takes the encoder's code
    kMsgCannotOpenOutput = 1004,
    kMsgCannotOpenInput = 1005,
    kMsgBadWaveHeader = 1006,
};

void ShowMessage(MessageId id, int code = 0);

} // namespace netcast
