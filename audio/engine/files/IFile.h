// IFile: one open wave file of a driver's file system. Positions, lengths and
// counts are in sample frames of the file's format.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <unknwn.h>

#include "audio/engine/driver/AudGuids.h"

// Open modes (bits of the mode argument).
enum
{
    AUD_FILE_READ = 1,        // read an existing file; its RIFF headers are scanned
    AUD_FILE_CREATE = 4,      // create a new file for writing, reserving its length
    AUD_FILE_UNBUFFERED = 8,  // bypass the operating system's cache
    AUD_FILE_MODE_MASK = 15   // every mode outside 0..15 is invalid
};

struct IFile : public IUnknown
{
    // Opens the file; for reading, length is the byte offset of the RIFF form
    // in the file, for writing the number of samples to reserve.
    virtual HRESULT STDMETHODCALLTYPE Open(const char* name, int mode, long length) = 0;
    // Closes it, completing a written file.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual BOOL STDMETHODCALLTYPE IsOpen() = 0;
    // The system file handle, -1 when closed.
    virtual long STDMETHODCALLTYPE GetHandle() = 0;
    // Copies up to size bytes of the file's format.
    virtual HRESULT STDMETHODCALLTYPE GetWaveFormat(WAVEFORMATEX* format, int size) = 0;
    // Sets the format of a new file and writes its header.
    virtual HRESULT STDMETHODCALLTYPE SetWaveFormat(const WAVEFORMATEX* format) = 0;
    // Length of the audio data; -1 without a format.
    virtual long STDMETHODCALLTYPE GetDuration() = 0;
    // Origin 0 from the start, 1 from the current position, 2 back from the
    // end; the new position or -1.
    virtual long STDMETHODCALLTYPE Seek(long position, int origin) = 0;
    virtual long STDMETHODCALLTYPE Read(char* buffer, long count) = 0;
    virtual long STDMETHODCALLTYPE Write(char* buffer, long count) = 0;
};
