// Saves of the running NORVBRIX.EXE as a person makes them, by its menu
// commands, its file dialog and its boxes:
// - a song with audio and a panel saved as a MIDI file: the question names
//   what the MIDI file leaves out; No writes the MIDI file alone and leaves
//   the song marked changed; Yes (asked again by File Save) offers a work
//   file of the same name; a script's save that names its file asks nothing;
// - a changed untitled song whose save, asked for by File > Exit, New and
//   Open, goes to a bundle and is cancelled where the bundle command asks
//   to save the song first: nothing is saved, so the program stays with
//   the song, still changed, and writes nothing;
// - a save onto a file another program holds open names that as the
//   reason and keeps the file;
// - a work file, a MIDI file and a bundle saved onto a disk that fills part
//   way (a small disk the ctest step saves.full_disk mounts and names in
//   VLW_SAVES_SMALL_DISK; the copy of these tests that runs with the others
//   skips): the old file stays byte for byte and opens again, the song
//   stays marked changed, the box says the file was not saved; once the
//   disk has room the save replaces the file, its audio links kept; files
//   of the user's named like the save's own stay whole; a disk that takes
//   no new file gets the question before the file is written over in
//   place, and a failure then says the old file is damaged; a metafile's
//   earlier MIDI file and metafile stay as they were.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"
#include "tests/support/shots/WindowShot.h"

namespace {

std::string SavesFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool SavesFileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What boxes said, one after another.
std::string SavesSaid(const std::vector<std::string>& boxes)
{
    std::string all;
    for (const std::string& box : boxes)
        all += "[" + box + "] ";
    return all;
}

// The temporary folder, without a backslash at its end.
std::string SavesTempFolder()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = temp;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

// What a control of the program shows: its text, or the chosen entry of a
// combo box. The program's windows answer in wide characters.
std::string SavesControlText(HWND control, bool chosenEntry)
{
    wchar_t text[MAX_PATH] = L"";
    if (!chosenEntry)
        ::SendMessageW(control, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
    else
    {
        const LRESULT chosen = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (chosen != CB_ERR && ::SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0) < MAX_PATH)
            ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
    }
    char narrow[MAX_PATH] = "";
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// A song of many quarter notes on track 1, "Tune", and, with a wave path, an
// audio track 2 whose clip plays that new wave file of samples in place
// (the song names it by its path). Null when it cannot be made.
CSeq* SavesTune(int notes, const std::string& wave = std::string(), long samples = 0)
{
    CSeq* song = QuarterNotesTune(notes);
    if (!song || wave.empty())
        return song;
    std::vector<int16_t> ramp(static_cast<size_t>(samples));
    for (long i = 0; i < samples; ++i)
        ramp[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    CRegion region;
    CAudEvent* clip = nullptr;
    if (PictureTestWriteWave(wave, ramp) && region.Init(wave.c_str()) == 1)
    {
        region.GetFileRef()->SetExternal(TRUE);
        clip = CAudEvent::Create();
        if (clip && (CAudEventImp::AllocImp(clip->GetImpRef()) != 1 || clip->GetImp()->PasteRegion(region, 0) != 1))
        {
            CAudEvent::Destroy(clip);
            clip = nullptr;
        }
    }
    CTrack* track = clip ? CTrack::Create(song, 2) : nullptr;
    CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    if (!stream)
    {
        if (clip)
            CAudEvent::Destroy(clip);
        CSeq::Destroy(song);
        return nullptr;
    }
    track->SetPort(-1);
    CEvent event(clip);
    event.SetStartSample(song, 0);
    stream->Append(event);
    return song;
}

// The program's running, driven through its frame, its file dialog and its
// boxes. What it writes and what the program's audio engine made of the
// songs (its pictures and data files) goes at the end.
class SavesProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        m_token = "nxsaves-" + std::to_string(::GetCurrentProcessId());
        CAudConfig config;
        if (config.UpdateData(0))
        {
            m_engineFolders = {config.m_szDataDir, config.m_szPictureDir};
            for (const std::string& folder : m_engineFolders)
                m_engineFiles.push_back(FolderFileNames(folder));
        }
    }
    void TearDown() override
    {
        m_program.End();
        for (const std::string& file : m_files)
            ::DeleteFileA(file.c_str());
        for (size_t i = 0; i < m_engineFolders.size(); ++i)
            for (const std::string& name : FolderFileNames(m_engineFolders[i]))
                if (!m_engineFiles[i].count(name))
                    ::DeleteFileA((m_engineFolders[i] + "\\" + name).c_str());
    }

    // A file of the test's own, removed at the end.
    std::string File(const std::string& folder, const std::string& name)
    {
        m_files.push_back(folder + "\\" + m_token + "-" + name);
        return m_files.back();
    }

    std::string Caption() const
    {
        char caption[MAX_PATH] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return caption;
    }
    // The caption of the song of that file, unchanged or changed.
    static std::string CaptionOf(const std::string& path, bool changed)
    {
        return path.substr(path.find_last_of('\\') + 1) + (changed ? "*" : " ") + " - Norvanta Zelta Brix";
    }

    // The program's save or open dialog once it shows; null when none does.
    HWND FileDialog()
    {
        return m_program.DialogWith(cmb1);
    }
    // Types path into the dialog and presses OK.
    bool ChooseInFileDialog(HWND dialog, const std::string& path)
    {
        ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return m_program.WaitFor([&] { return !::IsWindow(dialog); });
    }
    // The box the program shows that asks or tells something (no file
    // dialog, no progress box, which offers Cancel alone), with what it
    // says; null when none shows.
    HWND ShownBox(std::string* text) const
    {
        HWND found = nullptr;
        for (HWND box : m_program.Dialogs())
            if (!::GetDlgItem(box, cmb1) &&
                (::GetDlgItem(box, IDOK) || ::GetDlgItem(box, IDYES) || ::GetDlgItem(box, IDNO)))
                found = box;
        if (found)
            *text = ProgramBoxText(found);
        return found;
    }
    // The next such box; null when none shows within the bound.
    HWND NextBox(std::string* text)
    {
        HWND found = nullptr;
        m_program.WaitFor([&] { return (found = ShownBox(text)) != nullptr; });
        return found;
    }
    bool Answer(HWND box, int button)
    {
        ::PostMessageA(box, WM_COMMAND, button, 0);
        return m_program.WaitFor([&] { return !::IsWindow(box); });
    }
    // What the boxes of a command said so far, and whether the command has
    // done its work by what it shows.
    typedef std::vector<std::string> Said;
    typedef std::function<bool(const Said&)> Done;

    // Answers every box of a command posted to the frame (with button where
    // a box has it, else OK), keeping what each said, until done() tells
    // that it has done its work and the frame, answering a message, that it
    // has finished.
    Said AnswerBoxes(const Done& done, int button = IDYES)
    {
        Said said;
        std::string text;
        for (int turn = 0; turn < 40 && said.size() < 8; ++turn)
        {
            // A box to answer, or the work done and no box at all (progress
            // boxes come and go while it works).
            HWND box = nullptr;
            const bool seen = m_program.WaitFor([&] {
                box = ShownBox(&text);
                return box || (done(said) && m_program.Dialogs().empty());
            });
            if (box)
            {
                said.push_back(text);
                EXPECT_TRUE(Answer(box, ::GetDlgItem(box, button) ? button : IDOK)) << text;
                continue;
            }
            EXPECT_TRUE(seen) << "the command did not finish: " << SavesSaid(said);
            if (!seen)
                break;
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
            if (!ShownBox(&text) && m_program.Dialogs().empty())
                break;
        }
        return said;
    }
    // Done once the file at path changed (or came) since this call, or a
    // box said that it was not saved.
    static Done SavedOrNot(const std::string& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA before = {};
        const bool existed = ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before) != 0;
        const std::string notSaved = "was not saved.";
        return [path, before, existed, notSaved](const Said& said) {
            for (const std::string& box : said)
                if (box.find(notSaved) != std::string::npos)
                    return true;
            WIN32_FILE_ATTRIBUTE_DATA now = {};
            if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &now))
                return false;
            return !existed || now.nFileSizeLow != before.nFileSizeLow ||
                   ::CompareFileTime(&now.ftLastWriteTime, &before.ftLastWriteTime) != 0;
        };
    }
    // Done once the frame's caption changed since this call.
    Done CaptionChanged()
    {
        const std::string before = Caption();
        return [this, before](const Said&) { return Caption() != before; };
    }
    // Done once a box was answered.
    static Done Answered()
    {
        return [](const Said& said) { return !said.empty(); };
    }
    // Posts the command, whose file dialog shows, and chooses path there;
    // the boxes that follow, answered with button where a box has it.
    Said ChooseFile(UINT command, const std::string& path, const Done& done, int button = IDYES)
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        HWND dialog = FileDialog();
        if (!dialog || !ChooseInFileDialog(dialog, path))
        {
            ADD_FAILURE() << "command " << command << " showed no file dialog that took " << path;
            return {};
        }
        return AnswerBoxes(done, button);
    }
    // File > Save As to path through the dialog; the boxes that follow.
    Said SaveAs(const std::string& path) { return ChooseFile(CMD_FILE_SAVEAS, path, SavedOrNot(path)); }
    // File > Save of the song's file at path; the boxes that follow.
    Said Save(const std::string& path)
    {
        const Done done = SavedOrNot(path);
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
        return AnswerBoxes(done);
    }
    // File > Open of path through the dialog, the question about the
    // changes answered No; the other boxes that follow.
    Said Reopen(const std::string& path)
    {
        Said boxes = ChooseFile(CMD_FILE_OPEN, path, CaptionChanged(), IDNO);
        const std::string changed = LoadProgramString(IDS_SAVE_CHANGES);
        if (!boxes.empty() && boxes[0].find(changed) != std::string::npos)
            boxes.erase(boxes.begin());
        return boxes;
    }
    // A change to the song: its first track renamed, and with grow, two
    // hundred tracks more with long names, which make its file larger by
    // more than the room the full disk has left.
    bool Change(bool grow = false)
    {
        const std::string tracks = "(do (int t 50) (while (< t 250) (do (TrackName \"" + std::string(100, 'g') +
                                   "\" t) (++ t))))";
        return m_program.AnswerUntil([&] { return m_program.Execute("(TrackName \"Changed\" 1)"); }) &&
               (!grow || m_program.Execute(tracks)) &&
               m_program.WaitFor([&] { return Caption().find("* - ") != std::string::npos; });
    }

    RunningProgram m_program;
    std::string m_token;
    std::vector<std::string> m_files;
    std::vector<std::string> m_engineFolders;
    std::vector<std::set<std::string>> m_engineFiles;
};

std::string SavesQuestion(const std::string& file, UINT what)
{
    const std::string thing = LoadProgramString(what);
    char text[1536] = "";
    std::snprintf(text, sizeof text, LoadProgramString(IDS_MIDI_LEAVES_OUT).c_str(), file.c_str(), thing.c_str(),
                  thing.c_str());
    return text;
}

class MidiQuestionProgram : public SavesProgram
{
};

TEST_F(MidiQuestionProgram, TheQuestionNamesTheAudioAndPanelsAndYesOffersAWorkFile)
{
    const std::string temp = SavesTempFolder();
    const std::string wave = File(temp, "take.wav");
    CSeq* song = SavesTune(8, wave, 4410);
    ASSERT_NE(nullptr, song);
    ASSERT_TRUE(m_program.Start(SaveProgramSongAt(song, File(temp, "start.wrk"))));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_PANEL, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return m_program.Window("PV.2") != nullptr; })) << "no panel opened";

    // Save As a MIDI file: the question, answered No.
    const std::string midi = File(temp, "song.mid");
    const Done midiSaved = SavedOrNot(midi);
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVEAS, 0);
    HWND dialog = FileDialog();
    ASSERT_NE(nullptr, dialog) << "File > Save As showed no dialog";
    ASSERT_TRUE(ChooseInFileDialog(dialog, midi));
    std::string text;
    HWND question = NextBox(&text);
    ASSERT_NE(nullptr, question) << "no question before the MIDI file";
    EXPECT_NE(std::string::npos, text.find(SavesQuestion(m_token + "-song.mid", IDS_MIDI_LEAVES_BOTH))) << text;
    EXPECT_TRUE(::GetDlgItem(question, IDYES) && ::GetDlgItem(question, IDNO) && ::GetDlgItem(question, IDCANCEL));
    // As the user sees it.
    EXPECT_FALSE(vlwtest::SaveWindowShot(question, L"midi-save-question").empty());
    ASSERT_TRUE(Answer(question, IDNO));
    EXPECT_EQ("", SavesSaid(AnswerBoxes(midiSaved)));
    const std::string written = SavesFileBytes(midi);
    EXPECT_EQ("MThd", written.substr(0, 4));
    EXPECT_EQ(std::string::npos, written.find("take.wav")) << "a MIDI file holds no audio";
    EXPECT_EQ(CaptionOf(midi, true), Caption()) << "what the MIDI file left out is still to be saved";

    // Closing asks about it; Cancel keeps the program.
    ::PostMessageA(m_program.Frame(), WM_CLOSE, 0, 0);
    const Said asked = AnswerBoxes(Answered(), IDCANCEL);
    ASSERT_EQ(1u, asked.size()) << SavesSaid(asked);
    EXPECT_NE(std::string::npos, asked[0].find(LoadProgramString(IDS_SAVE_CHANGES))) << asked[0];

    // A script's save that names a MIDI file asks nothing.
    const std::string scripted = File(temp, "script.mid");
    ASSERT_TRUE(m_program.Execute("(FileSaveAs \"" + scripted + "\")"));
    EXPECT_TRUE(m_program.Dialogs().empty());
    EXPECT_EQ("MThd", SavesFileBytes(scripted).substr(0, 4));
    EXPECT_EQ(CaptionOf(scripted, true), Caption());

    // File Save of the song, now a MIDI file, asks again; Yes offers the
    // work file of the same name in the save dialog, which keeps the audio.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
    question = NextBox(&text);
    ASSERT_NE(nullptr, question) << "File Save asked nothing";
    EXPECT_NE(std::string::npos, text.find(SavesQuestion(m_token + "-script.mid", IDS_MIDI_LEAVES_BOTH))) << text;
    ASSERT_TRUE(Answer(question, IDYES));
    dialog = FileDialog();
    ASSERT_NE(nullptr, dialog) << "Yes offered no work file";
    EXPECT_EQ(m_token + "-script.wrk", SavesControlText(FileDialogNameField(dialog), false));
    EXPECT_EQ("Normal", SavesControlText(::GetDlgItem(dialog, cmb1), true));
    const std::string work = File(temp, "script.wrk");
    const Done workSaved = SavedOrNot(work);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return !::IsWindow(dialog); }));
    EXPECT_EQ("", SavesSaid(AnswerBoxes(workSaved)));
    EXPECT_EQ(CaptionOf(work, false), Caption());
    EXPECT_NE(std::string::npos, SavesFileBytes(work).find(wave)) << "the work file keeps the clip's wave file";
}

class SaveInUseProgram : public SavesProgram
{
};

// File Save of a song whose file another program holds open: the box names
// that as the reason, the file stays, the song stays changed; once the
// other program lets go the save goes through.
TEST_F(SaveInUseProgram, ASaveOntoAFileAnotherProgramHoldsOpenSaysSo)
{
    CSeq* song = SavesTune(8);
    ASSERT_NE(nullptr, song);
    const std::string path = SaveProgramSongAt(song, File(SavesTempFolder(), "held.wrk"));
    ASSERT_FALSE(path.empty());
    const std::string old = SavesFileBytes(path);
    ASSERT_TRUE(m_program.Start(path));
    ASSERT_TRUE(Change());
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const Said said = Save(path);
    ::CloseHandle(held);
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), path.c_str());
    ASSERT_EQ(1u, said.size()) << SavesSaid(said);
    EXPECT_NE(std::string::npos, said[0].find(LoadProgramString(IDS_FILE_IN_USE) + "\n\n" + kept)) << said[0];
    EXPECT_TRUE(SavesFileBytes(path) == old);
    EXPECT_EQ(CaptionOf(path, true), Caption());

    EXPECT_EQ("", SavesSaid(Save(path)));
    EXPECT_NE(std::string::npos, SavesFileBytes(path).find("Changed"));
    EXPECT_EQ(CaptionOf(path, false), Caption());
}

// The disk that fills: the folder the step mounted it on.
class SaveFullDiskProgram : public SavesProgram
{
protected:
    void SetUp() override
    {
        const char* disk = std::getenv("VLW_SAVES_SMALL_DISK");
        if (!disk || !*disk)
            GTEST_SKIP() << "VLW_SAVES_SMALL_DISK is not set: the ctest step saves.full_disk runs these tests on a "
                            "small disk";
        m_disk = disk;
        SavesProgram::SetUp();
    }

    // Fills the disk until about leave bytes stay free.
    void FillDisk(unsigned long long leave)
    {
        ULARGE_INTEGER free = {};
        ASSERT_TRUE(::GetDiskFreeSpaceExA(m_disk.c_str(), &free, nullptr, nullptr));
        ASSERT_LT(leave, free.QuadPart) << "the disk is already fuller than that";
        const std::string filler = File(m_disk, "filler");
        HANDLE file = ::CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const std::vector<char> block(4096, 'f');
        for (unsigned long long left = free.QuadPart - leave; left >= block.size(); left -= block.size())
        {
            DWORD done = 0;
            if (!::WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &done, nullptr))
                break;
        }
        ::CloseHandle(file);
        m_filesBeforeSave = FolderFileNames(m_disk);
    }
    void EmptyDisk() { ::DeleteFileA((m_disk + "\\" + m_token + "-filler").c_str()); }

    // Makes empty files until the disk takes no new file (its room for
    // files is used up, whatever room for bytes it has left).
    void TakeEveryFileSlot()
    {
        for (int n = 0; n < 1000; ++n)
        {
            const std::string slot = m_disk + "\\" + m_token + "-slot" + std::to_string(n);
            HANDLE file = ::CreateFileA(slot.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                break;
            ::CloseHandle(file);
            m_slots.push_back(slot);
        }
        ASSERT_FALSE(m_slots.empty());
        ASSERT_LT(m_slots.size(), 1000u) << "the disk takes any number of files";
        m_filesBeforeSave = FolderFileNames(m_disk);
    }
    void FreeFileSlot()
    {
        ::DeleteFileA(m_slots.back().c_str());
        m_slots.pop_back();
    }
    void FreeEveryFileSlot()
    {
        while (!m_slots.empty())
            FreeFileSlot();
    }
    void TearDown() override
    {
        FreeEveryFileSlot();
        SavesProgram::TearDown();
    }

    // Checks that the failed save showed one box that says why and that
    // path was not saved and its old file kept, and that the old file is
    // there byte for byte with no new file beside it.
    void ExpectNotSavedAndKept(const std::vector<std::string>& boxes, const std::string& path,
                               const std::string& old)
    {
        char kept[MAX_PATH + 256] = "";
        std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), path.c_str());
        ASSERT_FALSE(boxes.empty()) << "the failed save said nothing";
        EXPECT_NE(std::string::npos, boxes.back().find(LoadProgramString(IDS_CANNOT_WRITE_FILE))) << boxes.back();
        EXPECT_NE(std::string::npos, boxes.back().find(kept)) << boxes.back();
        EXPECT_TRUE(SavesFileBytes(path) == old) << "the old file changed";
        EXPECT_EQ(m_filesBeforeSave, FolderFileNames(m_disk)) << "the partial file stayed";
    }

    std::string m_disk;
    // The files on the disk once it was filled, before the save.
    std::set<std::string> m_filesBeforeSave;
    std::vector<std::string> m_slots;
};

// A work file and a MIDI file of many notes, and a work file with a clip,
// saved by File Save onto the full disk.
TEST_F(SaveFullDiskProgram, FileSaveOfAWorkFileAndAMidiFileKeepsTheOldFileWhenTheDiskFills)
{
    const std::string wave = File(SavesTempFolder(), "take.wav");
    const struct
    {
        const char* name;
        CSeq::FileType type;
        bool audio;
    } cases[] = {{"song.wrk", CSeq::WorkFile, true}, {"song.mid", CSeq::MidiFile1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSeq* song = c.audio ? SavesTune(2500, wave, 2000) : SavesTune(2500);
        ASSERT_NE(nullptr, song);
        const std::string path = SaveProgramSongAt(song, m_disk + "\\" + m_token + "-" + c.name, c.type);
        ASSERT_FALSE(path.empty());
        const std::string old = SavesFileBytes(path);
        ASSERT_LT(12000u, old.size()) << "too small a file to fill the disk part way";
        ASSERT_TRUE(m_program.Start(path));
        ASSERT_TRUE(Change(true));

        FillDisk(8192);
        ExpectNotSavedAndKept(Save(path), path, old);
        EXPECT_EQ(CaptionOf(path, true), Caption()) << "the song is still to be saved";

        // The old file opens again; with room on the disk, File Save of a
        // change replaces it, its clip's wave file named as before.
        EXPECT_EQ("", SavesSaid(Reopen(path)));
        EXPECT_EQ(CaptionOf(path, false), Caption());
        ASSERT_TRUE(Change(true));
        EmptyDisk();
        EXPECT_EQ("", SavesSaid(Save(path)));
        const std::string saved = SavesFileBytes(path);
        EXPECT_LT(old.size() + 8192 + 4096, saved.size()) << "too small a change to need more than the room";
        EXPECT_NE(std::string::npos, saved.find("Changed"));
        EXPECT_EQ(c.audio, saved.find(wave) != std::string::npos);
        EXPECT_EQ(CaptionOf(path, false), Caption());
        EXPECT_EQ((std::set<std::string>{m_token + "-" + c.name}), FolderFileNames(m_disk));
        m_program.End();
        ::DeleteFileA(path.c_str());
    }
}

// A song with a clip saved as a bundle onto the full disk over a bundle of
// its own.
TEST_F(SaveFullDiskProgram, SaveAsOverABundleKeepsTheOldBundleWhenTheDiskFills)
{
    const std::string temp = SavesTempFolder();
    const std::string wave = File(temp, "take.wav");
    CSeq* song = SavesTune(100, wave, 15000);
    ASSERT_NE(nullptr, song);
    const std::string work = File(temp, "bundled.wrk");
    ASSERT_TRUE(m_program.Start(SaveProgramSongAt(song, work)));
    const std::string bundle = File(m_disk, "song.bun");
    EXPECT_EQ("", SavesSaid(SaveAs(bundle)));
    const std::string old = SavesFileBytes(bundle);
    ASSERT_LT(30000u, old.size()) << "no bundle written";

    // Changed, saved first as the bundle command asks, then written as a
    // bundle onto the full disk: the audio does not fit.
    ASSERT_TRUE(Change());
    FillDisk(12288);
    const Said boxes = SaveAs(bundle);
    ExpectNotSavedAndKept(boxes, bundle, old);
    EXPECT_EQ(CaptionOf(work, false), Caption()) << "the song was saved before the bundle, as asked";

    // With room on the disk the bundle is replaced; the song's clip plays
    // its own wave file again, as a File Save shows.
    EmptyDisk();
    const Said replacing = SaveAs(bundle);
    EXPECT_EQ(1u, replacing.size()) << "only the question whether to replace the bundle: " << SavesSaid(replacing);
    const std::string replaced = SavesFileBytes(bundle);
    EXPECT_NE(old, replaced);
    EXPECT_NE(std::string::npos, replaced.find("Changed"));
    EXPECT_EQ((std::set<std::string>{m_token + "-song.bun"}), FolderFileNames(m_disk));
    ASSERT_TRUE(Change());
    EXPECT_EQ("", SavesSaid(Save(work)));
    EXPECT_NE(std::string::npos, SavesFileBytes(work).find(wave));

    // The bundle opens: a song still to be saved, with no box.
    EXPECT_EQ("", SavesSaid(Reopen(bundle)));
    EXPECT_EQ(std::string("(Untitled)* - Norvanta Zelta Brix"), Caption());
}

// A changed song without a file of its own, started from the one the
// program opened by File > New.
class BundleCancelProgram : public SavesProgram
{
protected:
    void SetUp() override
    {
        SavesProgram::SetUp();
        m_start = File(SavesTempFolder(), "start.wrk");
        ASSERT_TRUE(m_program.Start(SaveProgramSongAt(QuarterNotesTune(8), m_start)));
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_NEW, 0);
        ASSERT_TRUE(m_program.WaitFor([&] { return Caption() == kUntitled; })) << Caption();
        ASSERT_TRUE(Change());
        ASSERT_EQ(kUntitledChanged, Caption());
    }

    static constexpr const char* kUntitled = "(Untitled)  - Norvanta Zelta Brix";
    static constexpr const char* kUntitledChanged = "(Untitled)* - Norvanta Zelta Brix";
    std::string m_start;
};

TEST_F(BundleCancelProgram, ACancelWhereTheBundleAsksToSaveTheSongFirstKeepsTheChangedSong)
{
    const std::string bundle = File(SavesTempFolder(), "bund1.bun");
    const struct
    {
        const char* command;
        UINT id;
    } commands[] = {{"File > New", CMD_FILE_NEW}, {"File > Open", CMD_FILE_OPEN}, {"File > Exit", CMD_FILE_EXIT}};
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.command);
        ::PostMessageA(m_program.Frame(), WM_COMMAND, c.id, 0);
        // Open asks about the changes once its file is chosen.
        if (c.id == CMD_FILE_OPEN)
        {
            HWND open = FileDialog();
            ASSERT_NE(nullptr, open) << "File > Open showed no dialog";
            ASSERT_TRUE(ChooseInFileDialog(open, m_start));
        }
        std::string text;
        HWND question = NextBox(&text);
        ASSERT_NE(nullptr, question) << "nothing asked about the changes";
        EXPECT_NE(std::string::npos, text.find(LoadProgramString(IDS_SAVE_CHANGES))) << text;
        ASSERT_TRUE(Answer(question, IDYES));

        // Save As a bundle, which asks to save the song first: Cancel.
        HWND dialog = FileDialog();
        ASSERT_NE(nullptr, dialog) << "Yes showed no save dialog";
        HWND types = ::GetDlgItem(dialog, cmb1);
        ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(SaveBundle - 1), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        ASSERT_TRUE(ChooseInFileDialog(dialog, bundle));
        HWND first = NextBox(&text);
        ASSERT_NE(nullptr, first) << "the bundle did not ask to save the song first";
        EXPECT_NE(std::string::npos, text.find("must be saved before the bundle file can be written")) << text;
        ASSERT_TRUE(Answer(first, IDCANCEL));

        // Nothing saved: the program stays with the song, still changed.
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
        ASSERT_TRUE(m_program.Running()) << "the program ended";
        EXPECT_TRUE(m_program.Dialogs().empty()) << ProgramBoxText(m_program.Dialogs()[0]);
        EXPECT_EQ(kUntitledChanged, Caption());
        EXPECT_FALSE(SavesFileExists(bundle));
    }
}

// Files of the user's named like a save's own beside a work file: a File
// Save that fails on the full disk and one that succeeds leave them whole.
TEST_F(SaveFullDiskProgram, FilesOfTheUsersNamedLikeTheSavesOwnStayThroughFailedAndDoneSaves)
{
    CSeq* song = SavesTune(2500);
    ASSERT_NE(nullptr, song);
    const std::string path = SaveProgramSongAt(song, File(m_disk, "when.wrk"));
    ASSERT_FALSE(path.empty());
    const std::string old = SavesFileBytes(path);
    const std::vector<std::string> users = {path + ".new", path + ".old"};
    for (const std::string& user : users)
    {
        std::ofstream(user, std::ios::binary) << "the user's own notes in " << user;
        m_files.push_back(user);
    }
    ASSERT_TRUE(m_program.Start(path));
    ASSERT_TRUE(Change(true));

    FillDisk(8192);
    ExpectNotSavedAndKept(Save(path), path, old);
    EXPECT_EQ(CaptionOf(path, true), Caption());
    for (const std::string& user : users)
        EXPECT_EQ("the user's own notes in " + user, SavesFileBytes(user)) << "a failed save took it";

    EmptyDisk();
    EXPECT_EQ("", SavesSaid(Save(path)));
    EXPECT_NE(std::string::npos, SavesFileBytes(path).find("Changed"));
    EXPECT_EQ(CaptionOf(path, false), Caption());
    for (const std::string& user : users)
        EXPECT_EQ("the user's own notes in " + user, SavesFileBytes(user)) << "a save took it";
    EXPECT_EQ((std::set<std::string>{m_token + "-when.wrk", m_token + "-when.wrk.new", m_token + "-when.wrk.old"}),
              FolderFileNames(m_disk));
}

// A disk that takes no new file: File Save asks before it writes over the
// song's file in place. No keeps the file; Yes writes it in place (a file
// another program holds is kept and named as the reason), and when that
// fails too the box says the old file is damaged; the song stays.
TEST_F(SaveFullDiskProgram, WhereNoNewFileCanBeMadeFileSaveAsksBeforeWritingOverTheFile)
{
    CSeq* song = SavesTune(2500);
    ASSERT_NE(nullptr, song);
    const std::string path = SaveProgramSongAt(song, File(m_disk, "inplace.wrk"));
    ASSERT_FALSE(path.empty());
    const std::string old = SavesFileBytes(path);
    ASSERT_TRUE(m_program.Start(path));
    ASSERT_TRUE(Change(true));
    TakeEveryFileSlot();
    char question[MAX_PATH + 1024] = "";
    std::snprintf(question, sizeof question, LoadProgramString(IDS_SAVE_WRITE_IN_PLACE).c_str(), path.c_str());

    // No: nothing written, nothing more said.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
    Said said = AnswerBoxes(Answered(), IDNO);
    ASSERT_EQ(1u, said.size()) << SavesSaid(said);
    EXPECT_NE(std::string::npos, said[0].find(question)) << said[0];
    EXPECT_TRUE(SavesFileBytes(path) == old);
    EXPECT_EQ(m_filesBeforeSave, FolderFileNames(m_disk));
    EXPECT_EQ(CaptionOf(path, true), Caption());

    // Yes while another program holds the file: it is not even opened, and
    // the box says why and that the file is kept.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
    said = AnswerBoxes([](const Said& boxes) { return boxes.size() >= 2; });
    ::CloseHandle(held);
    ASSERT_EQ(2u, said.size()) << SavesSaid(said);
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), path.c_str());
    EXPECT_NE(std::string::npos, said[1].find(LoadProgramString(IDS_FILE_IN_USE) + "\n\n" + kept)) << said[1];
    EXPECT_TRUE(SavesFileBytes(path) == old);

    // Yes, with room for the bytes: saved in place.
    said = Save(path);
    ASSERT_EQ(1u, said.size()) << SavesSaid(said);
    EXPECT_NE(std::string::npos, said[0].find(question)) << said[0];
    EXPECT_NE(std::string::npos, SavesFileBytes(path).find("Changed"));
    EXPECT_EQ(CaptionOf(path, false), Caption());

    // Yes, with no room for the bytes either (the song grew by more than
    // the old file and the room left): the box says the file is damaged,
    // and the song is still to be saved.
    ASSERT_TRUE(m_program.Execute("(do (int u 2) (while (< u 50) (do (TrackName \"" + std::string(150, 'h') +
                                  "\" u) (++ u))))"));
    ASSERT_TRUE(m_program.Execute("(TrackName \"Changed again\" 1)"));
    FreeFileSlot();
    FillDisk(2048);
    // The file changes as it is written over: done once both boxes came.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
    said = AnswerBoxes([](const Said& boxes) { return boxes.size() >= 2; });
    ASSERT_EQ(2u, said.size()) << SavesSaid(said);
    char damaged[MAX_PATH + 512] = "";
    std::snprintf(damaged, sizeof damaged, LoadProgramString(IDS_SAVE_OLD_FILE_DAMAGED).c_str(), path.c_str());
    EXPECT_NE(std::string::npos, said[1].find(LoadProgramString(IDS_CANNOT_WRITE_FILE) + "\n\n" + damaged))
        << said[1];
    EXPECT_EQ(CaptionOf(path, true), Caption());

    // With room again the song, whole in the program, is saved beside.
    EmptyDisk();
    FreeEveryFileSlot();
    EXPECT_EQ("", SavesSaid(Save(path)));
    EXPECT_NE(std::string::npos, SavesFileBytes(path).find("Changed again"));
    EXPECT_EQ(CaptionOf(path, false), Caption());
}

// Save As a metafile onto the full disk over an earlier one: its MIDI file
// and the metafile stay as they were.
TEST_F(SaveFullDiskProgram, SaveAsAMetafileKeepsTheEarlierFilesWhenTheDiskFills)
{
    CSeq* song = SavesTune(2500);
    ASSERT_NE(nullptr, song);
    const std::string work = File(SavesTempFolder(), "streamed.wrk");
    ASSERT_TRUE(m_program.Start(SaveProgramSongAt(song, work)));
    const std::string metafile = File(m_disk, "song.rts");
    const std::string midi = File(m_disk, "song.mid");
    SaveAs(metafile);
    const std::string oldMetafile = SavesFileBytes(metafile);
    const std::string oldMidi = SavesFileBytes(midi);
    ASSERT_NE(std::string::npos, oldMetafile.find("song.mid")) << "no metafile written";
    ASSERT_EQ("MThd", oldMidi.substr(0, 4));

    ASSERT_TRUE(Change(true));
    FillDisk(8192);
    const Said boxes = SaveAs(metafile);
    ExpectNotSavedAndKept(boxes, midi, oldMidi);
    EXPECT_TRUE(SavesFileBytes(metafile) == oldMetafile) << "the metafile changed";
    EXPECT_EQ(CaptionOf(work, true), Caption()) << "the song keeps its name and is still to be saved";
}

} // namespace
