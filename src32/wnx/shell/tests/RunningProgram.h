// NORVBRIX.EXE started by a test with a song and driven from outside as a
// user and other programs drive it: commands posted to its frame, scripts
// through its DDE service, real pointer and keys through xdotool, MIDI into
// the loopback input port, and what it plays read from the capture log that
// the port driver writes for other processes. Its windows are found by
// class; what they show is read back from the screen.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ddeml.h>
#include <dlgs.h>
#include <mmsystem.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/midiport/MidiPortProtocol.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/tests/OptionsFileLock.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "util/files/BufDiskFile.h"

// The engine's ports while the program runs: output port 0 is "VLW Capture
// 1"; input port 0 is the loopback port, the one input port that a message
// injected in another process (the test's) reaches. The sections are
// removed again at the end, under the lock of the shared options file.
class ProgramPortConfig
{
public:
    ProgramPortConfig()
    {
        const char* ini = SeqGetOptionsPath();
        ::WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "0", ini);
        ::WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
        ::WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "0", ini);
        ::WritePrivateProfileStringA("MIDI Input Devices", "0", vlwmidi::kLoopbackInName, ini);
    }
    ~ProgramPortConfig()
    {
        const char* ini = SeqGetOptionsPath();
        ::WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
        ::WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, ini);
    }
    ProgramPortConfig(const ProgramPortConfig&) = delete;
    ProgramPortConfig& operator=(const ProgramPortConfig&) = delete;

private:
    OptionsFileLock m_lock;
};

// Whether xdotool can be run from here (it reports its end through the
// test drive).
inline bool XdoAvailable()
{
    char drive[MAX_PATH] = "";
    return ::GetEnvironmentVariableA("VLW_TEST_DRIVE", drive, sizeof drive) != 0;
}

// A picture of a screen rectangle, pixel by pixel.
struct ScreenPicture
{
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    bool operator==(const ScreenPicture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    bool operator!=(const ScreenPicture& other) const { return !(*this == other); }
};

// What the screen shows of the client rectangle r of window.
inline ScreenPicture GrabClientRect(HWND window, RECT r)
{
    ScreenPicture picture;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    if (picture.width <= 0 || picture.height <= 0)
        return ScreenPicture();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = bitmap ? ::SelectObject(memory, bitmap) : nullptr;
    HDC screen = ::GetDC(nullptr);
    const bool read =
        bitmap && ::BitBlt(memory, 0, 0, picture.width, picture.height, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    if (read)
    {
        ::GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        picture.pixels.assign(p, p + static_cast<size_t>(picture.width) * picture.height);
    }
    if (bitmap)
    {
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    return read ? picture : ScreenPicture();
}

inline ScreenPicture GrabClient(HWND window)
{
    RECT r = {};
    ::GetClientRect(window, &r);
    return GrabClientRect(window, r);
}

// Has the program paint what the window (another process's) still has to
// paint. A test that waits for two pictures alike calls it before each: under
// load two pictures can come alike before the first paint, and would pass an
// undrawn window as settled.
inline void PaintPending(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A song written at path as type; the song is destroyed. Empty when it
// cannot be written, else path.
inline std::string SaveProgramSongAt(CSeq* song, const std::string& path, CSeq::FileType type = CSeq::WorkFile)
{
    song->SetFileType(type);
    CBufDiskFile file;
    const bool saved = file.Open(path.c_str(), CFile::OpenCreate) && song->Save(file) == CSeq::Ok;
    file.Close();
    CSeq::Destroy(song);
    return saved ? path : std::string();
}

// A song written as a work file in the temporary folder, named after this
// process and name; the song is destroyed. Empty when it cannot be written.
inline std::string SaveProgramSong(CSeq* song, const char* name)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    return SaveProgramSongAt(song, std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId()) + ".wrk");
}

// A new song whose track 1 has a stream for its events: the stream, or null
// (and no song left) when either cannot be made.
inline CStream* NewOneTrackSong(CSeq*& song)
{
    song = CSeq::Create();
    CTrack* track = song ? CTrack::Create(song, 1) : nullptr;
    CStream* stream = track ? CStream::Create(track, 4, CStream::RecordInTrack) : nullptr;
    if (!stream && song)
    {
        CSeq::Destroy(song);
        song = nullptr;
    }
    return stream;
}

// A new song of one track, "Tune", of quarter notes held for an eighth,
// keys rising by semitones from middle C within an octave; null when it
// cannot be made.
inline CSeq* QuarterNotesTune(int notes)
{
    CSeq* song = nullptr;
    CStream* stream = NewOneTrackSong(song);
    if (!stream)
        return nullptr;
    stream->GetParentTrack()->SetName("Tune");
    for (int i = 0; i < notes; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(static_cast<long>(i) * song->GetPPQ());
        note.SetKey(60 + i % 12);
        note.SetVel(100);
        note.SetDur(static_cast<uint16_t>(song->GetPPQ() / 2));
        stream->InsertAt(stream->GetLength(), note);
    }
    return song;
}

// QuarterNotesTune (two measures of notes unless told), saved for the
// program as SaveProgramSong saves it.
inline std::string QuarterNotesSong(const char* name, int notes = 8)
{
    CSeq* song = QuarterNotesTune(notes);
    return song ? SaveProgramSong(song, name) : std::string();
}

// A folder the program's settings name under key ("LayoutFileDir",
// "PanorixFileDir"), else its "WorkFileDir", else its own folder, as the
// program reads it; without a trailing slash.
inline std::string ProgramFolderSetting(const char* key)
{
    const std::string ini = ProgramFile("NORVZL.INI");
    char folder[MAX_PATH] = "";
    ::GetPrivateProfileStringA("DerIdod", key, "", folder, sizeof folder, ini.c_str());
    if (!folder[0])
        ::GetPrivateProfileStringA("DerIdod", "WorkFileDir", "", folder, sizeof folder, ini.c_str());
    std::string path = folder[0] ? folder : ProgramFile("");
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// A control's text, asked of the program that owns it (an edit keeps its
// text itself); empty when the program does not answer.
inline std::string ProgramControlText(HWND control)
{
    char text[1024] = "";
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000,
                               &got))
        return std::string();
    return text;
}

class RunningProgram
{
public:
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram()
    {
        End();
        if (!m_songPath.empty())
            ::DeleteFileA(m_songPath.c_str());
        if (!m_logPath.empty())
            ::DeleteFileA(m_logPath.c_str());
        if (m_dde)
            ::DdeUninitialize(m_dde);
        if (m_inject)
            ::midiInClose(m_inject);
    }

    // Starts the program in safe mode on the song file (which it owns from
    // now on and deletes at the end) and answers its start-up boxes (No
    // where a box offers it, else OK) until its frame shows a view and
    // nothing else shows. False when the program ended or a minute passed.
    bool Start(const std::string& songPath)
    {
        m_songPath = songPath;
        if (songPath.empty())
            return false;
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_logPath = std::string(temp) + "nxprogram-capture-" + std::to_string(::GetCurrentProcessId()) + ".log";
        ::DeleteFileA(m_logPath.c_str());
        // The program inherits the variable: its port driver logs there.
        ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", m_logPath.c_str());
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE \"" + songPath + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        const BOOL made = ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                           &startup, &m_process);
        const DWORD createError = ::GetLastError();
        ::SetEnvironmentVariableA("VLWMIDI_CAPTURE_LOG", nullptr);
        if (!made)
        {
            std::fprintf(stderr, "the program did not start: CreateProcess error %lu\n",
                         static_cast<unsigned long>(createError));
            return false;
        }
        int quietTurns = 0;
        const DWORD begin = ::GetTickCount();
        while (::GetTickCount() - begin < 60000)
        {
            if (::WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
            {
                DWORD code = 0;
                ::GetExitCodeProcess(m_process.hProcess, &code);
                std::fprintf(stderr, "the program ended during its start, exit code %#lx\n",
                             static_cast<unsigned long>(code));
                return false;
            }
            const ProgramWindows found = FindProgramWindows(m_process.dwProcessId);
            for (HWND box : found.dialogs)
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
            m_frame = found.frame;
            const bool ready = m_frame && found.dialogs.empty() && !Windows("TV.1").empty();
            quietTurns = ready ? quietTurns + 1 : 0;
            if (quietTurns >= 3)
                return true;
        }
        return false;
    }

    HWND Frame() const { return m_frame; }
    // Whether the program has not ended (a page fault ends it at once).
    bool Running() const
    {
        return m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
    }
    const std::string& SongPath() const { return m_songPath; }
    DWORD ProcessId() const { return m_process.dwProcessId; }

    // The visible windows of the class inside the frame, in Z order.
    std::vector<HWND> Windows(const char* windowClass) const
    {
        Search search{windowClass, {}};
        if (m_frame)
            ::EnumChildWindows(m_frame, collect, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND Window(const char* windowClass) const
    {
        const std::vector<HWND> all = Windows(windowClass);
        return all.empty() ? nullptr : all.front();
    }
    // The program's visible dialogs and message boxes.
    std::vector<HWND> Dialogs() const { return FindProgramWindows(m_process.dwProcessId).dialogs; }
    // Waits for a visible dialog of the program that holds the control;
    // null when none shows within the bound.
    HWND DialogWith(int controlId)
    {
        HWND found = nullptr;
        WaitFor([&] {
            for (HWND dialog : Dialogs())
                if (::GetDlgItem(dialog, controlId))
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }
    // Waits for a visible dialog or box of the program with that caption;
    // null when none shows within the bound.
    HWND DialogCalled(const char* caption)
    {
        HWND found = nullptr;
        WaitFor([&] {
            for (HWND dialog : Dialogs())
            {
                char text[128] = "";
                ::GetWindowTextA(dialog, text, sizeof text);
                if (std::string(text) == caption)
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    }
    // Posts the command to the frame and waits for the file dialog it opens
    // (a dialog with a file-type list); null when none shows within the
    // bound.
    HWND FileDialogOf(UINT command)
    {
        ::PostMessageA(m_frame, WM_COMMAND, command, 0);
        return DialogWith(cmb1);
    }

    // Sends the script text to the program's DDE service to be run; whether
    // the program took it.
    bool Execute(const std::string& script) { return ExecuteWith(m_dde, script); }

    // The same through the DDE instance of the calling thread (made in dde
    // when 0; the caller's to end with DdeUninitialize): a script that
    // shows a box is run from a thread of its own while the test answers
    // the box. The program answers once the script has ended.
    static bool ExecuteWith(DWORD& dde, const std::string& script)
    {
        if (!dde && ::DdeInitializeA(&dde, ddeCallback, APPCLASS_STANDARD | APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
            return false;
        HSZ service = ::DdeCreateStringHandleA(dde, "DERIDOD", CP_WINANSI);
        HSZ topic = ::DdeCreateStringHandleA(dde, "System", CP_WINANSI);
        HCONV conversation = ::DdeConnect(dde, service, topic, nullptr);
        ::DdeFreeStringHandle(dde, topic);
        ::DdeFreeStringHandle(dde, service);
        if (!conversation)
            return false;
        DWORD result = 0;
        HDDEDATA done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(script.c_str())),
                                               static_cast<DWORD>(script.size() + 1), conversation, nullptr, 0,
                                               XTYP_EXECUTE, 20000, &result);
        ::DdeDisconnect(conversation);
        return done != nullptr;
    }

    // The short messages the program sent to "VLW Capture 1", in order, each
    // as the driver packs it (status in the low byte), in hex.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> shorts;
        HANDLE file = ::CreateFileA(m_logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return shorts;
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        ::CloseHandle(file);
        const std::string prefix = std::string(vlwmidi::kCaptureOutNames[0]) + "\t1\t";
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const std::string line = text.substr(start, end - start);
            if (line.compare(0, prefix.size(), prefix) == 0)
                shorts.push_back(line.substr(prefix.size(), line.find('\t', prefix.size()) - prefix.size()));
        }
        return shorts;
    }

    // Opens this process's handle of the loopback input port, through
    // which messages are injected.
    bool OpenInput()
    {
        if (!m_inject &&
            ::midiInOpen(&m_inject, vlwmidi_test::FindInPort(vlwmidi::kLoopbackInName), 0, 0, CALLBACK_NULL) !=
                MMSYSERR_NOERROR)
            m_inject = nullptr;
        return m_inject != nullptr;
    }
    // Injects a short message into the loopback input port, which the
    // program's engine has open.
    bool Inject(DWORD message)
    {
        return OpenInput() && ::midiInMessage(m_inject, vlwmidi::kInjectShort, message, 0) == MMSYSERR_NOERROR;
    }

    // Waits until the condition holds, handling this thread's messages;
    // false when it does not within the bound (a program that never gets
    // there fails instead of hanging; nothing is timed).
    template <typename Condition>
    bool WaitFor(Condition condition, int rounds = 600)
    {
        for (int round = 0; round < rounds; ++round)
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (condition())
                return true;
            if (::WaitForSingleObject(m_process.hProcess, 25) == WAIT_OBJECT_0)
                return condition();
        }
        return condition();
    }

    // Waits until two pictures in a row of the window's client area are
    // alike (and, when unlike is given, differ from it), the window painted
    // before each; shown is the last picture. False when that does not
    // happen within the bound.
    bool Settle(HWND window, ScreenPicture& shown, const ScreenPicture* unlike = nullptr)
    {
        return WaitFor([&] {
            PaintPending(window);
            const ScreenPicture now = GrabClient(window);
            const bool settled = !now.pixels.empty() && now == shown && (!unlike || now != *unlike);
            shown = now;
            return settled;
        });
    }

    // Answers each box and dialog of the program (Yes, else OK) until the
    // condition holds and none shows; false when that does not happen
    // within the bound.
    template <typename Condition>
    bool AnswerUntil(Condition condition)
    {
        return WaitFor([&] {
            const std::vector<HWND> boxes = Dialogs();
            for (HWND box : boxes)
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDYES) ? IDYES : IDOK, 0);
            return boxes.empty() && condition();
        });
    }

    // Has the program save its song the way save() asks it to (false when
    // that could not be asked) and waits until the file changed and the
    // program has finished writing it; false when that did not happen
    // within the bound.
    template <typename Save>
    bool SaveSongBy(Save save)
    {
        return SaveSongBy(m_songPath, save);
    }
    // The same for the song the program has open from path (one opened
    // after the start).
    template <typename Save>
    bool SaveSongBy(const std::string& path, Save save)
    {
        WIN32_FILE_ATTRIBUTE_DATA before = {};
        if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before) || !save())
            return false;
        const bool changed = AnswerUntil([&] {
            WIN32_FILE_ATTRIBUTE_DATA now = {};
            return ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &now) &&
                   (now.nFileSizeLow != before.nFileSizeLow ||
                    ::CompareFileTime(&now.ftLastWriteTime, &before.ftLastWriteTime) != 0);
        });
        // The frame answers a message once the command that writes the file
        // is over.
        DWORD_PTR answer = 0;
        return changed && ::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer) != 0;
    }
    // File > Save.
    bool SaveSong()
    {
        return SaveSongBy([&] { return ::PostMessageA(m_frame, WM_COMMAND, CMD_FILE_SAVE, 0) != 0; });
    }

    // The song file (the one started with, or the one at path) as it is now,
    // read in this process (the caller destroys it); null when it cannot be
    // read.
    CSeq* ReadSong() const { return ReadSong(m_songPath); }
    static CSeq* ReadSong(const std::string& path)
    {
        CSeq* song = CSeq::Create();
        CBufDiskFile file;
        if (song && (!file.Open(path.c_str(), CFile::OpenRead) || song->Load(file, path.c_str()) != CSeq::Ok))
        {
            CSeq::Destroy(song);
            song = nullptr;
        }
        file.Close();
        return song;
    }

    // Ends the program without asking about its changes.
    void End()
    {
        if (!m_process.hProcess)
            return;
        if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
        {
            ::TerminateProcess(m_process.hProcess, 3);
            ::WaitForSingleObject(m_process.hProcess, 30000);
        }
        ::CloseHandle(m_process.hProcess);
        ::CloseHandle(m_process.hThread);
        m_process = {};
    }

private:
    struct Search
    {
        const char* name;
        std::vector<HWND> found;
    };
    static BOOL CALLBACK collect(HWND window, LPARAM data)
    {
        auto* s = reinterpret_cast<Search*>(data);
        char name[64] = "";
        ::GetClassNameA(window, name, sizeof name);
        if (::IsWindowVisible(window) && std::string(name) == s->name)
            s->found.push_back(window);
        return TRUE;
    }
    static HDDEDATA CALLBACK ddeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
    {
        return nullptr;
    }

    ProgramPortConfig m_ports;
    PROCESS_INFORMATION m_process = {};
    HWND m_frame = nullptr;
    std::string m_songPath;
    std::string m_logPath;
    DWORD m_dde = 0;
    HMIDIIN m_inject = nullptr;
};
