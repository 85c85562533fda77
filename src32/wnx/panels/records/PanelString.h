// The length-prefixed strings of panel records, and the reversible
// per-byte substitution their bytes pass through in current records.
#pragma once

#include <cstdint>
#include <string>

class CFile;
class PanelInput;

uint8_t ScramblePanelByte(uint8_t byte);
uint8_t UnscramblePanelByte(uint8_t byte);

// Writes the length and the scrambled bytes; 1 when all was written.
int WritePanelString(CFile& file, const char* text);

// The result of reading one panel string.
enum PanelStringRead
{
    PanelStringText,   // a text was read
    PanelStringNone,   // no text (a length of 0 or less)
    PanelStringFailed  // a short read, or a length beyond the record's bytes
};
PanelStringRead ReadPanelString(PanelInput& in, bool unscramble, std::string* text);
