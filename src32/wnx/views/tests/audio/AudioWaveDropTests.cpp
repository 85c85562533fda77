// Wave files dropped on the audio view's wave pane: a stereo file split
// over two tracks panned hard left and right with the file's channels, the
// refused stereo drop on the last track, a damaged file and a file that is
// no wave file, each leaving the song as it was.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/waveimport/WaveImportIds.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"

namespace {

// Writes small wave files into the test's folder, sends them to the wave pane as a shell drop and
// reads the resulting clips back from the song sample by sample. Put16 and Put32 build the file
// bytes for WriteWave, DropOf packs the paths into the block that WM_DROPFILES carries, and
// TrackClips collects what arrived on a track. The refusal tests put a good file ahead of the bad
// one, so a drop that was carried out in part would show up as a clip or an undo step.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Lowest byte first, as RIFF files store numbers: 44100 is 0xAC44 and goes out as 44 AC 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A 16-bit PCM file of the channels' samples, interleaved.
bool WriteWave(const std::string& path, const std::vector<Samples>& channels)
{
    // Needs at least one channel, and the others must be no shorter than the first, whose length
    // sets the number of frames read from them all.
    const uint16_t count = static_cast<uint16_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels[0].size());
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the file. Two channels of 30000 frames make
    // 120000 data bytes, so 120036 stands here and the file is 120044 bytes long.
    Put32(out, 36 + frames * count * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, count);
    Put32(out, 44100);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo, 88200 and 2 for mono.
    Put32(out, 44100 * count * 2);
    Put16(out, static_cast<uint16_t>(count * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, frames * count * 2);
    // Frames outside and channels inside give the interleaved order: left 0, right 0, left 1,
    // right 1.
    for (uint32_t f = 0; f < frames; ++f)
        for (const Samples& c : channels)
            Put16(out, static_cast<uint16_t>(c[f]));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that the file is closed even after a short write; a failure while
    // flushing also counts as failed.
    return std::fclose(file) == 0 && ok;
}

// The shell's drop handle for files at a point of the pane.
HDROP DropOf(const std::vector<std::string>& paths, POINT at)
{
    // Each path takes its own terminating zero and the list takes one more. Paths of 3 and 5
    // characters need 4 + 6 + 1 = 11 bytes behind the header; the last zero comes from
    // GMEM_ZEROINIT.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        size += p.size() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* files = static_cast<DROPFILES*>(::GlobalLock(block));
    // The offset of the path list from the start of the block. With fNC off the point is in client
    // coordinates, and with fWide off the paths are plain char strings.
    files->pFiles = sizeof(DROPFILES);
    files->pt = at;
    files->fNC = FALSE;
    files->fWide = FALSE;
    char* text = reinterpret_cast<char*>(files + 1);
    for (const std::string& p : paths)
    {
        std::memcpy(text, p.c_str(), p.size() + 1);
        text += p.size() + 1;
    }
    ::GlobalUnlock(block);
    // Nothing here frees the block: by the shell's convention the window that receives
    // WM_DROPFILES releases it with DragFinish.
    return static_cast<HDROP>(block);
}

// Copies the samples of the track's wave clips, stream by stream in event order. A track that does
// not exist gives the same empty list as one without clips.
std::vector<Samples> TrackClips(CSeq* song, int number)
{
    std::vector<Samples> clips;
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(number, &track) || !track)
        return clips;
    for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
    {
        CStream* stream = track->GetStreams()->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent& event = stream->GetRefAtSamples(i, nullptr, nullptr);
            const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
            if (!clip)
                continue;
            Samples samples(static_cast<size_t>(clip->GetDuration()));
            // A clip of no length stays in the list as empty samples, so the clip counts still
            // include it.
            if (!samples.empty())
                clip->GetWaveData(0, clip->GetDuration(), samples.data());
            clips.push_back(samples);
        }
    }
    return clips;
}

class AudioWaveDrop : public AudioViewFixture
{
protected:
    // SendMessage returns after the pane has handled the drop, so the tests can look at the song
    // straight away.
    void Drop(CAudioView* view, const std::vector<std::string>& paths, int x, int y)
    {
        ::SendMessageA(view->m_wave, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths, POINT{x, y})), 0);
    }
};

TEST_F(AudioWaveDrop, AStereoFileMakesTwoTracksPannedHardWithTheFilesChannels)
{
    AddClip(0, 0, SineSamples(2000, 1000, 40));
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    // The two channels differ, so swapped sides would fail the comparison.
    const Samples left = SineSamples(30000, 20000, 300), right = SineSamples(30000, 9000, 77);
    const std::string path = Folder() + "\\two channels.WAV";
    ASSERT_TRUE(WriteWave(path, {left, right}));
    Drop(view, {path}, 40, 10);
    const std::vector<Samples> first = TrackClips(Song(), 0), second = TrackClips(Song(), 1);
    // Track 0 already held the 2000-sample clip, so the left channel is its second one; the right
    // channel is alone on track 1.
    ASSERT_EQ(2u, first.size());
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(left, first[1]);
    EXPECT_EQ(right, second[0]);
    EXPECT_EQ(0, Track(0)->GetPan());
    EXPECT_EQ(127, Track(1)->GetPan());
    EXPECT_EQ(CSeq::ClockAudio, Song()->GetClockSource());
    EXPECT_TRUE(CanUndo());
    EXPECT_TRUE(s_boxes.empty());
    // The rows follow: the drop's track shows both clips.
    ::UpdateWindow(view->m_wave);
    EXPECT_EQ(2u, view->m_rowList[0].clips.size());
}

TEST_F(AudioWaveDrop, AStereoFileOnTheLastTrackIsRefusedWhole)
{
    Track(255);
    CAudioView* view = Open({255});
    ASSERT_NE(nullptr, view);
    const std::string mono = Folder() + "\\mono.wav", stereo = Folder() + "\\stereo.wav";
    ASSERT_TRUE(WriteWave(mono, {SineSamples(1000, 1000, 10)}));
    ASSERT_TRUE(WriteWave(stereo, {SineSamples(1000, 1000, 10), SineSamples(1000, 500, 10)}));
    // The mono file comes first and would fit by itself; it must not be placed when the stereo
    // file behind it finds no track for its right channel.
    Drop(view, {mono, stereo}, 40, 10);
    EXPECT_TRUE(Shown(IDS_AV_NO_TRACK_FOR_RIGHT));
    EXPECT_TRUE(TrackClips(Song(), 255).empty());
    EXPECT_FALSE(CanUndo());
    // A mono file alone goes on the last track.
    s_boxes.clear();
    // The boxes were emptied first, so the check after this drop sees messages from this drop
    // alone.
    Drop(view, {mono}, 40, 10);
    EXPECT_TRUE(s_boxes.empty());
    EXPECT_EQ(1u, TrackClips(Song(), 255).size());
}

TEST_F(AudioWaveDrop, DamagedOrForeignFilesGiveAMessageAndChangeNothing)
{
    Track(0);
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    const std::string damaged = Folder() + "\\damaged.wav", text = Folder() + "\\notes.txt";
    for (const std::string& p : {damaged, text})
    {
        // Both files get the same bytes, which start like a wave file and go on as junk. Just the
        // names differ, so the two messages below are told apart by the extension and not by the
        // contents.
        FILE* file = std::fopen(p.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fputs("RIFF....WAVEjunk that is no wave at all", file);
        std::fclose(file);
    }
    const std::string good = Folder() + "\\good.wav";
    ASSERT_TRUE(WriteWave(good, {SineSamples(1000, 1000, 10)}));
    Drop(view, {good, damaged}, 40, 10);
    EXPECT_TRUE(Shown(IDS_WAVE_IMPORT_FAILED));
    Drop(view, {good, text}, 40, 10);
    EXPECT_TRUE(Shown(IDS_AV_NOT_A_WAVE));
    EXPECT_TRUE(TrackClips(Song(), 0).empty());
    EXPECT_FALSE(CanUndo());
}

} // namespace
