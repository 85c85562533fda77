// The engine's port configuration for tests that play through the test
// prefix's capture ports. The configuration names "VLW Capture 1", a device
// that does not exist and "VLW Capture 2"; the missing one is left out, so
// port 0 is "VLW Capture 1" and port 1 "VLW Capture 2". Input port 0 is
// "VLW Test In 1".
#pragma once

#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/tests/OptionsFileLock.h"

// The port configuration and options of one test, removed again at its end
// (under the lock of the shared settings file).
class PortConfig
{
public:
    PortConfig()
    {
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "2", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "1", "No Such Device", ini);
        WritePrivateProfileStringA("MIDI Output Devices", "2", "VLW Capture 2", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "0", ini);
        WritePrivateProfileStringA("MIDI Input Devices", "0", "VLW Test In 1", ini);
        WriteSeqOption("SendLocalOn", 1);
    }
    ~PortConfig()
    {
        const char* ini = SeqGetOptionsPath();
        WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, ini);
        WritePrivateProfileStringA("Options", "SendLocalOn", nullptr, ini);
    }

private:
    OptionsFileLock lock_;
};

