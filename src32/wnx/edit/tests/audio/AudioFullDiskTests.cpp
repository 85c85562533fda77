// The audio error report's full-disk row through a disk that really fills:
// the ctest step edit.audio_full_disk mounts a 128 KB disk and names it in
// VLW_AUDIO_SMALL_DISK; 3dB Louder then writes its result there. The
// report says the disk may be full, and the song keeps its clip. A wave
// export onto that disk over an earlier one keeps the earlier file and
// says so.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audio/CmdAudLevel.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/SmallDiskFiles.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

class AudioErrorReportFullDisk : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        const char* disk = std::getenv("VLW_AUDIO_SMALL_DISK");
        if (!disk || !*disk)
            GTEST_SKIP() << "VLW_AUDIO_SMALL_DISK is not set: the ctest step edit.audio_full_disk runs this test on a "
                            "small disk";
        AudioCommandTest::SetUp();
        // The effect's result goes to the small disk; the clip's own wave
        // stays in the fixture's folder.
        lstrcpynA(theAudCfg.m_szDataDir, disk, CAudConfig::FolderSize);
        m_disk = disk;
    }

    std::set<std::string> DiskFiles() const { return FolderFileNames(m_disk); }

    std::string m_disk;
};

std::string AudioFullDiskBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AudioErrorReportFullDisk, LouderOntoAFullDiskSaysTheDiskMayBeFull)
{
    // 400 KB of audio for a disk of 128 KB.
    AddClip(1, 0, SineSamples(200000, 8000, 100.0));
    SelectEverything();
    const std::string before = DumpSong(frame.m_song);
    const Samples original = TrackAudio(1).at(0).second;
    std::vector<vlwtest::SeenBox> seen;
    {
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK, IDOK});
        CCmdAudLouder louder;
        EXPECT_FALSE(louder.Execute(sel));
        EXPECT_EQ(louder.GetState(), CCommand::StateNew);
        seen = boxes.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Unable to write output file.  The audio disk may be full.");
    EXPECT_EQ(DumpSong(frame.m_song), before);
    EXPECT_EQ(TrackAudio(1).at(0).second, original);
}

TEST_F(AudioErrorReportFullDisk, AWaveExportOverAnEarlierOneKeepsItWhenTheDiskFills)
{
    AddClip(1, 0, SineSamples(200000, 8000, 100.0));
    CTrack* track = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(1, &track));
    track->SetPort(-1);
    const std::string path = m_disk + "\\mix.wav";
    std::ofstream(path, std::ios::binary) << "the earlier export";
    const std::set<std::string> before = DiskFiles();
    CAudTrackDict tracks;
    long from = 0, thru = -1;
    UINT message = 0;
    ASSERT_TRUE(GatherAudioTracks(frame.m_song, &tracks, &from, &thru, &message));
    std::vector<vlwtest::SeenBox> seen;
    {
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK, IDOK});
        EXPECT_EQ(0, WriteAudioExport(path.c_str(), AudioExportWave, &tracks, from, thru));
        seen = boxes.Seen();
    }
    char kept[MAX_PATH + 256] = "";
    std::snprintf(kept, sizeof kept, LoadProgramString(IDS_SAVE_OLD_FILE_KEPT).c_str(), path.c_str());
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(LoadProgramString(IDS_AUDIO_EXPORT_FAILED) + "\n\n" + kept, seen[0].text);
    EXPECT_EQ("the earlier export", AudioFullDiskBytes(path));
    EXPECT_EQ(before, DiskFiles()) << "the partial export stayed";
    ::DeleteFileA(path.c_str());
}

} // namespace
