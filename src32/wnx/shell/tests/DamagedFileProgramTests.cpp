// Files that the running NORVBRIX.EXE cannot read, opened as a person opens
// them: by File > Open through the program's dialog, and from the command
// line. Every refusal shows one box that says why, and after File > Open the
// song that was open stays. A damaged work file (the head of one the
// program saved, random bytes after it), a work file whose audio the audio
// engine refuses and a MIDI file whose events can only be read out of step
// after stray data bytes cannot be read, as a truncated or over-counted MIDI
// file cannot; a file that is no song says so.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

namespace {

typedef std::vector<uint8_t> FileBytes;

const char kCannotRead[] = "Cannot read file";
const char kNoSong[] = "Not a Norvanta format file";

// A song of a few notes, saved as a work file as the program saves one;
// its bytes (none when it could not be saved).
FileBytes SavedWorkFile()
{
    const std::string path = QuarterNotesSong("nxdamaged-head", 4);
    std::ifstream in(path, std::ios::binary);
    FileBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ::DeleteFileA(path.c_str());
    return bytes;
}

// The first 16 bytes of a saved work file and 2,048 random bytes after them.
FileBytes DamagedWorkFile(const FileBytes& saved, unsigned seed)
{
    FileBytes bytes(saved.begin(), saved.begin() + (saved.size() < 16 ? saved.size() : 16));
    std::mt19937 random(seed);
    for (int i = 0; i < 2048; ++i)
        bytes.push_back(static_cast<uint8_t>(random() & 0xFF));
    return bytes;
}

// A work file of one record, an audio chunk (33) of these bytes: the audio
// engine refuses it as it reads the song's audio.
FileBytes AudioChunkWorkFile(const std::string& chunk)
{
    FileBytes bytes = {'N', 'O', 'R', 'V', 'A', 'N', 'T', 'A', 0x1A, 0x00, 0x03, 33};
    const uint32_t length = static_cast<uint32_t>(chunk.size());
    bytes.insert(bytes.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)});
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.push_back(0xFF);
    return bytes;
}

// A MIDI file of the header's format and chunk count and these chunk
// bodies, each in a track chunk of its length.
FileBytes MidiFile(int format, int chunks, const std::vector<FileBytes>& bodies)
{
    FileBytes bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), 0,
                       static_cast<uint8_t>(chunks), 0, 96};
    for (const FileBytes& body : bodies)
    {
        const uint32_t length = static_cast<uint32_t>(body.size());
        bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(length >> 24),
                                   static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(length)});
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    return bytes;
}

// A note of 120 ticks and the end of its track.
const FileBytes kNoteAndEnd = {0x00, 0x90, 0x3E, 0x64, 0x78, 0x3E, 0x00, 0x00, 0xFF, 0x2F, 0x00};

FileBytes Joined(const FileBytes& a, const FileBytes& b)
{
    FileBytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

struct DamagedCase
{
    std::string name;
    FileBytes bytes;
    const char* box; // the words of the one box that the refusal shows
};

// Every damaged file, and the box each one shows.
std::vector<DamagedCase> DamagedCases()
{
    std::vector<DamagedCase> cases;
    const FileBytes saved = SavedWorkFile();
    EXPECT_GT(saved.size(), 16u) << "no work file saved";
    for (unsigned seed = 1; seed <= 7; ++seed)
        cases.push_back({"random" + std::to_string(seed) + ".wrk", DamagedWorkFile(saved, seed), kCannotRead});
    // A note's two data bytes with no status before them, then a note: read
    // on out of step after the first, the song would be empty.
    cases.push_back({"stray.mid", MidiFile(0, 1, {Joined({0x00, 0x3C, 0x64}, kNoteAndEnd)}), kCannotRead});
    const FileBytes whole = MidiFile(0, 1, {kNoteAndEnd});
    cases.push_back({"truncated.mid", FileBytes(whole.begin(), whole.end() - 5), kCannotRead});
    cases.push_back({"overcounted.mid", MidiFile(1, 3, {kNoteAndEnd}), kCannotRead});
    // The audio engine's failure shows nothing of its own.
    cases.push_back({"audio.wrk", AudioChunkWorkFile("no audio chunk at all"), kCannotRead});
    const std::string words = "some words and no song";
    cases.push_back({"words.mid", FileBytes(words.begin(), words.end()), kNoSong});
    return cases;
}

// The file in the temporary folder, named after this process.
std::string WriteCaseFile(const DamagedCase& c)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "nxdamaged-" + std::to_string(::GetCurrentProcessId()) + "-" + c.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    return out.good() ? path : std::string();
}

std::string BoxList(const std::vector<std::string>& boxes)
{
    std::string all;
    for (const std::string& box : boxes)
        all += "[" + box + "] ";
    return all;
}

// The running program with a song of its own open; File > Open of each
// damaged file through its dialog.
class DamagedFileProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        CSeq* song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        ASSERT_TRUE(m_program.Start(SaveProgramSong(song, "nxdamaged-good"))) << "the program did not start";
        m_goodName = m_program.SongPath().substr(m_program.SongPath().find_last_of('\\') + 1);
    }

    std::string Caption() const
    {
        char caption[MAX_PATH] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return caption;
    }

    // Opens path by File > Open through the program's dialog; the boxes
    // that follow, each answered with OK: the first one waited for, any
    // further one looked for once the program's window has taken a message
    // again (inside the next box's loop, or back in its own after the open).
    std::vector<std::string> OpenByFileOpen(const std::string& path)
    {
        std::vector<std::string> boxes;
        EXPECT_TRUE(m_program.Dialogs().empty()) << "a box is up before File > Open";
        HWND dialog = m_program.FileDialogOf(CMD_FILE_OPEN);
        if (!dialog)
        {
            ADD_FAILURE() << "File > Open showed no dialog";
            return boxes;
        }
        ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(dialog); })) << "the dialog stayed";
        std::vector<HWND> shown;
        for (int rounds = 600; m_program.WaitFor([&] {
                 shown = m_program.Dialogs();
                 return !shown.empty();
             }, rounds) && boxes.size() < 4;
             rounds = 40)
        {
            for (HWND box : shown)
            {
                boxes.push_back(ProgramBoxText(box));
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(box); })) << boxes.back();
            }
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
        }
        return boxes;
    }

    RunningProgram m_program;
    std::string m_goodName;
};

TEST_F(DamagedFileProgram, FileOpenShowsWhyEachFileCannotBeOpenedAndKeepsTheSong)
{
    ASSERT_TRUE(m_program.WaitFor([&] { return Caption().find(m_goodName) != std::string::npos; }))
        << Caption() << " does not name " << m_goodName;
    std::vector<DamagedCase> cases = DamagedCases();
    // An empty file chosen in the dialog is no song either.
    cases.push_back({"empty.wrk", FileBytes(), kNoSong});
    for (const DamagedCase& c : cases)
    {
        const std::string path = WriteCaseFile(c);
        ASSERT_FALSE(path.empty()) << c.name;
        const std::vector<std::string> boxes = OpenByFileOpen(path);
        ::DeleteFileA(path.c_str());
        EXPECT_EQ(1u, boxes.size()) << c.name << ": " << BoxList(boxes);
        if (!boxes.empty())
        {
            EXPECT_NE(std::string::npos, boxes[0].find(c.box)) << c.name << ": " << boxes[0];
        }
        EXPECT_NE(std::string::npos, Caption().find(m_goodName)) << c.name << ": the song that was open went";
    }
}

// Named on the command line, a file that cannot be opened is reported
// before the program offers its Quick Start.
TEST(DamagedFileCommandLine, TheProgramSaysWhyItsFileCannotBeOpened)
{
    PortSectionsKept ports;
    std::vector<DamagedCase> cases = DamagedCases();
    // One damaged work file stands for them all here: each start costs
    // seconds.
    cases.erase(cases.begin() + 1, cases.begin() + 7);
    for (const DamagedCase& c : cases)
    {
        const std::string path = WriteCaseFile(c);
        ASSERT_FALSE(path.empty()) << c.name;
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE \"" + path + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION program = {};
        ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &program))
            << c.name;
        std::vector<std::string> captions, boxes;
        HWND frame = AnswerStartUntilFrame(program, captions, &boxes);
        EXPECT_NE(nullptr, frame) << c.name << ": " << BoxList(boxes);
        size_t said = boxes.size(), offered = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            if (boxes[i].find(c.box) != std::string::npos && said == boxes.size())
                said = i;
            if (boxes[i].find("Quick Start") != std::string::npos && offered == boxes.size())
                offered = i;
        }
        EXPECT_LT(said, offered) << c.name << ": " << BoxList(boxes);
        if (frame)
            ::PostMessageA(frame, WM_COMMAND, CMD_FILE_EXIT, 0);
        if (::WaitForSingleObject(program.hProcess, 30000) != WAIT_OBJECT_0)
            ::TerminateProcess(program.hProcess, 3);
        ::CloseHandle(program.hProcess);
        ::CloseHandle(program.hThread);
        ::DeleteFileA(path.c_str());
    }
}

} // namespace
