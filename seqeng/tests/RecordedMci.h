// While a test holds a RecordedMci, the MCI commands that song events would
// run are recorded instead of going to the system's MCI interface.
#pragma once

#include "seqeng/realtime/send/MciCommands.h"

#include <string>
#include <vector>

class RecordedMci
{
public:
    RecordedMci()
    {
        Sent().clear();
        MciCommands::SetSender(&Record);
    }
    ~RecordedMci() { MciCommands::SetSender(nullptr); }
    RecordedMci(const RecordedMci&) = delete;
    RecordedMci& operator=(const RecordedMci&) = delete;

    static std::vector<std::string>& Sent()
    {
        static std::vector<std::string> sent;
        return sent;
    }

private:
    static DWORD Record(const char* command)
    {
        Sent().push_back(command);
        return 0;
    }
};
