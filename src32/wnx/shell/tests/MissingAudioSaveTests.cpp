// Saves of a song read while one of its wave files was missing, in the forms
// that cannot keep the clip's link: the older work-file format (which embeds
// each clip's audio) and the bundle (which carries it). Each asks first,
// naming the file; Cancel writes nothing, OK writes silence in the missing
// file's place and leaves the song's links as they were.
#include "src32/wnx/shell/tests/AudioSongSandbox.h"

#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/bundle/BundleSong.h"
#include "src32/wnx/shell/bundle/BundleWriteCommand.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/MissingAudio.h"
#include "src32/wnx/shell/file/SongName.h"
#include "util/files/BufDiskFile.h"

namespace {

// Saves one song twice per test, first answering Cancel and then OK, and compares the box, the
// file on disk and the samples read back. The fixture builds a song of two clips, saves it with
// links, moves the first wave file away and loads the song again, so m_song holds one clip without
// its audio and one whole clip. Recorded boxes are emptied just before a save and taken just after
// it, so the count belongs to that save. At the end the song is written once more as a linked work
// file to see which names it still refers to.
const int kGoneSamples = 300, kKeptSamples = 200;

// The program around the bundle command of these tests.
class CMissingAudioBundleHost : public IBundleWriteHost
{
public:
    bool CurrentSongChanged() override { return false; }
    std::string CurrentSongTitle() override { return "Linked.wrk"; }
    bool SaveCurrentSong() override { return true; }
    HWND BoxOwner() override { return nullptr; }
    // The bundle test compares this text with the caption of the recorded box, so it must differ
    // from the captions the shell uses itself.
    std::string BoxCaption() override { return "Missing audio test"; }
};

// Works on inherited state: m_data is the folder for the files, m_song the song under test,
// s_boxes the recorded boxes and s_okCancelAnswer the button they return.
class MissingAudioSave : public AudioSongSandbox
{
protected:
    void SetUp() override
    {
        AudioSongSandbox::SetUp();
        // A fatal assertion in the base set-up ends only that function, so without this check the
        // songs below would be built on a half-made sandbox.
        if (HasFatalFailure())
            return;
        // Two audio tracks, each a clip over a wave file of the data folder;
        // the song read back once the first file was moved away.
        CSeq* song = CSeq::Create();
        // The two clips differ in length and in sample values, so what is read back tells which
        // clip it came from and whether it was silenced.
        AddClip(song, 1, "gone.wav", ClipTestRamp(100, kGoneSamples));
        AddClip(song, 2, "kept.wav", ClipTestRamp(-900, kKeptSamples));
        const std::string image = m_data / "linked.wrk";
        {
            CBufDiskFile file;
            ASSERT_TRUE(file.Open(image.c_str(), CFile::OpenCreate));
            // WorkFile stores links to the wave files, not their audio. That is why the load below
            // can find one missing.
            song->SetFileType(CSeq::WorkFile);
            ASSERT_EQ(CSeq::Ok, song->Save(file));
            file.Close();
        }
        // The order matters: the song is saved while both files exist, then the first is renamed,
        // and only then is the song loaded. The renamed file stays in the folder, so a test can
        // put it back.
        CSeq::Destroy(song);
        ASSERT_TRUE(::MoveFileA(Gone().c_str(), (Gone() + ".away").c_str()));
        CSeq::Destroy(m_song);
        m_song = CSeq::Create();
        // SaveSongFileAs is given no song, so CurrentSeq has to point at the same song as m_song.
        CurrentSeq = m_song;
        // AudioMissing is a result that still leaves a usable song; the tests go on with what was
        // loaded.
        ASSERT_EQ(CSeq::AudioMissing, Load(m_song, image));
    }

    std::string Gone() const { return m_data / "gone.wav"; }

    // Writes the samples to a wave file, makes a region over it, pastes the region at position 0
    // of a new clip and puts that clip as the first event into a new track. It returns void
    // because the ASSERT macros leave with a plain return.
    void AddClip(CSeq* song, int number, const char* name, const std::vector<int16_t>& samples)
    {
        const std::string path = m_data / name;
        ASSERT_TRUE(PictureTestWriteWave(path, samples));
        CRegion region;
        ASSERT_EQ(1, region.Init(path.c_str())) << std::hex << theAudHR;
        CAudEvent* clip = CAudEvent::Create();
        // The implementation object has to exist before GetImp() can be used for the paste.
        ASSERT_EQ(1, CAudEventImp::AllocImp(clip->GetImpRef()));
        ASSERT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
        CTrack* track = CTrack::Create(song, number);
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        stream->InsertAt(0, CEvent(clip));
    }

    // Returns -1 when the file cannot be opened, otherwise what CSeq::Load reports.
    static int Load(CSeq* song, const std::string& path)
    {
        CBufDiskFile file;
        if (!file.Open(path.c_str(), CFile::OpenRead))
            return -1;
        const int result = song->Load(file, path.c_str());
        file.Close();
        return result;
    }

    // The samples of every clip of song, track by track.
    static std::vector<std::vector<int16_t>> SongSamples(CSeq* song)
    {
        std::vector<std::vector<int16_t>> all;
        CIntToTrackPtrDict* tracks = song->GetTracks();
        for (int t = 0; t < tracks->GetCount(); ++t)
        {
            CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
            for (int s = 0; s < streams->GetCount(); ++s)
                for (int e = 0; e < streams->GetAt(s)->GetLength(); ++e)
                    if (const CAudEvent* clip = streams->GetAt(s)->GetRefAt(e, nullptr).GetAudEvent())
                        all.push_back(Samples(clip));
        }
        return all;
    }

    // The files a work file of song names, as the song is now.
    std::vector<std::string> SavedReferences(CSeq* song)
    {
        const std::string path = m_data / "references.wrk";
        {
            CBufDiskFile file;
            EXPECT_TRUE(file.Open(path.c_str(), CFile::OpenCreate));
            // The save needs the linking format, but the song may be set to the older one, so its
            // type is put back afterwards and the check leaves the song as it was.
            const CSeq::FileType kept = song->GetFileType();
            song->SetFileType(CSeq::WorkFile);
            EXPECT_EQ(CSeq::Ok, song->Save(file));
            song->SetFileType(kept);
            file.Close();
        }
        CBufDiskFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::OpenRead));
        // The names are read from the file just written, not from the song in memory. The array
        // receives allocated strings, which the loop below deletes after copying them.
        CSeq::CStringPtrArray paths;
        EXPECT_EQ(CSeq::Ok, CSeq::GetAudioFileReferences(file, paths, 0));
        file.Close();
        std::vector<std::string> names;
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            std::string name = static_cast<const char*>(*paths.GetAt(i));
            // Keeps what follows the last backslash, so a path ending in \gone.wav gives
            // "gone.wav". Without a backslash find_last_of gives npos, npos + 1 wraps to 0 and the
            // whole name stays.
            names.push_back(name.substr(name.find_last_of('\\') + 1));
            delete paths.GetAt(i);
        }
        return names;
    }

    // The boxes shown since the last call.
    static std::vector<Box> TakeBoxes()
    {
        std::vector<Box> boxes = s_boxes;
        s_boxes.clear();
        return boxes;
    }
};

// A save that cannot keep the link, run with the answer given; whether the
// save reported success.
struct MissingSaveCase
{
    const char* name;
    int answer;
    bool written;
};
// Cancel runs first on the same song, so the OK case also shows that a declined save left the song
// fit to be saved.
const MissingSaveCase kMissingSaveCases[] = {{"Cancel", IDCANCEL, false}, {"OK", IDOK, true}};

TEST_F(MissingAudioSave, TheOlderFormatAsksAndSavesSilenceForTheMissingFile)
{
    const std::vector<std::string> missing = {Gone()};
    std::vector<std::string> found = MissingAudioFiles(m_song);
    ASSERT_EQ(1u, found.size());
    // Compared without regard to case, as Windows treats file names.
    EXPECT_EQ(0, lstrcmpiA(Gone().c_str(), found[0].c_str()));
    for (const MissingSaveCase& c : kMissingSaveCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = m_data / (std::string("older-") + c.name + ".wrk");
        m_song->SetFileType(CSeq::WorkFileV2);
        SetSongFileName("");
        s_okCancelAnswer = c.answer;
        TakeBoxes();
        EXPECT_EQ(c.written, SaveSongFileAs(true, path.c_str()));
        const std::vector<Box> boxes = TakeBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(MissingAudioQuestionText(Text(IDS_OLDER_FORMAT_MISSING_AUDIO).c_str(), missing), boxes[0].text);
        // The second button, Cancel, is the default, so pressing Enter by habit does not replace
        // audio with silence.
        EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2), boxes[0].type);
        // The case name is part of the path, so a file found here can only come from this case.
        EXPECT_EQ(c.written, ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!c.written)
            continue;
        CSeq* older = CSeq::Create();
        EXPECT_EQ(CSeq::Ok, Load(older, path)) << "the older format holds the audio itself";
        // The missing clip comes back as 300 zeros, so it keeps its length; the other comes back
        // with its 200 samples unchanged.
        EXPECT_EQ((std::vector<std::vector<int16_t>>{std::vector<int16_t>(kGoneSamples, 0),
                                                      ClipTestRamp(-900, kKeptSamples)}),
                  SongSamples(older));
        CSeq::Destroy(older);
    }
    EXPECT_EQ((std::vector<std::string>{"gone.wav", "kept.wav"}), SavedReferences(m_song))
        << "the song still names its files";

    // Without a missing file nothing is asked.
    ASSERT_TRUE(::MoveFileA((Gone() + ".away").c_str(), Gone().c_str()));
    CSeq* whole = CSeq::Create();
    ASSERT_EQ(CSeq::Ok, Load(whole, m_data / "linked.wrk"));
    // CurrentSeq moves to the new song before the old one is destroyed, so it does not point at a
    // deleted song.
    CurrentSeq = whole;
    CSeq::Destroy(m_song);
    m_song = whole;
    m_song->SetFileType(CSeq::WorkFileV2);
    TakeBoxes();
    EXPECT_TRUE(SaveSongFileAs(true, (m_data / "older-whole.wrk").c_str()));
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MissingAudioSave, ABundleAsksAndHoldsSilenceForTheMissingFile)
{
    // Taken before the first write, so the comparison at the end covers both the declined and the
    // written bundle.
    const std::vector<std::vector<int16_t>> before = SongSamples(m_song);
    for (const MissingSaveCase& c : kMissingSaveCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = m_data / (std::string("song-") + c.name + ".bun");
        s_okCancelAnswer = c.answer;
        TakeBoxes();
        CMissingAudioBundleHost host;
        // Cancel is no save.
        EXPECT_EQ(c.written ? BundleCommandWritten : BundleCommandDeclined, WriteBundle(m_song, path.c_str(), host));
        const std::vector<Box> boxes = TakeBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(MissingAudioQuestionText(kBundleMissingAudioText, {Gone()}), boxes[0].text);
        EXPECT_EQ("Missing audio test", boxes[0].caption);
        EXPECT_EQ(c.written, ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!c.written)
            continue;
        CSeq* bundled = CSeq::Create();
        // gone.wav is still moved away here, so the bundle has to supply the audio for both clips
        // by itself.
        EXPECT_TRUE(LoadBundle(bundled, path.c_str())) << std::hex << theAudHR;
        EXPECT_EQ((std::vector<std::vector<int16_t>>{std::vector<int16_t>(kGoneSamples, 0),
                                                      ClipTestRamp(-900, kKeptSamples)}),
                  SongSamples(bundled));
        CSeq::Destroy(bundled);
    }
    EXPECT_EQ(before, SongSamples(m_song));
    EXPECT_EQ((std::vector<std::string>{"gone.wav", "kept.wav"}), SavedReferences(m_song))
        << "the song's clips are linked to their own files again";
}

TEST_F(MissingAudioSave, TheQuestionNamesTenFilesAndCountsTheRest)
{
    std::vector<std::string> files;
    std::string named;
    for (int i = 1; i <= 12; ++i)
    {
        files.push_back("D:\\WaveData\\take" + std::to_string(i) + ".wav");
        // Of the 12 files take1 to take10 are named, one per line; take11 and take12 are left to
        // the count, 12 - 10 = 2.
        if (i <= 10)
            named += files.back() + "\n";
    }
    EXPECT_EQ("Missing:\n" + named + "(and 2 more)\n.", MissingAudioQuestionText("Missing:\n%s.", files));
    // With a single file the list is just its name and a line break, with no counting line.
    EXPECT_EQ("Missing:\nD:\\a.wav\n.", MissingAudioQuestionText("Missing:\n%s.", {"D:\\a.wav"}));
}

} // namespace
