// The port sections of the engine options file ("VLWSEQ.INI" beside the
// engine), which every test program of the build shares: a test whose
// program writes a port configuration (the first run's set-up) holds the
// file's lock and removes the sections before and after.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/tests/OptionsFileLock.h"

class PortSectionsKept
{
public:
    PortSectionsKept() { Clear(); }
    ~PortSectionsKept() { Clear(); }
    PortSectionsKept(const PortSectionsKept&) = delete;
    PortSectionsKept& operator=(const PortSectionsKept&) = delete;

    static void Clear()
    {
        ::WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, SeqGetOptionsPath());
        ::WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, SeqGetOptionsPath());
    }

private:
    OptionsFileLock m_lock;
};
