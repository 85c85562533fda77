// The MCI side of the players: CMciFile opens a device by type,
// CCompoundFile a device with a file element, CWaveFile plays a wave file
// on "waveaudio" and reports its end with the MCI notification message.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

#include "playlist/app/media/MediaFile.h"

class CMciFile : public CMediaFile
{
public:
    CMciFile(const char* deviceType, HWND notify);
    ~CMciFile() override;
    int Open() override;
    int Close() override;
    int Stop() override;
    int Scan(int percent) override;
    const char* TimeTextAtPercent(int percent) override;
    const char* PositionText(int* percent) override;
    int FindMediaLength() override;
    long FindCurrentPosition() override;
    long GetLength() override { return m_lLength; }
    // Shows the system's text of error in the status bar; returns error.
    DWORD ReportMciError(DWORD error, const char* context);
    // The time text of a position in milliseconds ("mm:ss:hh" and a line
    // feed), for a medium of length milliseconds.
    static void FormatTime(char* text, size_t size, long length, double ms);

protected:
    HWND m_hNotify;
    char m_szType[32];
    MCIDEVICEID m_idDevice = 0;
    long m_lLength = 0;
};

class CCompoundFile : public CMciFile
{
public:
    CCompoundFile(const char* deviceType, HWND notify, const char* element);
    int Open() override;

protected:
    char m_szElement[MAX_PATH];
};

class CWaveFile : public CCompoundFile
{
public:
    CWaveFile(HWND notify, const char* path);
    int Play() override;
};
