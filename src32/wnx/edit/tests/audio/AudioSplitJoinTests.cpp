// Split and Combine of audio events: the cases of a clip from 1000 to 5000
// samples, and the joins of touching and overlapping clips.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include "audio/engine/pictures/FileRef.h"
#include "src32/wnx/edit/audio/CmdAudSplitJoin.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

class AudioSplit : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        samples = SineSamples(4000, 5000, 50);
        AddClip(1, 1000, samples);
        SelectEverything();
        dump0 = DumpSong(frame.m_song);
    }

    // (start, length) of every part, by start.
    std::vector<std::pair<long, long>> Parts()
    {
        std::vector<std::pair<long, long>> parts;
        for (const auto& part : TrackAudio(1))
            parts.emplace_back(part.first, static_cast<long>(part.second.size()));
        return parts;
    }

    Samples samples;
    std::string dump0;
};

struct SplitCase
{
    long a;
    long b;
    std::vector<std::pair<long, long>> parts;
};

class AudioSplitTable : public AudioSplit, public testing::WithParamInterface<SplitCase>
{
};

// The pieces keep the clip's samples in order, and Undo brings the one
// clip back.
TEST_P(AudioSplitTable, CutsTheClipAtThePointsInside)
{
    CCmdAudSplitEvents* split = new CCmdAudSplitEvents;
    ASSERT_TRUE(split->ExecuteAt(sel, GetParam().a, GetParam().b));
    ASSERT_TRUE(AddUndoAction(split));
    EXPECT_EQ(Parts(), GetParam().parts);
    Samples joined;
    for (const auto& part : TrackAudio(1))
        joined.insert(joined.end(), part.second.begin(), part.second.end());
    EXPECT_EQ(joined, samples);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(Parts(), (std::vector<std::pair<long, long>>{{1000, 4000}}));
}

INSTANTIATE_TEST_SUITE_P(
    Points, AudioSplitTable,
    testing::Values(SplitCase{3000, 3000, {{1000, 2000}, {3000, 2000}}}, SplitCase{1000, 1000, {{1000, 4000}}},
                    SplitCase{5000, 5000, {{1000, 4000}}},
                    SplitCase{4000, 2000, {{1000, 1000}, {2000, 2000}, {4000, 1000}}},
                    SplitCase{500, 6000, {{1000, 4000}}}));

TEST_F(AudioSplit, TheScriptFormSplitsAtItsSample)
{
    CCmdAudSplitEvents split;
    CScriptArgVector args({ScriptValue::OfText("split"), ScriptValue::OfNumber(3000)});
    split.RunFromScript(sel, args);
    EXPECT_EQ(split.GetState(), CCommand::StateDone);
    EXPECT_EQ(Parts(), (std::vector<std::pair<long, long>>{{1000, 2000}, {3000, 2000}}));
}

class AudioJoin : public AudioCommandTest
{
protected:
    // Runs Combine, answering its question with answer; the boxes met.
    bool Combine(int answer, std::vector<vlwtest::SeenBox>* seen)
    {
        vlwtest::BoxAnswerer boxes([answer](HWND window, const vlwtest::SeenBox& box) {
            return box.caption == "Combine Audio Events" ? answer : IDCANCEL;
        });
        CCmdAudJoinEvents* join = new CCmdAudJoinEvents;
        const bool done = join->Prompt(sel) && join->CanUndo();
        *seen = boxes.Seen();
        if (!done || !AddUndoAction(join))
        {
            delete join;
            return false;
        }
        return true;
    }
};

// Touching clips of one velocity are laid end to end without a question;
// a gap between the second and third clip becomes silence.
TEST_F(AudioJoin, TouchingClipsJoinEndToEndWithoutAQuestion)
{
    const Samples a = SineSamples(3000, 4000, 40), b = SineSamples(2000, 6000, 25), c = SineSamples(1000, 2000, 10);
    AddClip(1, 1000, a);
    AddClip(1, 4000, b);
    AddClip(1, 7000, c);
    SelectEverything();
    const std::string dump0 = DumpSong(frame.m_song);
    std::vector<vlwtest::SeenBox> seen;
    ASSERT_TRUE(Combine(IDOK, &seen));
    EXPECT_TRUE(seen.empty());
    const auto parts = TrackAudio(1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].first, 1000);
    Samples expected = a + b + Samples(1000, 0) + c;
    EXPECT_EQ(parts[0].second, expected);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_EQ(TrackAudio(1).size(), 3u);
}

// An overlap of one sample asks once; Cancel leaves the song as it was.
TEST_F(AudioJoin, AnOverlapOfOneSampleAsks)
{
    AddClip(1, 1000, SineSamples(3000, 4000, 40));
    AddClip(1, 3999, SineSamples(2000, 4000, 40));
    SelectEverything();
    const std::string dump0 = DumpSong(frame.m_song);
    std::vector<vlwtest::SeenBox> seen;
    EXPECT_FALSE(Combine(IDCANCEL, &seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Combine Audio Events");
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

// Overlapping clips are mixed when they are combined: a clip whose wave
// file is missing would become silence for good and lose its link, so the
// command is refused with a box that names the file, before the question
// about the overlap, and the song stays as it was.
TEST_F(AudioJoin, OverlappingClipsAreNotMixedWhileAFileOfTheirsIsMissing)
{
    CStream* first = AddClip(1, 1000, SineSamples(3000, 4000, 40));
    AddClip(1, 3000, SineSamples(2000, 4000, 40));
    const std::string gone = DataPath("gone.wav");
    CFileRef* missing = CFileRef::CreateMissing(gone.c_str());
    ASSERT_NE(nullptr, missing);
    first->GetRefAt(0, nullptr).GetAudEvent()->GetImp()->GetRegion(0).SetFileRef(missing);
    missing->Release();
    SelectEverything();
    const std::string dump0 = DumpSong(frame.m_song);
    std::vector<vlwtest::SeenBox> seen;
    EXPECT_FALSE(Combine(IDOK, &seen));
    ASSERT_EQ(1u, seen.size());
    std::string text = seen[0].text, file = gone;
    CharLowerA(&text[0]);
    CharLowerA(&file[0]);
    EXPECT_NE(std::string::npos, text.find(file)) << seen[0].text;
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
    EXPECT_TRUE(first->GetRefAt(0, nullptr).GetAudEvent()->GetImp()->GetRegion(0).IsFileMissing());
}

// Each track's clips join separately; a track with one clip stays.
TEST_F(AudioJoin, TracksJoinSeparatelyAndALoneClipStays)
{
    AddClip(1, 1000, Samples(1000, 10));
    AddClip(1, 2000, Samples(1000, 20));
    AddClip(2, 1000, Samples(1000, 30));
    AddClip(2, 2000, Samples(500, 40));
    AddClip(3, 1000, Samples(700, 50));
    SelectEverything();
    std::vector<vlwtest::SeenBox> seen;
    ASSERT_TRUE(Combine(IDOK, &seen));
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(TrackAudio(1).size(), 1u);
    EXPECT_EQ(TrackAudio(1)[0].second, Samples(1000, 10) + Samples(1000, 20));
    ASSERT_EQ(TrackAudio(2).size(), 1u);
    EXPECT_EQ(TrackAudio(2)[0].second, Samples(1000, 30) + Samples(500, 40));
    ASSERT_EQ(TrackAudio(3).size(), 1u);
    EXPECT_EQ(TrackAudio(3)[0].second, Samples(700, 50));
}

} // namespace
