// The reverb's eight built-in rooms.
#pragma once

struct CReverbPreset
{
    int nameId;            // the module's string of the room's name
    double earlyType;      // 0 none, 1 six taps, else eighteen taps
    double decay;          // seconds
    double unread;         // kept by the engine, never read
    double wetGain;
    double dryGain;
    double highPass;       // Hz; -1 none
    double lowPass;        // Hz
};

extern const CReverbPreset theReverbPresets[8];
