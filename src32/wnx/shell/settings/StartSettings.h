// The settings the start-up reads once and the program consults later.
#pragma once

#include <string>

struct StartSettings
{
    // Registry, user's product key.
    unsigned long splashDelay = 1000;
    int winAutoActivate = 0;
    int winEat1stClick = 1;
    int dosViewKeys = 0;
    int toolTips = 1;
    // "NORVZL.INI", section "DerIdod".
    int baseOctave = 0;
    int rpnMsbLsb = 0;
    int rewindAtEnd = 1;
    int askSysxAutoSend = 0;
    int postRedraws = 1;
    int soundOnSound = 1;
    int cachePatches = 1;
    std::string workFileDir, layoutFileDir, panorixFileDir, qslFileDir, waveFileDir;
    std::string helpFile;
};

extern StartSettings Settings;

void ReadRegistryStartSettings(StartSettings* settings);
void ReadIniStartSettings(StartSettings* settings);
