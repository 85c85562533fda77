// File Open of a work file whose audio has another sample rate than the
// audio held by the clipboard song, through the real audio engine on the
// sound-card driver: the question, what each answer leaves behind, and no
// question when the clipboard holds no audio.
#include "src32/wnx/shell/tests/SongFileFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/files/BufDiskFile.h"

namespace {

const long kOwnRate = 44100;   // the clipboard's audio and the first song
const long kOtherRate = 22050; // the file opened afterwards
const int kClipSamples = 600;

// The samples of every clip of song, track by track.
std::vector<std::vector<int16_t>> SongClips(CSeq* song)
{
    std::vector<std::vector<int16_t>> clips;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            for (int e = 0; e < stream->GetLength(); ++e)
            {
                const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent();
                if (!clip)
                    continue;
                std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
                EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data())) << std::hex << theAudHR;
                clips.push_back(samples);
            }
        }
    }
    return clips;
}

std::vector<int16_t> Ramp(int base)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < kClipSamples; ++i)
        samples.push_back(static_cast<int16_t>(base + i));
    return samples;
}

// The work files are made on the engine's test driver, which takes any
// rate; the sound-card driver keeps the first rate it is given.
class OpenRateQuestion : public SongFileFixture
{
protected:
    void SetUp() override
    {
        SongFileFixture::SetUp();
        g_hInstance = ::GetModuleHandleA(nullptr);
        {
            CTestDriverLibrary testDriver;
            ASSERT_TRUE(testDriver.IsLoaded()) << AudTestDriverPath();
            TestDriverSetup setup;
            TestDriverDefaultSetup(&setup);
            setup.diskFiles = 1;
            testDriver.Setup(setup);
            ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 4));
            UseOwnDataFolder();
            WriteAudioSong("own-rate.wrk", {{"own.wav", kOwnRate, 100}});
            WriteAudioSong("other-rate.wrk", {{"other.wav", kOtherRate, -200}});
            // Clips of two rates: no rate suits the whole file.
            WriteAudioSong("two-rates.wrk", {{"two1.wav", kOtherRate, 7}, {"two2.wav", kOwnRate, 9}});
            CloseAudioEngine();
        }
        m_driver.reset(new CDriverCopy("rate_question"));
    }
    void TearDown() override
    {
        // Songs hold clips: they go before the engine closes.
        CTransport::SetPlaySeq(nullptr);
        // The application selection belongs to the song that goes.
        DestroyAppSelection();
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = CSeq::Create();
        ClearClipboardSong();
        CloseAudioEngine();
        m_driver.reset();
        SongFileFixture::TearDown();
    }

    // The engine on a copy of the sound-card driver of the fixture's own:
    // its rate is not fixed yet.
    void OpenSoundCardEngine()
    {
        // The driver lists the system's audio filters, registered under the
        // real classes key, which the sandbox hides.
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        const AudStatus opened = AudOpen(m_driver->Path().c_str(), 1, 4);
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_classes);
        ASSERT_EQ(AudStatusOk, opened);
        ASSERT_NE(nullptr, CAudEngine::GetWaveDev());
        UseOwnDataFolder();
    }
    static void CloseAudioEngine()
    {
        CFileRef::OnExit();
        while (CAudEngine::GetOpenCount() > 0)
            AudClose();
    }
    void UseOwnDataFolder()
    {
        lstrcpynA(theAudCfg.m_szDataDir, m_folder.c_str(), CAudConfig::FolderSize);
        AudClearHR();
    }

    struct ClipWave
    {
        const char* wave;
        long rate;
        int base;
    };
    // A work file of one audio track holding one clip after another, each
    // over a new wave file of ramp samples at its rate.
    void WriteAudioSong(const char* name, std::initializer_list<ClipWave> clips)
    {
        CSeq* song = CSeq::Create();
        CTrack* track = CTrack::Create(song, 1);
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        long time = 0;
        for (const ClipWave& source : clips)
        {
            const std::string wavePath = Path(source.wave);
            ASSERT_TRUE(PictureTestWriteWave(wavePath, Ramp(source.base), static_cast<uint32_t>(source.rate)));
            CAudEvent* clip = CAudEvent::Create();
            CRegion region;
            ASSERT_EQ(1, region.Init(wavePath.c_str())) << std::hex << theAudHR;
            ASSERT_EQ(1, CAudEventImp::AllocImp(clip->GetImpRef()));
            ASSERT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
            CEvent event(clip->CreateClone());
            event.SetTime(time);
            stream->InsertAt(stream->IndexForTimeGT(time), event);
            CAudEvent::Destroy(clip);
            time += 960;
        }
        CBufDiskFile file(8192);
        ASSERT_TRUE(file.Open(Path(name).c_str(), CFile::OpenCreate));
        EXPECT_EQ(CSeq::Ok, song->Save(file));
        file.Close();
        CSeq::Destroy(song);
    }

    std::unique_ptr<CDriverCopy> m_driver;
};

enum class Clipboard
{
    Empty,     // no clipboard song
    NoAudio,   // a clipboard song of notes only
    WithAudio, // a clipboard song holding audio at the first song's rate
};

struct OpenCase
{
    const char* name;
    const char* file;
    Clipboard clipboard;
    int answer;                      // to the question, when asked
    std::vector<UINT> boxes;         // the texts shown, in order
    bool opened;                     // the file became the current song
    long rate;                       // the engine's rate afterwards
};

TEST_F(OpenRateQuestion, TheQuestionComesOnlyWithClipboardAudioAndEachAnswerDoesItsPart)
{
    const std::vector<OpenCase> cases = {
        {"clipboard audio, Yes", "other-rate.wrk", Clipboard::WithAudio, IDYES, {IDS_CLIPBOARD_RATE_QUESTION},
         true, kOtherRate},
        {"clipboard audio, No", "other-rate.wrk", Clipboard::WithAudio, IDNO,
         {IDS_CLIPBOARD_RATE_QUESTION, IDS_CANNOT_OPEN_FILE}, false, kOwnRate},
        {"no clipboard song", "other-rate.wrk", Clipboard::Empty, IDCANCEL, {}, true, kOtherRate},
        {"clipboard of notes", "other-rate.wrk", Clipboard::NoAudio, IDCANCEL, {}, true, kOtherRate},
        // The read after Yes still finds two rates: asked once, then the
        // file cannot be opened, and the kept song keeps its rate.
        {"two rates, clipboard audio, Yes", "two-rates.wrk", Clipboard::WithAudio, IDYES,
         {IDS_CLIPBOARD_RATE_QUESTION, IDS_CANNOT_OPEN_FILE}, false, kOwnRate},
        {"two rates, no clipboard song", "two-rates.wrk", Clipboard::Empty, IDCANCEL, {IDS_CANNOT_OPEN_FILE}, false,
         kOwnRate},
    };
    for (const OpenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenSoundCardEngine();
        // The first song fixes the sound card's rate.
        ASSERT_TRUE(OpenFileCommand(Path("own-rate.wrk").c_str()));
        ASSERT_EQ(kOwnRate, CAudTransport::GetSampleRate());
        switch (c.clipboard)
        {
        case Clipboard::Empty:
            ClearClipboardSong();
            break;
        case Clipboard::NoAudio:
        {
            ASSERT_TRUE(CreateClipboardSong());
            CStream* notes = CStream::Create(CTrack::Create(ClipboardSong.song, 1), 1, CStream::RecordInTrack);
            CEvent note(CEvent::Note);
            note.SetKey(60);
            notes->Append(note);
            break;
        }
        case Clipboard::WithAudio:
            ASSERT_TRUE(LoadMergeFile(Path("own-rate.wrk").c_str()));
            ASSERT_TRUE(ClipboardSongHasAudio(ClipboardSong.song));
            break;
        }
        CSeq* before = CurrentSeq;
        const auto beforeClips = SongClips(before);
        ChangeCounter = 0; // no question about changes in the way

        s_boxes.clear();
        s_answer = c.answer;
        const bool opened = OpenFileCommand(Path(c.file).c_str());

        EXPECT_EQ(c.opened, opened);
        ASSERT_EQ(c.boxes.size(), s_boxes.size());
        for (size_t i = 0; i < s_boxes.size(); ++i)
            EXPECT_EQ(Text(c.boxes[i]), s_boxes[i].text) << i;
        if (!s_boxes.empty() && c.boxes[0] == IDS_CLIPBOARD_RATE_QUESTION)
        {
            EXPECT_EQ(Text(IDS_FILE_LOAD_CAPTION), s_boxes[0].caption);
            EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), s_boxes[0].type & (MB_TYPEMASK | MB_ICONMASK));
        }
        EXPECT_EQ(c.rate, CAudTransport::GetSampleRate());
        if (c.opened)
        {
            EXPECT_NE(before, CurrentSeq);
            EXPECT_EQ(std::vector<std::vector<int16_t>>{Ramp(-200)}, SongClips(CurrentSeq));
            EXPECT_EQ(Path(c.file), GetSongFileName(SongFullPath));
        }
        else
        {
            EXPECT_EQ(before, CurrentSeq) << "a file not opened keeps the current song";
            EXPECT_EQ(beforeClips, SongClips(CurrentSeq));
        }
        if (c.clipboard == Clipboard::WithAudio)
            EXPECT_EQ(c.answer == IDNO, ClipboardSong.song != nullptr) << "Yes empties the clipboard";
        if (c.clipboard == Clipboard::WithAudio && c.answer == IDNO)
            EXPECT_TRUE(ClipboardSongHasAudio(ClipboardSong.song));

        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(CurrentSeq);
        CurrentSeq = CSeq::Create();
        ClearClipboardSong();
        CloseAudioEngine();
    }
}

} // namespace
