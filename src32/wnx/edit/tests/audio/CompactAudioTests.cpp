// File > Utilities > Compact Audio Data: after the question, the undo
// history and the clipboard song are cleared and every clip of the song
// moves onto one new file holding just the samples it uses; a song saved
// after it and read again plays the same samples.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/pictures/FileRef.h"
#include "src32/wnx/edit/tests/AudioBoxFixture.h"
#include "src32/wnx/edit/audio/AudioDiskIds.h"
#include "src32/wnx/edit/audio/CmdCompactAudio.h"
#include "src32/wnx/edit/tests/undocore/FakeUndoAction.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

using namespace WorkTest;

namespace {

typedef std::vector<int16_t> SampleList;

class CompactAudioTest : public AudioBoxFixture
{
protected:
    void SetUp() override
    {
        AudioBoxFixture::SetUp();
        s_answer = IDOK;
        ClearUndoHistory();
        ChangeCounter = 0;
    }
    void TearDown() override
    {
        ClearUndoHistory();
        ClearClipboardSong();
        CAudDataCompactor::Abort();
        CurrentSeq = nullptr;
        ChangeCounter = 0;
        AudioBoxFixture::TearDown();
    }

    // The song made current: two tracks whose three clips use parts of two
    // files (two of them overlapping parts of one), a step in the undo
    // history and a song on the clipboard.
    CSeq* CurrentSong()
    {
        CSeq* song = NewSong(CSeq::WorkFile);
        const std::string a = DataFile("a.wav"), b = DataFile("b.wav");
        EXPECT_TRUE(PictureTestWriteWave(a, ClipTestRamp(0, 5000)));
        EXPECT_TRUE(PictureTestWriteWave(b, ClipTestRamp(-20000, 9000)));
        AddClip(song, 2, ClipOver(a, 100, 1000), 0);
        AddClip(song, 2, ClipOver(a, 600, 2000), 960);
        AddClip(song, 3, ClipOver(b, 4000, 3000), 0);
        CurrentSeq = song;
        EXPECT_TRUE(AddUndoAction(new FakeUndoAction(&m_log, "earlier edit")));
        EXPECT_TRUE(CreateClipboardSong());
        return song;
    }
    static void AddClip(CSeq* song, int number, CAudEvent* clip, long time)
    {
        CTrack* track = nullptr;
        if (!song->GetTracks()->Lookup(number, &track) || !track)
        {
            track = CTrack::Create(song, number);
            track->SetPort(-1);
            CStream::Create(track, 1, CStream::RecordInTrack);
        }
        AddWave(track->GetStreams()->GetAt(0), clip, time);
    }

    // Every clip of the song in track, stream and event order.
    static std::vector<const CAudEvent*> Clips(CSeq* song)
    {
        std::vector<const CAudEvent*> clips;
        CIntToTrackPtrDict* tracks = song->GetTracks();
        for (int t = 0; t < tracks->GetCount(); ++t)
            for (int s = 0; s < tracks->GetAt(t)->GetStreams()->GetCount(); ++s)
            {
                CStream* stream = tracks->GetAt(t)->GetStreams()->GetAt(s);
                for (int e = 0; e < stream->GetLength(); ++e)
                    if (const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent())
                        clips.push_back(clip);
            }
        return clips;
    }
    static std::vector<SampleList> ClipSamples(CSeq* song)
    {
        std::vector<SampleList> all;
        for (const CAudEvent* clip : Clips(song))
            all.push_back(Samples(clip));
        return all;
    }
    static std::string FileOf(const CAudEvent* clip)
    {
        return clip->GetImp()->GetRegion(0).GetFileRef()->GetFileName();
    }

    FakeLog m_log;
};

TEST_F(CompactAudioTest, EveryClipKeepsItsSamplesOnOneNewFileAndTheHistoryAndClipboardAreCleared)
{
    CSeq* song = CurrentSong();
    const std::vector<SampleList> before = ClipSamples(song);

    {
        vlwtest::BoxAnswerer questions(AnswerQuestions());
        EXPECT_EQ(1, CompactAudioData());
    }

    ASSERT_EQ(std::vector<std::string>{LoadProgramString(IDS_AUDIO_NO_UNDO_WARNING)}, s_boxes);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_EQ(1, m_log.deleted);
    EXPECT_FALSE(IsClipboardSongAvailable());
    EXPECT_NE(0u, ChangeCounter) << "the song must be saved again";
    const auto clips = Clips(song);
    ASSERT_EQ(3u, clips.size());
    for (const CAudEvent* clip : clips)
        EXPECT_EQ(FileOf(clips[0]), FileOf(clip));
    EXPECT_EQ(std::string::npos, FileOf(clips[0]).find("a.wav"));
    // 100..2599 of a and 4000..6999 of b.
    EXPECT_EQ(2500 + 3000, clips[0]->GetImp()->GetRegion(0).GetFileRef()->GetFile()->GetDuration());
    EXPECT_EQ(before, ClipSamples(song));

    // Saved and read again, every clip plays the same samples.
    CSeq::FileResult result = CSeq::Ok;
    CSeq* reopened = LoadSong(Save(song), &result);
    ASSERT_EQ(CSeq::Ok, result);
    EXPECT_EQ(before, ClipSamples(reopened));
}

TEST_F(CompactAudioTest, DecliningChangesNothing)
{
    CSeq* song = CurrentSong();
    const auto files = [&] {
        std::vector<std::string> names;
        for (const CAudEvent* clip : Clips(song))
            names.push_back(FileOf(clip));
        return names;
    };
    const std::vector<std::string> before = files();
    s_answer = IDCANCEL;
    {
        vlwtest::BoxAnswerer questions(AnswerQuestions());
        EXPECT_EQ(1, CompactAudioData());
    }

    EXPECT_EQ(1u, s_boxes.size());
    EXPECT_EQ(1, GetUndoActionCount());
    EXPECT_TRUE(IsClipboardSongAvailable());
    EXPECT_EQ(0u, ChangeCounter);
    EXPECT_EQ(before, files());
    EXPECT_FALSE(CAudDataCompactor::IsBusy());
}

} // namespace
