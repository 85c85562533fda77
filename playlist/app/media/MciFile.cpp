/*
 * Drives MCI devices through mciSendCommand: Open stores the device id that the other commands
 * use, and Close sets it back to 0. FindMediaLength has to run after Open and before the
 * percent-based methods, since Scan and the time texts work from the stored length. Failed
 * commands go through ReportMciError and come back as 0, success as 1.
 */
#include "playlist/app/media/MciFile.h"

#include <cstdio>
#include <cstring>

#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"

CMciFile::CMciFile(const char* deviceType, HWND notify) : m_hNotify(notify)
{
    // strncpy adds no terminator when the source fills the buffer, so the last byte is set by
    // hand; a longer name is cut.
    strncpy(m_szType, deviceType, sizeof m_szType - 1);
    m_szType[sizeof m_szType - 1] = 0;
}

CMciFile::~CMciFile()
{
    // An id of 0 means that no device is open, so a player that was closed before is not closed a
    // second time here.
    if (m_idDevice)
        ::mciSendCommandA(m_idDevice, MCI_CLOSE, 0, 0);
}

DWORD CMciFile::ReportMciError(DWORD error, const char* context)
{
    char system[129] = "";
    const BOOL known = ::mciGetErrorStringA(error, system, sizeof system);
    char text[300];
    snprintf(text, sizeof text, SrkString(IDS_MCI_ERROR), static_cast<long>(error));
    // Errors 1 and 257 and codes the system has no text for stay off the status bar; the caller
    // still gets the code back.
    if (known && error != 1 && error != 257)
        MsgLine("%s%s\n", text, system);
    return error;
}

int CMciFile::Open()
{
    MCI_OPEN_PARMSA open = {};
    open.lpstrDeviceType = m_szType;
    // The device id argument is 0 because MCI assigns the id during the open and returns it in
    // wDeviceID.
    const DWORD error = ::mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE, reinterpret_cast<DWORD_PTR>(&open));
    if (error)
    {
        ReportMciError(error, "MCI device could not open.  Called from CMciFile::Open().");
        return 0;
    }
    m_idDevice = open.wDeviceID;
    return 1;
}

int CMciFile::Close()
{
    const DWORD error = ::mciSendCommandA(m_idDevice, MCI_CLOSE, 0, 0);
    // Cleared even when the close failed, so the destructor doesn't try the same device again.
    m_idDevice = 0;
    if (error)
    {
        ReportMciError(error, "MCI device could not close.  Called from CMciFile::Close().");
        return 0;
    }
    return 1;
}

int CMciFile::Stop()
{
    const DWORD error = ::mciSendCommandA(m_idDevice, MCI_STOP, 0, 0);
    if (error)
    {
        ReportMciError(error, "Could not stop play.  Called from CMciFile::Stop.()");
        return 0;
    }
    return 1;
}

int CMciFile::Scan(int percent)
{
    MCI_SEEK_PARMS seek = {};
    // A length of 200000 ms at 25 percent gives 50000. The product is formed in 64 bits, since a
    // 32-bit long would overflow at 100 percent beyond 21,474,836 ms, about six hours. A length of
    // 0 seeks to the start.
    seek.dwTo = static_cast<DWORD>(static_cast<long long>(m_lLength) * percent / 100);
    const DWORD error = ::mciSendCommandA(m_idDevice, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek));
    if (error)
    {
        ReportMciError(error, "Could not seek.  Called from CMciFile::Scan().");
        return 0;
    }
    return 1;
}

int CMciFile::FindMediaLength()
{
    MCI_SET_PARMS set = {};
    // The format is set before the length is asked for, because MCI answers in the device's
    // current time format. It stays in force afterwards, so Scan's seek target is taken as
    // milliseconds too.
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    DWORD error = ::mciSendCommandA(m_idDevice, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    if (error)
    {
        ReportMciError(error, "Could not set format to milliseconds.");
        return 0;
    }
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_LENGTH;
    error = ::mciSendCommandA(m_idDevice, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    if (error)
    {
        ReportMciError(error, "Could not find length of media.  Called from CMciFile::FindMediaLength().");
        return 0;
    }
    m_lLength = static_cast<long>(status.dwReturn);
    return 1;
}

long CMciFile::FindCurrentPosition()
{
    MCI_SET_PARMS set = {};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    DWORD error = ::mciSendCommandA(m_idDevice, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    if (error)
    {
        ReportMciError(error, "Could not set format to milliseconds.  Called from CMciFile::FindCurrentPosition().");
        // A failure reads the same as a position at the very start; only the status bar tells them
        // apart.
        return 0;
    }
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_POSITION;
    error = ::mciSendCommandA(m_idDevice, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    if (error)
    {
        ReportMciError(error, "Could not find current position of media.  Called from CMciFile::FindCurrentPosition().");
        return 0;
    }
    return static_cast<long>(status.dwReturn);
}

void CMciFile::FormatTime(char* text, size_t size, long length, double ms)
{
    // A medium of unknown or zero length gets a fixed text, without the line feed that the normal
    // form ends with.
    if (length == 0)
    {
        snprintf(text, size, "00:00:00");
        return;
    }
    // For 83500 ms, s is 83.5, which gives 1 minute, 23 seconds and 50 hundredths: "01:23:50".
    // Minutes aren't folded into hours, so 3,600,000 ms shows as "60:00:00".
    const double s = ms / 1000.0;
    const int minutes = static_cast<int>(s / 60);
    const int seconds = static_cast<int>(s) % 60;
    const int hundredths = static_cast<int>((s - static_cast<int>(s)) * 100);
    snprintf(text, size, "%02d:%02d:%02d\n", minutes, seconds, hundredths);
}

const char* CMciFile::TimeTextAtPercent(int percent)
{
    // Writes into the same m_szText as PositionText, so each call replaces the text that the other
    // returned.
    FormatTime(m_szText, sizeof m_szText, m_lLength, static_cast<double>(m_lLength) * percent / 100);
    return m_szText;
}

const char* CMciFile::PositionText(int* percent)
{
    const long position = FindCurrentPosition();
    // Guards the division below. In this case *percent is not written, so the caller has to give
    // it a value beforehand.
    if (m_lLength == 0)
    {
        m_szText[0] = 0;
        return m_szText;
    }
    *percent = static_cast<int>(static_cast<double>(position) / m_lLength * 100);
    FormatTime(m_szText, sizeof m_szText, m_lLength, position);
    return m_szText;
}

CCompoundFile::CCompoundFile(const char* deviceType, HWND notify, const char* element)
    : CMciFile(deviceType, notify)
{
    strncpy(m_szElement, element, sizeof m_szElement - 1);
    m_szElement[sizeof m_szElement - 1] = 0;
}

int CCompoundFile::Open()
{
    MCI_OPEN_PARMSA open = {};
    open.lpstrDeviceType = m_szType;
    open.lpstrElementName = m_szElement;
    // Unlike the base class's open, this one names a file element and doesn't ask for a shareable
    // device.
    const DWORD error = ::mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    if (error)
    {
        ReportMciError(error, "MCI device could not open.  Called from CCompoundFile::Open().");
        return 0;
    }
    m_idDevice = open.wDeviceID;
    return 1;
}

CWaveFile::CWaveFile(HWND notify, const char* path) : CCompoundFile("waveaudio", notify, path)
{
    // Marks the player as an MCI one for callers that ask IsMci.
    SetMci(1);
}

int CWaveFile::Play()
{
    MCI_PLAY_PARMS play = {};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(m_hNotify);
    // With MCI_NOTIFY and no wait flag the command returns at once, and the end is posted to
    // m_hNotify as MM_MCINOTIFY. No start position is given, so play goes on from where Scan left
    // the device.
    const DWORD error = ::mciSendCommandA(m_idDevice, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    if (error)
    {
        ReportMciError(error, "Playback error in CWaveFile::Play().");
        return 0;
    }
    return 1;
}
