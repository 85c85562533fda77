#include "src32/kscape/logic/NoteNames.h"

#include <cstdio>

namespace kscape {

namespace {

const char* const kPitchNames[12] = {"C", "C#", "D", "D#", "E", "F",
                                     "F#", "G", "G#", "A", "A#", "B"};

// Octave 4 of the keyboard's numbering (notes 48 to 59).
const unsigned kOctave4Hz[12] = {523, 554, 587, 622, 659, 698, 740, 784, 831, 880, 932, 988};

} // namespace

bool FormatNoteName(int note, char* buffer)
{
    if (note < 0 || note > 127)
        return false;
    std::snprintf(buffer, 16, "%s%d (%d)", kPitchNames[note % 12], note / 12, note);
    return true;
}

unsigned short NoteToSpeakerHz(int note)
{
    if (note < 0)
        note = 0;
    unsigned hz = kOctave4Hz[note % 12];
    const int octave = note / 12;
    if (octave < 4)
        hz >>= (4 - octave);
    else
        hz <<= (octave - 4);
    return static_cast<unsigned short>(hz);
}

} // namespace kscape
