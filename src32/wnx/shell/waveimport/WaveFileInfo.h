// What the wave import's file dialog shows of the selected file: its
// format tag, its attributes and its length, read with the multimedia file
// functions and named by the Audio Compression Manager.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <string>
#include <vector>

struct WaveFileFacts
{
    // The "fmt " chunk's first bytes (at most 18) over a zeroed format.
    WAVEFORMATEX format{};
    // The size of the "data" chunk in bytes.
    DWORD dataBytes = 0;
};

// Reads the RIFF "WAVE" form of path: false when it is no wave file (no
// form, no "fmt " or no "data" chunk, or it cannot be opened).
bool ReadWaveFileFacts(const char* path, WaveFileFacts* facts);

// The name the ACM gives the format tag, "" when it knows none.
std::string WaveFormatTagName(WORD tag);

// The length of a wave file: its sample frames, whole seconds and
// hundredths, in 64 bits (frames x 100 outgrows 32 bits past about eight
// minutes at 44.1 kHz).
struct WaveLength
{
    int64_t samples = 0;
    int64_t seconds = 0;
    int hundredths = 0;
};
WaveLength ComputeWaveLength(const WaveFileFacts& facts);

// tmpl with each printf conversion (%ld, %d, %s, ...) replaced in order by
// the next of values; "%%" stands for one percent sign. The template comes
// from the panel's resource, so it is never handed to printf.
std::string FillTemplate(const std::string& tmpl, const std::vector<std::string>& values);

// The three texts of the panel, kept from the panel itself when it opens.
struct WaveInfoTemplates
{
    std::string unknown = "Unknown";
    std::string attributes = "%ld Hz, %d Bits, %s";
    std::string length = "%ld Samples (%ld.%d Seconds)";
};

// The texts of the panel's three fields for path: format tag, attributes,
// length (the hundredths always in two digits). A file that is no wave file
// gives "Unknown" and two empty texts.
struct WaveInfoTexts
{
    std::string tag, attributes, length;
};
WaveInfoTexts DescribeWaveFile(const char* path, const WaveInfoTemplates& templates);

// Puts DescribeWaveFile's texts into the panel's fields 163, 164 and 165.
void ShowWaveFileInfo(HWND panel, const char* path, const WaveInfoTemplates& templates);
