// GetWaveInfo: a wave file's format and whole size, read by the library's
// own header reader.
#include "netcaster/Netcaster.h"
#include "netcaster/NetcastMessages.h"
#include "netcaster/WaveHeaderReader.h"

extern "C" BOOL NETCASTER_CALL GetWaveInfo(const char* path, int* rate, int* bits,
                                           int* channels, int* size)
{
    try {
        // Each null pointer is redirected to its own scratch integer, so the code below can store
        // results without testing for null.
        int ignored[4];
        rate = rate ? rate : &ignored[0];
        bits = bits ? bits : &ignored[1];
        channels = channels ? channels : &ignored[2];
        size = size ? size : &ignored[3];
        *rate = *bits = *channels = 0;

        // A null path is treated like a file that can't be opened: one message, size -1 and FALSE.
        const HANDLE file = path ? ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                 : INVALID_HANDLE_VALUE;
        if (file == INVALID_HANDLE_VALUE) {
            netcast::ShowMessage(netcast::kMsgCannotOpenInput);
            *size = -1;
            return FALSE;
        }
        // The size comes from the file system and not from the header, so it is reported for a bad
        // header too.
        LARGE_INTEGER fileSize{};
        ::GetFileSizeEx(file, &fileSize);
        *size = static_cast<int>(fileSize.QuadPart);
        NetcastWaveFormat format{};
        // On failure the reader has already shown its message, and the three zeros set above stay
        // as the answer.
        if (netcast::ReadWaveHeader(file, format)) {
            *rate = static_cast<int>(format.samplesPerSecond);
            *bits = format.bitsPerSample;
            *channels = format.channels;
        }
        return ::CloseHandle(file);
    } catch (...) {
        return FALSE;
    }
}
