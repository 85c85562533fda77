// The audio error report's full-disk row through a disk that really fills:
// the ctest step edit.audio_full_disk mounts a 128 KB disk and names it in
// VLW_AUDIO_SMALL_DISK; 3dB Louder then writes its result there. The
// report says the disk may be full, and the song keeps its clip.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdlib>

#include "src32/wnx/edit/audio/CmdAudLevel.h"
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
    }
};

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

} // namespace
