// NetcastEncoder: one export of a prepared wave file into RealAudio through
// the streaming-export library. Made with the wave file and the output path
// (a file, or a folder when several formats are chosen), its choices edited
// in the "RealAudio Settings" sheet, then encoded under a progress dialog
// whose Cancel stops after the format being encoded.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "src32/wnx/shell/netcast/NetcastLibrary.h"

// The five formats, in the order in which they are encoded.
enum NetcastFormat
{
    NetcastFormat144Mono,   // 14.4 Mono (RA 2.0)
    NetcastFormat288Mono,   // 28.8 Mono (RA 2.0)
    NetcastFormat288,       // 28.8 (RA 3.0), four variants
    NetcastFormatIsdn,      // ISDN (RA 3.0), mono or stereo
    NetcastFormatDualIsdn,  // Dual ISDN (RA 3.0), mono or stereo
    NetcastFormatCount
};

// What the user chooses in the settings sheet.
struct NetcastChoices
{
    std::string title, author, copyright;
    bool perfectPlay = false;
    bool selectiveRecord = false;
    bool formats[NetcastFormatCount] = {false, false, true, false, false};
    // The chosen variant of 28.8, ISDN and Dual ISDN (the index of its radio
    // button, -1 for none): 28.8 starts on Stereo, the others on Mono.
    int variants[3] = {3, 0, 0};
};

class NetcastEncoder
{
public:
    enum EncodeResult
    {
        EncodeDone = 0,
        EncodeCancelled = 1,
        EncodeNotPossible = 2, // no library, or no format chosen
        EncodeFailed = 3       // the encoder wrote no output (it showed why)
    };

    // Loads the library (LibraryName()); IsLoaded tells whether it is there.
    NetcastEncoder(const char* wavePath, const char* outputPath);
    ~NetcastEncoder();
    NetcastEncoder(const NetcastEncoder&) = delete;
    NetcastEncoder& operator=(const NetcastEncoder&) = delete;

    bool IsLoaded() const { return m_library.IsLoaded(); }
    // The settings sheet; the sheet's result, 1 for OK.
    INT_PTR EditSettings();
    EncodeResult Encode();

    NetcastChoices& Choices() { return m_choices; }
    const std::string& OutputPath() const { return m_outputPath; }
    HWND Owner() const { return m_owner; }

    // The format code of a format with its variant, and the file it gets
    // inside the output folder when several formats are encoded.
    static int FormatCode(NetcastFormat format, int variant);
    static const char* FormatFileName(NetcastFormat format, int variant);

    // The library that exports load: "Netcaster.dll" unless another was set
    // (a path or a name); returns the previous one. Null restores the default.
    static const char* UseLibrary(const char* name);
    static const char* LibraryName();

    // The Cancel of the progress dialog: no further format is encoded and
    // the one running ends early.
    void CancelFromProgress();

private:
    // False when the encoder failed: it answered so, or left no output file.
    bool encodeOne(HWND progress, NetcastSettings* block, const std::string& output, int code);

    std::string m_wavePath, m_outputPath;
    NetcastChoices m_choices;
    NetcastLibrary m_library;
    bool m_cancelled = false;
    HWND m_owner = nullptr;
};
