// Work files with audio: clips through the audio chunk, the older version's
// embedded wave files, the scaling of older clip velocities, missing wave
// files and effects, and the audio file references of a work file.
#include <gtest/gtest.h>

#include <set>

#include "WorkFileAudioSupport.h"
#include "seqeng/model/tracks/Track.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "util/files/BufDiskFile.h"

using namespace WorkTest;

namespace
{
// A track-properties record (36) of track 1 on the port given, pan 64.
Bytes TrackPropsOnPort(int port)
{
    // The port is written as a signed byte, so negative ports such as -3 reach the reader
    // unchanged. The pan is a fixed 64, so a different pan after loading must come from the port.
    return Image()
        .Record(36)
        .U16(1).Short("Voice").I16(-1).I16(-1).I16(100).I16(64).I8(0).I8(0).I32(0)
        .I8(0).I8(0).Short("").I8(port).I8(0).U8(0).U8(0)
        .End();
}

// Songs made with NewSong or LoadSong stay in m_songs, and TearDown destroys them before the
// engine closes. A test that destroys its songs earlier must also clear m_songs, or they would be
// destroyed twice.
class WorkFileAudio : public AudioFixture
{
protected:
    // Track number on port -1 with one clip holding a Wave event per clip.
    CStream* AudioClip(CSeq* song, int number, std::initializer_list<CAudEvent*> clips, int velocity = -1)
    {
        CTrack* track = CTrack::Create(song, number);
        // Port -1 is the one stereo output of the tests' driver.
        track->SetPort(-1);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        long time = 0;
        for (CAudEvent* clip : clips)
        {
            // AddWave puts a clone of the handle in each event, so the same clip may be passed
            // twice. Events land 480 ticks apart: three clips stand at 0, 480 and 960. A velocity
            // of -1 leaves the event's own velocity alone.
            AddWave(stream, clip, time, velocity);
            time += 480;
        }
        return stream;
    }
    static CStream* FirstClip(CSeq* song, int number)
    {
        CTrack* track = nullptr;
        // A missing track and a track without streams both give null, so callers assert on the
        // result before they use it.
        if (!song->GetTracks()->Lookup(number, &track) || track->GetStreams()->IsEmpty())
            return nullptr;
        return track->GetStreams()->GetAt(0);
    }
    // Writes the image to a disk file in the data folder; its path.
    std::string WriteFile(const Bytes& image, const char* name)
    {
        const std::string path = DataFile(name);
        CBufDiskFile file;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_TRUE(file.Open(path.c_str(), CFile::OpenCreate));
        EXPECT_EQ(static_cast<long>(image.size()), file.Write(image.data(), static_cast<long>(image.size())));
        // Closed here so that the caller can open the path again for reading.
        file.Close();
        return path;
    }
    // Points the process's temporary folder (TMP) at a folder of this test
    // for the object's lifetime: test processes side by side share the
    // system's temporary folder, and their own temporary wave files would
    // show among this test's.
    class PrivateTempFolder
    {
    public:
        explicit PrivateTempFolder(const std::string& path)
        {
            // The result is not looked at: a folder that exists already serves as well.
            CreateDirectoryA(path.c_str(), nullptr);
            // Whether TMP was set is kept apart from its text, because the destructor has to tell
            // a variable to restore from one to remove.
            m_had = GetEnvironmentVariableA("TMP", m_saved, MAX_PATH) != 0;
            SetEnvironmentVariableA("TMP", path.c_str());
        }
        // A null value removes the variable, which is the right end state when TMP was not set
        // before.
        ~PrivateTempFolder() { SetEnvironmentVariableA("TMP", m_had ? m_saved : nullptr); }
        // A copy would put the old TMP back a second time when it is destroyed, possibly over a
        // newer setting.
        PrivateTempFolder(const PrivateTempFolder&) = delete;
        PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    private:
        char m_saved[MAX_PATH] = "";
        bool m_had = false;
    };
    static std::set<std::string> TempWaveFiles()
    {
        char folder[MAX_PATH];
        // Windows looks at TMP first for this path, which is why PrivateTempFolder can redirect
        // the listing. The path ends in a backslash, so the pattern is appended directly.
        GetTempPathA(MAX_PATH, folder);
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((std::string(folder) + "WAV*.tmp").c_str(), &data);
        // No matching file also gives an invalid handle, and the set then stays empty.
        if (find != INVALID_HANDLE_VALUE)
        {
            // FindFirstFileA has already filled in the first entry, so it is stored before the
            // next one is asked for.
            do
                names.insert(data.cFileName);
            while (FindNextFileA(find, &data));
            FindClose(find);
        }
        return names;
    }
};
}

TEST_F(WorkFileAudio, ClipsComeBackWithTheirAudioAndProperties)
{
    CSeq* song = NewSong();
    CAudEvent* clip = RampClip("ramp.wav", 7, 1000);
    clip->SetDescription("a ramp");
    clip->SetHotSpot(-20);
    // The same clip goes in twice, so the chunk must hold one body while the stream holds two
    // events.
    AudioClip(song, 4, {clip, clip}, 90);
    const Bytes image = Save(song);
    ASSERT_EQ(1u, Payloads(image, 33).size());
    EXPECT_EQ(1u, ArchiveTestParse(Payloads(image, 33)[0]).bodies.size()) << "one body for both events";

    CSeq::FileResult result;
    CSeq* loaded = LoadSong(image, &result);
    ASSERT_EQ(CSeq::Ok, result);
    CStream* stream = FirstClip(loaded, 4);
    ASSERT_NE(nullptr, stream);
    ASSERT_EQ(2, stream->GetLength());
    // The second event is the one examined: it shows that an event sharing a body gets its clip
    // back too.
    const CAudEvent* read = stream->GetRefAt(1, nullptr).GetAudEvent();
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ("a ramp", read->GetDescription());
    EXPECT_EQ(-20, read->GetHotSpot());
    EXPECT_EQ(90, stream->GetRefAt(1, nullptr).GetVel());
    EXPECT_EQ(ClipTestRamp(7, 1000), Samples(read));
    EXPECT_EQ(1, loaded->HasAudio());
}

TEST_F(WorkFileAudio, OlderClipVelocitiesTakeInTheTracksVolumeOnce)
{
    const struct
    {
        bool marker;
        int volume;
        int velocity, read, trackVolume;
    } cases[] = {
        {false, 100, 100, 99, 127},
        {false, -1, 3, 0, 127},
        {true, 100, 100, 100, 100},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        CSeq* song = NewSong();
        // The counter gives every case its own wave file: v1.wav, v2.wav and v3.wav.
        CStream* stream = AudioClip(song, 1, {RampClip("v" + std::to_string(++n) + ".wav", 0, 100)}, c.velocity);
        stream->GetParentTrack()->SetVolume(c.volume);
        // A linked copy shares the clip: its velocity must be scaled once.
        stream->CreateCopy(stream->GetParentTrack(), CStream::CopyEventsLink, CStream::CopyPropsAll)->SetStartTime(960);
        Bytes image = Save(song);
        // Record 52 is what marks velocities as already current. Without it the reader folds the
        // track's volume into them and sets the volume to 127: velocity 100 at volume 100 reads as
        // 99. With it, both come back as 100.
        if (!c.marker)
            image = WithoutRecords(image, 52);
        CSeq::FileResult result;
        CSeq* loaded = LoadSong(image, &result);
        ASSERT_EQ(CSeq::Ok, result);
        CStream* read = FirstClip(loaded, 1);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(c.read, read->GetRefAt(0, nullptr).GetVel()) << c.velocity << " at volume " << c.volume;
        EXPECT_EQ(c.trackVolume, read->GetParentTrack()->GetVolume());
    }
}

TEST_F(WorkFileAudio, AMissingWaveFileLoadsAsSilenceAndSaysSo)
{
    CSeq* song = NewSong();
    AudioClip(song, 1, {RampClip("gone.wav", 0, 500)});
    const Bytes image = Save(song);
    // Everything that holds the clip goes before the wave file is deleted: the songs first, then
    // the test's own clips, then the file references.
    for (CSeq* s : m_songs)
        CSeq::Destroy(s);
    // TearDown walks this list as well and must not find the destroyed songs in it.
    m_songs.clear();
    DestroyClips();
    CFileRef::OnExit();
    ASSERT_TRUE(DeleteFileA(DataFile("gone.wav").c_str()));
    CSeq::FileResult result;
    LoadSong(image, &result);
    EXPECT_EQ(CSeq::AudioMissing, result);
}

// The files a work file's audio chunk names, lower case (empty when the
// image holds none).
std::vector<std::string> MissingLinkReferencedFiles(const Bytes& image)
{
    // The last argument of GetAudioFileReferences is 0 for paths alone; 1 would put a name before
    // each path.
    ByteFile file(image);
    CSeq::CStringPtrArray paths;
    EXPECT_EQ(CSeq::Ok, CSeq::GetAudioFileReferences(file, paths, 0));
    std::vector<std::string> names;
    for (int i = 0; i < paths.GetCount(); ++i)
    {
        names.push_back(static_cast<const char*>(*paths.GetAt(i)));
        // The array holds pointers to strings that the caller has to delete, so each text is
        // copied out first.
        delete paths.GetAt(i);
    }
    return names;
}

TEST_F(WorkFileAudio, ASongReadWithoutItsWaveFileSavesItsLinkAndPlaysOnceTheFileIsBack)
{
    CSeq* song = NewSong();
    AudioClip(song, 1, {RampClip("away.wav", 5, 400)});
    Bytes image = Save(song);
    std::string path = DataFile("away.wav");
    // The references come back in lower case, so the expected path is lowered to match.
    CharLowerA(&path[0]);
    ASSERT_EQ(std::vector<std::string>{path}, MissingLinkReferencedFiles(image));
    for (CSeq* s : m_songs)
        CSeq::Destroy(s);
    m_songs.clear();
    DestroyClips();
    CFileRef::OnExit();
    // The file is moved and not deleted, because the last part of the test needs the same samples
    // back.
    ASSERT_TRUE(MoveFileA(DataFile("away.wav").c_str(), DataFile("away.wav.moved").c_str()));

    // Read and saved twice while the file is missing: each save names it.
    for (int round = 0; round < 2; ++round)
    {
        CSeq::FileResult result;
        CSeq* loaded = LoadSong(image, &result);
        EXPECT_EQ(CSeq::AudioMissing, result) << "round " << round;
        CStream* stream = FirstClip(loaded, 1);
        ASSERT_NE(nullptr, stream);
        ASSERT_EQ(1, stream->GetLength());
        EXPECT_EQ(std::vector<int16_t>(400, 0), Samples(stream->GetRefAt(0, nullptr).GetAudEvent()));
        // The second round loads what the first one saved, so the link has to survive a save made
        // from a song that never found its file.
        image = Save(loaded);
        EXPECT_EQ(std::vector<std::string>{path}, MissingLinkReferencedFiles(image)) << "round " << round;
    }
    // The songs holding the silent clips go before the file returns, so the last load does not run
    // beside them.
    for (CSeq* s : m_songs)
        CSeq::Destroy(s);
    m_songs.clear();

    ASSERT_TRUE(MoveFileA(DataFile("away.wav.moved").c_str(), DataFile("away.wav").c_str()));
    CSeq::FileResult result;
    CSeq* found = LoadSong(image, &result);
    EXPECT_EQ(CSeq::Ok, result);
    CStream* stream = FirstClip(found, 1);
    ASSERT_NE(nullptr, stream);
    // Getting the original ramp back shows that the saves kept the link to the file and did not
    // replace it with the silence.
    EXPECT_EQ(ClipTestRamp(5, 400), Samples(stream->GetRefAt(0, nullptr).GetAudEvent()));
}

TEST_F(WorkFileAudio, AMissingPlugInLosesTheEffectsAndEndsTheRecords)
{
    CSeq* song = NewSong();
    IFxLoop* loop = nullptr;
    IFxChain* chain = nullptr;
    song->GetFxLoop(0, &loop, &chain, 0);
    const FxPlugInInfo plugIn = FxTest::PlugInInfo(3, "Flanger");
    chain->Insert(0, &plugIn);
    static_cast<FxTest::Chain*>(chain)->At(0)->state = "state";
    // This name is stored after the effect state, so whether it comes back shows if the reader
    // went on past the missing plug-in.
    song->SetSoundFontFileName(1, "bank.sf2");
    const Bytes image = Save(song);
    // The plug-in is taken away only after the save, which needs it to write the effect's state.
    factory.installed.erase(3);
    CSeq::FileResult result;
    CSeq* loaded = LoadSong(image, &result);
    EXPECT_EQ(CSeq::EffectsLost, result);
    EXPECT_EQ(0, loaded->GetSoundFontFileName(1, nullptr)) << "records after the effect state are not read";
}

TEST_F(WorkFileAudio, TheOlderVersionEmbedsEachClipAsAWaveFile)
{
    CSeq* song = NewSong(CSeq::WorkFileV2);
    // The clips stand at 0 and 480, and the text follows at 960, so the stream mixes embedded
    // waves with an ordinary event.
    CStream* stream = AudioClip(song, 2, {RampClip("a.wav", 10, 300), RampClip("b.wav", -50, 200)});
    CEvent text(CEvent::Text, "words");
    text.SetTime(960);
    stream->Append(text);
    Bytes image;
    {
        // The folder must be in place before the first listing, so that both listings and the save
        // use it. The block ends before loading, which puts TMP back.
        PrivateTempFolder temp(m_root / "temp");
        const std::set<std::string> tempBefore = TempWaveFiles();
        image = Save(song);
        EXPECT_EQ(tempBefore, TempWaveFiles()) << "the writer's temporary wave files are gone";
    }
    ASSERT_EQ(1u, Payloads(image, 18).size());

    // The audio engine imports embedded waves from a file on the disk, so the image is written out
    // and not loaded from memory.
    const std::string path = WriteFile(image, "older.wrk");
    CBufDiskFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenRead));
    // Load is called directly to pass the open disk file along with its path; NewSong still leaves
    // the song to the fixture.
    CSeq* loaded = NewSong();
    const CSeq::FileResult result = loaded->Load(file, path.c_str());
    file.Close();
    ASSERT_EQ(CSeq::Ok, result);
    EXPECT_EQ(CSeq::ClockAudio, loaded->GetClockSource()) << "embedded audio switches the internal clock";
    CStream* read = FirstClip(loaded, 2);
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(3, read->GetLength());
    ASSERT_EQ(CEvent::Wave, read->GetAt(0).GetType());
    ASSERT_EQ(CEvent::Wave, read->GetAt(1).GetType());
    EXPECT_EQ(ClipTestRamp(10, 300), Samples(read->GetRefAt(0, nullptr).GetAudEvent()));
    EXPECT_EQ(ClipTestRamp(-50, 200), Samples(read->GetRefAt(1, nullptr).GetAudEvent()));
    EXPECT_EQ(480, read->GetAt(1).GetTime());
    EXPECT_STREQ("words", read->GetAt(2).GetText());
}

TEST_F(WorkFileAudio, AnEmbeddedWaveThatCannotBeImportedIsAReadError)
{
    // Without the file on the disk the audio engine cannot import it.
    CSeq::FileResult result;
    // The wave data is just the eight characters "RIFF....", shorter than even the opening header
    // of a wave file.
    LoadSong(Image(0x0200).Record(22).U16(1).Short("Wave").U8(4).Record(18).U16(1).U32(1).Head(0, 4).Long("RIFF....").End(),
             &result);
    EXPECT_EQ(CSeq::ReadError, result);
}

// BadData comes from a record that holds a value out of range (the file is
// damaged) or from the audio engine failing as it reads the song's audio.
TEST_F(WorkFileAudio, DamagedRecordsAndAudioTheEngineCannotReadAreBadData)
{
    // Each image holds a single record, so the result can only come from that record. The values
    // out of range are the resolution 5 and the bank number 64.
    const struct
    {
        const char* name;
        Bytes image;
    } cases[] = {
        {"a resolution out of range", Image().Record(10).U16(5).End()},
        {"a bank number out of range", Image().Record(6).U8(64).U16(4).U8(0).Short("GS").Raw(Bytes{1, 2, 3, 4}).End()},
        {"an audio chunk the engine cannot read", Image().Record(33).Raw("no audio chunk at all").End()},
    };
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        LoadSong(c.image, &result);
        EXPECT_EQ(CSeq::BadData, result) << c.name;
    }
}

TEST_F(WorkFileAudio, AudioFileReferencesOfTheCurrentVersionOnly)
{
    CSeq* song = NewSong();
    AudioClip(song, 1, {RampClip("First.wav", 0, 100), RampClip("Second.wav", 0, 100)});
    const Bytes image = Save(song);
    // Two wave files give two strings, or four when names are asked for. An older work file and a
    // song without audio are no error: they give Ok and an empty list.
    const struct
    {
        const char* what;
        Bytes image;
        int withNames;
        CSeq::FileResult result;
        size_t count;
    } cases[] = {
        {"paths", image, 0, CSeq::Ok, 2},
        {"names and paths", image, 1, CSeq::Ok, 4},
        {"older version", Image(0x0200).End(), 0, CSeq::Ok, 0},
        {"no audio", Save(NewSong()), 0, CSeq::Ok, 0},
        {"MIDI file", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}, 0, CSeq::BadFormat, 0},
        {"cut header", Bytes{'N', 'O', 'R', 'V', 'A', 'N', 'T', 'A', 0x1A, 0}, 0, CSeq::ReadError, 0},
    };
    for (const auto& c : cases)
    {
        ByteFile file(c.image);
        CSeq::CStringPtrArray paths;
        EXPECT_EQ(c.result, CSeq::GetAudioFileReferences(file, paths, c.withNames)) << c.what;
        // The indexing further down relies on this count, so a wrong one ends the test here.
        ASSERT_EQ(static_cast<int>(c.count), paths.GetCount()) << c.what;
        std::vector<std::string> texts;
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            texts.push_back(static_cast<const char*>(*paths.GetAt(i)));
            delete paths.GetAt(i);
        }
        if (c.count == 0)
            continue;
        // With names the order is name, path, name, path, so the paths stand at 1 and 3. Without
        // names they stand at 0 and 1.
        const size_t pathAt = c.withNames ? 1 : 0;
        std::string expected = DataFile("first.wav");
        CharLowerA(&expected[0]);
        EXPECT_EQ(expected, texts[pathAt]) << c.what;
        expected = DataFile("second.wav");
        CharLowerA(&expected[0]);
        EXPECT_EQ(expected, texts[pathAt + (c.withNames ? 2 : 1)]) << c.what;
        // The files were created as First.wav and Second.wav, so a capital letter left in a name
        // or a path would show here.
        for (const std::string& text : texts)
        {
            std::string lower = text;
            if (!lower.empty())
                CharLowerA(&lower[0]);
            EXPECT_EQ(lower, text) << c.what;
        }
    }
}

TEST_F(WorkFileAudio, AClipTheOlderVersionCannotEmbedFailsTheSave)
{
    CSeq* song = NewSong(CSeq::WorkFileV2);
    AudioClip(song, 1, {RampClip("kept.wav", 0, 100)});
    char saved[MAX_PATH] = "";
    const DWORD had = GetEnvironmentVariableA("TMP", saved, MAX_PATH);
    // PrivateTempFolder would create its folder, and this test needs one that does not exist, so
    // that the writer cannot make its temporary wave file.
    SetEnvironmentVariableA("TMP", (m_root / "no such folder").c_str());
    ByteFile file;
    const CSeq::FileResult result = song->Save(file);
    // TMP belongs to the whole process, so it is put back at once for the tests that follow.
    SetEnvironmentVariableA("TMP", had ? saved : nullptr);
    EXPECT_EQ(CSeq::WriteError, result) << "rather than a song saved without its audio";
}

TEST_F(WorkFileAudio, AFailedAudioChunkLeavesTheArchiveFreeForTheNextSave)
{
    CSeq* broken = NewSong();
    CStream* stream = AudioClip(broken, 1, {});
    // The cast selects the constructor that takes a clip; a bare nullptr would not say which
    // pointer is meant.
    stream->Append(CEvent(static_cast<CAudEvent*>(nullptr)));
    // A Wave event without a clip: the archive refuses it and the save fails.
    Save(broken, CSeq::WriteError);
    // The second song is saved while the broken one still exists, so only the failed save's own
    // clean-up can have freed the archive.
    CSeq* song = NewSong();
    AudioClip(song, 1, {RampClip("next.wav", 0, 100)});
    const Bytes image = Save(song);
    EXPECT_EQ(1u, Payloads(image, 33).size());
}

TEST_F(WorkFileAudio, APortOfNoOutputHereTakesOutputZeroAndKeepsItsSideAsAPan)
{
    // The tests' driver has one stereo output: port -1.
    const struct
    {
        // The record stores pan 64, so 0 and 127 are derived from the port: -3 becomes port -1
        // with pan 0, and -2 becomes port -1 with pan 127. Port -5 falls back to -1 and keeps 64.
        // The positive port 1 is left as it is.
        int stored;
        int port, pan;
    } cases[] = {{-1, -1, 64}, {-3, -1, 0}, {-2, -1, 127}, {-5, -1, 64}, {1, 1, 64}};
    for (const auto& c : cases)
    {
        CSeq::FileResult result;
        CSeq* song = LoadSong(TrackPropsOnPort(c.stored), &result);
        ASSERT_EQ(CSeq::Ok, result);
        CTrack* track = nullptr;
        ASSERT_TRUE(song->GetTracks()->Lookup(1, &track));
        EXPECT_EQ(c.port, track->GetPort()) << c.stored;
        EXPECT_EQ(c.pan, track->GetPan()) << c.stored;
    }
}

TEST_F(WorkFileAudio, AFullDiskIsAWriteErrorAlsoInTheAudioAndTheEffects)
{
    CSeq* song = NewSong();
    // The filled song has loop and insert effects as well as audio clips, so the cuts also fall
    // inside those records.
    FillWithEveryRecord(song);
    const Bytes whole = Save(song);
    // One save is made for every length short of the whole image; the full size is left out
    // because that save would fit. The same song is used throughout, so a failed save must leave
    // it fit for the next.
    for (long limit = 0; limit < static_cast<long>(whole.size()); ++limit)
    {
        ByteFile file;
        file.writeLimit = limit;
        // ASSERT stops at the first cut that goes unnoticed, instead of reporting each later one
        // too.
        ASSERT_EQ(CSeq::WriteError, song->Save(file)) << "cut at " << limit << " of " << whole.size();
    }
}
