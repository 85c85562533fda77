// An overwrite over an audio clip that spans its range, on real samples: the
// clip is made from the wave file that the ctest step
// recording.clip_cut_oracle makes with sox, and the bodies of the head and the
// tail that the wipe leaves are written beside it, with the cut's sample
// numbers, for the step to compare with the source in numpy. The folder is
// named in VLW_CLIP_CUT_DIR; the copy of this test that runs with the
// others skips.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/WipeStreamRange.h"

namespace {

class ClipCutOracle : public ShellSandbox
{
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("VLW_CLIP_CUT_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "VLW_CLIP_CUT_DIR is not set: the ctest step recording.clip_cut_oracle runs this test";
        m_folder = folder;
        ShellSandbox::SetUp();
        song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        oldSong = CurrentSeq;
        CurrentSeq = song;
    }
    void TearDown() override
    {
        if (m_folder.empty())
            return;
        CurrentSeq = oldSong;
        CSeq::Destroy(song);
        ShellSandbox::TearDown();
    }
    // The clip's samples, written as 16-bit little-endian mono.
    void WriteBody(CAudEvent* clip, const char* name)
    {
        std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
        ASSERT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
        std::ofstream(m_folder + "\\" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<long>(samples.size() * 2));
    }

    std::string m_folder;
    CSeq* song = nullptr;
    CSeq* oldSong = nullptr;
};

TEST_F(ClipCutOracle, TheHeadAndTheTailOfAClipSpanningTheRangeKeepTheirSamples)
{
    CRegion region;
    ASSERT_TRUE(region.Init((m_folder + "\\source.wav").c_str()));
    CAudEvent* clip = CAudEvent::Create();
    ASSERT_NE(nullptr, clip);
    ASSERT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
    ASSERT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
    const long duration = clip->GetDuration();

    CTrack* track = CTrack::Create(song, 1);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, stream);
    // The clip starts a beat in and plays for seconds; the range is the
    // song's second and third beats.
    const long ppq = song->GetPPQ();
    CEvent wave(clip);
    wave.SetTime(ppq / 2);
    ASSERT_TRUE(stream->InsertAt(0, wave));
    const long rate = CAudTransport::GetSampleRate();
    const long from = ppq, thru = 3 * ppq - 1;
    const long start = song->TickToSample(ppq / 2, rate);
    const long s0 = song->TickToSample(from, rate), s1 = song->TickToSample(thru + 1, rate);
    ASSERT_LT(s1 - start, duration) << "the clip reaches past the range";

    EXPECT_EQ(1, WipeStreamRange(stream, from, thru));
    ASSERT_EQ(2, stream->GetLength()) << "a head and a tail";
    long headStart = 0, headEnd = 0, tailStart = 0, tailEnd = 0;
    CEvent& head = stream->GetRefAtSamples(0, &headStart, &headEnd);
    CEvent& tail = stream->GetRefAtSamples(1, &tailStart, &tailEnd);
    ASSERT_EQ(CEvent::Wave, head.GetType());
    ASSERT_EQ(CEvent::Wave, tail.GetType());
    EXPECT_EQ(start, headStart);
    EXPECT_EQ(s0, headEnd);
    EXPECT_EQ(s1, tailStart) << "the tail plays where it played before";
    EXPECT_EQ(start + duration, tailEnd);
    WriteBody(head.GetAudEvent(), "head.raw");
    WriteBody(tail.GetAudEvent(), "tail.raw");
    // Where the cut lies in the source's samples.
    std::ofstream(m_folder + "\\cut.txt") << (s0 - start) << " " << (s1 - start) << " " << duration << "\n";
}

} // namespace
