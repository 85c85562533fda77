// A split inside an audio event on a wave made by sox. The host step
// clip-split-sox.sh makes the wave, names its folder in VLW_CLIP_SPLIT_SOX,
// and compares the head and the new clip written back here with the wave
// in numpy (elsewhere these tests skip).
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <cstdlib>
#include <fstream>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/clips/CmdSplitStreams.h"

namespace {

class ClipSplitSox : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("VLW_CLIP_SPLIT_SOX");
        if (!folder || !*folder)
            GTEST_SKIP() << "VLW_CLIP_SPLIT_SOX is not set: the ctest step clips.split_sox runs these tests";
        m_sox = folder;
        AudioCommandTest::SetUp();
    }

    std::string m_sox;
};

TEST_F(ClipSplitSox, HeadAndNewClipTogetherAreTheOriginalSamples)
{
    // The clip refers to a copy: the engine may delete a file it no longer
    // refers to.
    const std::string copy = DataPath("sox-source.wav");
    ASSERT_TRUE(CopyFileA((m_sox + "\\source.wav").c_str(), copy.c_str(), FALSE));
    CAudEvent* clip = ClipOfFile(copy);
    CTrack* track = CTrack::Create(frame.m_song, 1);
    CStream::Create(track, 1, CStream::RecordInTrack)->Append(CEvent(clip));
    sel->AddTrackToScope(1);
    SelectEverything();
    const Samples source = TrackAudio(1).at(0).second;
    ASSERT_EQ(source.size(), 88200u);
    const std::string dump0 = DumpSong(frame.m_song);

    // A beat and a half in, not on a sample boundary the wave would favour.
    const long at = 720;
    const long cut = frame.m_song->GetTempoMap()->Tick2Sample(at, CAudTransport::GetSampleRate());
    ASSERT_GT(cut, 0);
    ASSERT_LT(cut, static_cast<long>(source.size()));
    std::unique_ptr<CCmdSplitStreams> split(new CCmdSplitStreams);
    split->m_mode = CCmdSplitStreams::AtTime;
    split->m_time = at;
    ASSERT_TRUE(split->Execute(sel));
    ASSERT_EQ(2, track->GetStreams()->GetCount());
    const auto parts = TrackAudio(1);
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ(0, parts[0].first);
    EXPECT_EQ(cut, parts[1].first);
    EXPECT_EQ(static_cast<size_t>(cut), parts[0].second.size());
    EXPECT_TRUE(PictureTestWriteWave(m_sox + "\\head.wav", parts[0].second));
    EXPECT_TRUE(PictureTestWriteWave(m_sox + "\\tail.wav", parts[1].second));
    std::ofstream(m_sox + "\\cut.txt") << cut << "\n";
    const std::string dump1 = DumpSong(frame.m_song);

    ASSERT_TRUE(split->Undo());
    EXPECT_EQ(dump0, DumpSong(frame.m_song));
    ASSERT_EQ(1u, TrackAudio(1).size());
    EXPECT_EQ(source, TrackAudio(1).at(0).second);
    ASSERT_TRUE(split->Redo());
    EXPECT_EQ(dump1, DumpSong(frame.m_song));
}

} // namespace
