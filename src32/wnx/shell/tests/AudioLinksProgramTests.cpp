// A song whose wave files are moved away, opened and saved in the running
// NORVBRIX.EXE as a person does it, through File > Open and the Save As
// dialog: the song keeps its links to the missing files, so the file saved
// names them again (also when it is opened and saved once more while they
// are still away), and once the files are back it opens without a word and
// plays them (its audio, written into a bundle by the program, holds their
// samples). The forms that cannot keep the links (the older work-file
// format, the bundle) ask first, naming the files.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/tests/ProgramPictures.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "util/files/BufDiskFile.h"

namespace {

// The box at the open says what now happens to the clips of missing files.
const char kMissingBox[] = "Some external audio files could not be found.  The song keeps its links to them: their "
                           "clips play silence until the files are back and the song is opened again.";
const char kOlderFormatQuestion[] = "The Norvanta 3.0 format keeps the audio inside the song file";
const char kBundleQuestion[] = "A bundle carries the audio of its song";

// The wave files of the test: one in the program's data folder (the song
// names it by its name alone) and one in a folder of the test's own (named
// by its full path); the song that uses them, and every file the test and
// the program make of them, all named after this process and removed at
// the end.
class LinkedWaves
{
public:
    LinkedWaves() : m_token("nxlinks-" + std::to_string(::GetCurrentProcessId())), m_folder("nxlinks")
    {
        CAudConfig config;
        if (config.UpdateData(0))
            m_dataFolder = config.m_szDataDir;
        if (!m_dataFolder.empty() && m_dataFolder.back() == '\\')
            m_dataFolder.pop_back();
        ::CreateDirectoryA(m_dataFolder.c_str(), nullptr);
    }
    ~LinkedWaves()
    {
        for (const std::string& wave : Waves())
        {
            ::DeleteFileA(wave.c_str());
            ::DeleteFileA((wave + ".away").c_str());
        }
        // The picture of the test's own file is named after its folder,
        // whose "_" becomes "-" there too.
        RemoveProgramPictures(m_token);
    }
    LinkedWaves(const LinkedWaves&) = delete;
    LinkedWaves& operator=(const LinkedWaves&) = delete;

    std::vector<std::string> Waves() const
    {
        return {m_dataFolder + "\\" + m_token + "-data.wav", m_folder / "own.wav"};
    }
    const std::vector<std::vector<int16_t>>& Samples() const { return m_samples; }
    std::string Path(const std::string& name) const { return m_folder / name; }

    // The song of two audio tracks, one clip over each wave file, saved as
    // a work file of the test's folder; empty when it cannot be made.
    std::string SaveSong()
    {
        m_samples = {ClipTestRamp(1000, 700), ClipTestRamp(-5000, 900)};
        CSeq* song = CSeq::Create();
        if (!song || m_dataFolder.empty())
            return std::string();
        bool made = true;
        for (int i = 0; i < 2 && made; ++i)
        {
            CTrack* track = CTrack::Create(song, i + 1);
            CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
            CAudEvent* clip = stream ? MakeClip(Waves()[static_cast<size_t>(i)], m_samples[static_cast<size_t>(i)], i == 1)
                                     : nullptr;
            made = clip != nullptr;
            if (!made)
                break;
            track->SetPort(-1);
            CEvent event(clip);
            event.SetTime(0);
            made = stream->Append(event) != 0;
        }
        const std::string path = Path("song.wrk");
        song->SetFileType(CSeq::WorkFile);
        CBufDiskFile file;
        made = made && file.Open(path.c_str(), CFile::OpenCreate) && song->Save(file) == CSeq::Ok;
        file.Close();
        CSeq::Destroy(song);
        return made ? path : std::string();
    }

    // Moves the wave files away, or back.
    bool MoveWaves(bool away) const
    {
        for (const std::string& wave : Waves())
        {
            const std::string moved = wave + ".away";
            if (!(away ? ::MoveFileA(wave.c_str(), moved.c_str()) : ::MoveFileA(moved.c_str(), wave.c_str())))
                return false;
        }
        return true;
    }

    // The wave files a saved work file names, by their file names.
    static std::vector<std::string> References(const std::string& path)
    {
        std::vector<std::string> names;
        CBufDiskFile file;
        if (!file.Open(path.c_str(), CFile::OpenRead))
            return names;
        CSeq::CStringPtrArray paths;
        const CSeq::FileResult result = CSeq::GetAudioFileReferences(file, paths, 0);
        file.Close();
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            const std::string full = static_cast<const char*>(*paths.GetAt(i));
            names.push_back(full.substr(full.find_last_of('\\') + 1));
            delete paths.GetAt(i);
        }
        if (result != CSeq::Ok)
            names.push_back("(result " + std::to_string(result) + ")");
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names References gives for the test's song.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names = {m_token + "-data.wav", "own.wav"};
        for (std::string& name : names)
            CharLowerA(&name[0]);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static CAudEvent* MakeClip(const std::string& path, const std::vector<int16_t>& samples, bool own)
    {
        if (!PictureTestWriteWave(path, samples, 44100))
            return nullptr;
        CRegion region;
        if (region.Init(path.c_str()) != 1)
            return nullptr;
        // Neither file is ever deleted with its clip; the test's own is used
        // where it lies, named by its path.
        region.GetFileRef()->SetAutoDelete(FALSE);
        region.GetFileRef()->SetExternal(own ? TRUE : FALSE);
        CAudEvent* clip = CAudEvent::Create();
        if (!clip || CAudEventImp::AllocImp(clip->GetImpRef()) != 1 || clip->GetImp()->PasteRegion(region, 0) != 1)
            return nullptr;
        return clip;
    }

    std::string m_token;
    CAudTestFolder m_folder;
    std::string m_dataFolder;
    std::vector<std::vector<int16_t>> m_samples;
};

// The samples of a bundle's wave data (its RIFF form's "data" chunk).
std::vector<int16_t> BundleSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::string(&bytes[at], 4) == "data" && size <= bytes.size() - at - 8)
        {
            samples.resize(size / 2);
            std::memcpy(samples.data(), &bytes[at + 8], samples.size() * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

// Whether samples hold run somewhere, in order.
bool Holds(const std::vector<int16_t>& samples, const std::vector<int16_t>& run)
{
    return std::search(samples.begin(), samples.end(), run.begin(), run.end()) != samples.end();
}

class AudioLinksProgram : public testing::Test
{
protected:
    void TearDown() override { m_program.End(); }

    // The program's file dialog, once it shows; null when none does.
    HWND FileDialog()
    {
        return m_program.DialogWith(cmb1);
    }

    // Fills in the file dialog (the type first, when one is given) and
    // presses its OK; the boxes that follow, each answered with answer.
    std::vector<std::string> CompleteDialog(HWND dialog, const std::string& path, int type, int answer)
    {
        if (type > 0)
        {
            HWND types = ::GetDlgItem(dialog, cmb1);
            ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(type - 1), 0);
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        }
        ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(dialog); })) << "the file dialog stayed";
        return AnswerBoxes(answer);
    }

    // The boxes the program shows until it has finished its command, each
    // answered with answer: looked for once the frame has taken a message
    // again (inside a box's loop, in the percent-done box's updates, or back
    // in its own loop after the command), the percent-done box let be.
    std::vector<std::string> AnswerBoxes(int answer)
    {
        std::vector<std::string> boxes;
        DWORD_PTR reply = 0;
        for (int turn = 0; turn < 8; ++turn)
        {
            ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &reply);
            std::vector<HWND> shown;
            bool working = false;
            if (!m_program.WaitFor([&] {
                    shown.clear();
                    working = false;
                    for (HWND box : m_program.Dialogs())
                    {
                        if (::GetDlgItem(box, IDC_PCT_BAR))
                            working = true;
                        else
                            shown.push_back(box);
                    }
                    return !shown.empty() || working;
                }, 40))
                break;
            if (shown.empty())
            {
                EXPECT_TRUE(m_program.WaitFor([&] {
                    for (HWND box : m_program.Dialogs())
                        if (::GetDlgItem(box, IDC_PCT_BAR))
                            return false;
                    return true;
                })) << "the percent-done box stayed";
                continue;
            }
            for (HWND box : shown)
            {
                boxes.push_back(ProgramBoxText(box));
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, answer) ? answer : IDOK, 0);
                EXPECT_TRUE(m_program.WaitFor([&] { return !::IsWindow(box); })) << boxes.back();
            }
        }
        // The rest of the command, which shows nothing more, is over once
        // the frame answers.
        ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &reply);
        return boxes;
    }

    // File > Open, or File > Save As of the given type of the dialog's
    // list, through the program's dialog; the boxes that follow, each
    // answered with answer.
    std::vector<std::string> FileCommand(int command, const std::string& path, int type = 0, int answer = IDOK)
    {
        EXPECT_TRUE(m_program.Dialogs().empty()) << "a box is up before the command";
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        HWND dialog = FileDialog();
        if (!dialog)
        {
            ADD_FAILURE() << "command " << command << " showed no file dialog";
            return {};
        }
        return CompleteDialog(dialog, path, type, answer);
    }
    std::vector<std::string> OpenByFileOpen(const std::string& path) { return FileCommand(CMD_FILE_OPEN, path); }
    std::vector<std::string> SaveAsType(const std::string& path, int type, int answer = IDOK)
    {
        return FileCommand(CMD_FILE_SAVEAS, path, type, answer);
    }

    static std::string Boxes(const std::vector<std::string>& boxes)
    {
        std::string all;
        for (const std::string& box : boxes)
            all += "[" + box + "] ";
        return all;
    }

    static bool Says(const std::vector<std::string>& boxes, const char* words)
    {
        return boxes.size() == 1 && boxes[0].find(words) != std::string::npos;
    }

    // Declared first, so that it goes after the program has ended.
    LinkedWaves m_waves;
    RunningProgram m_program;
};

TEST_F(AudioLinksProgram, ASongSavedWhileItsWaveFilesAreAwayPlaysThemOnceTheyAreBack)
{
    const std::string song = m_waves.SaveSong();
    ASSERT_FALSE(song.empty());
    ASSERT_EQ(m_waves.Names(), LinkedWaves::References(song));
    CSeq* empty = CSeq::Create();
    ASSERT_TRUE(m_program.Start(SaveProgramSong(empty, "nxlinks-start"))) << "the program did not start";
    // The song without audio that the program started with is opened again
    // before the files are moved away: the program then holds none of them.
    const std::string noAudio = m_program.SongPath();

    // The types of the Save As list that keep the links.
    const struct
    {
        const char* name;
        int type;
        const char* file;
    } kinds[] = {{"Normal", SaveNormal, "normal.wrk"}, {"Template", SaveTemplate, "template.tpl"}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        std::vector<std::string> boxes = OpenByFileOpen(noAudio);
        EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
        ASSERT_TRUE(m_waves.MoveWaves(true));
        boxes = OpenByFileOpen(song);
        EXPECT_TRUE(Says(boxes, kMissingBox)) << Boxes(boxes);

        const std::string saved = m_waves.Path(kind.file);
        boxes = SaveAsType(saved, kind.type);
        EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
        EXPECT_EQ(m_waves.Names(), LinkedWaves::References(saved)) << "the file names the missing files";

        // Opened and saved again while the files are still away.
        boxes = OpenByFileOpen(saved);
        EXPECT_TRUE(Says(boxes, kMissingBox)) << Boxes(boxes);
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_SAVE, 0);
        boxes = AnswerBoxes(IDOK);
        EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
        EXPECT_EQ(m_waves.Names(), LinkedWaves::References(saved)) << "saved again, the file still names them";

        // The files back: the song opens without a word, and the program
        // reads their samples (it writes them into a bundle).
        ASSERT_TRUE(m_waves.MoveWaves(false));
        boxes = OpenByFileOpen(saved);
        EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
        const std::string bundle = m_waves.Path(std::string("found-") + kind.name + ".bun");
        boxes = SaveAsType(bundle, SaveBundle);
        EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
        const std::vector<int16_t> audio = BundleSamples(bundle);
        EXPECT_TRUE(Holds(audio, m_waves.Samples()[0])) << "the data folder's file plays again";
        EXPECT_TRUE(Holds(audio, m_waves.Samples()[1])) << "the file named by its path plays again";
    }

    // The forms that cannot keep the links ask first; Cancel writes nothing.
    std::vector<std::string> boxes = OpenByFileOpen(noAudio);
    EXPECT_TRUE(boxes.empty()) << Boxes(boxes);
    ASSERT_TRUE(m_waves.MoveWaves(true));
    boxes = OpenByFileOpen(song);
    EXPECT_TRUE(Says(boxes, kMissingBox)) << Boxes(boxes);
    const struct
    {
        const char* name;
        int type;
        const char* file;
        const char* question;
    } asking[] = {{"Norvanta 3.0", SaveOldFormat, "older.wrk", kOlderFormatQuestion},
                  {"Bundle", SaveBundle, "missing.bun", kBundleQuestion}};
    for (const auto& kind : asking)
    {
        SCOPED_TRACE(kind.name);
        const std::string path = m_waves.Path(kind.file);
        boxes = SaveAsType(path, kind.type, IDCANCEL);
        ASSERT_TRUE(Says(boxes, kind.question)) << Boxes(boxes);
        std::string text = boxes[0];
        CharLowerA(&text[0]);
        for (std::string wave : m_waves.Waves())
        {
            CharLowerA(&wave[0]);
            EXPECT_NE(std::string::npos, text.find(wave)) << "the question names " << wave;
        }
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str())) << "nothing was written";
    }
}

} // namespace
