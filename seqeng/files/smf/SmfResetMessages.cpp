// The four reset messages that name a system-exclusive bank: a bank that
// holds exactly one of them is a device reset, which the reader sends
// automatically and the writer gives a set-up measure.
#include "seqeng/files/smf/SmfReader.h"

#include <cstring>

#include "seqeng/model/sysx/SysxBank.h"

namespace
{
struct ResetMessage
{
    const char* name;
    unsigned char bytes[11];
    unsigned long length;
};

const ResetMessage ResetMessages[] = {
    {"Turn General MIDI System On", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 6},
    {"GS Reset", {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 11},
    {"XG Reset", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 9},
    {"System Mode Set", {0xF0, 0x41, 0x10, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, 11},
};
}

int IdentifyResetMessage(CSysxBank* bank, int rename)
{
    if (!bank || !bank->GetData())
        return 0;
    for (const ResetMessage& reset : ResetMessages)
    {
        if (bank->GetLength() != reset.length || std::memcmp(bank->GetData(), reset.bytes, reset.length) != 0)
            continue;
        if (rename)
            bank->SetName(reset.name);
        return 1;
    }
    return 0;
}
