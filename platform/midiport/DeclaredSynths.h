// The synthesizer ports the calling process declared for itself in the
// registry (MidiPortProtocol.h), read once per process.
#pragma once

#include <string>
#include <vector>

namespace vlwmidi {

struct DeclaredSynth {
    std::string name;
    int voices = 0;
    bool busy = false;  // opening it fails with "allocated"
};

// Parses "NAME=VOICES[,busy];..."; entries without a name or a positive
// voice count are left out, and at most kMaxDeclaredSynths are kept.
std::vector<DeclaredSynth> ParseDeclaredSynths(const std::string& text);

// This process's declaration, read at the first call.
const std::vector<DeclaredSynth>& DeclaredSynths();

} // namespace vlwmidi
