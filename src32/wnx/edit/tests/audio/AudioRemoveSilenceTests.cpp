// Remove Silence on a sine with a quiet stretch in the middle: without
// "Split Events" the stretch becomes digital silence and the clip keeps its
// start and length; with it the clip is cut into its two sounding parts.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include "src32/wnx/edit/audio/CmdAudRemoveSilence.h"
#include "src32/wnx/edit/script/ScriptArgs.h"

namespace {

const long kPart = 22050;

class AudioRemoveSilence : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        loud = SineSamples(kPart, 16000, 100);
        quiet = SineSamples(kPart, 200, 100);
        original = loud + quiet + loud;
        AddClip(1, 1000, original);
        SelectEverything();
        dump0 = DumpSong(frame.m_song);
    }

    // The stock gate (30 %, no attack, hold or release, 10 ms), split or
    // not.
    bool Run(int split)
    {
        CCmdAudRemoveSilence* command = new CCmdAudRemoveSilence;
        CScriptArgVector args({ScriptValue::OfText("rem"), ScriptValue::OfNumber(30), ScriptValue::OfNumber(30),
                               ScriptValue::OfNumber(0), ScriptValue::OfNumber(0), ScriptValue::OfNumber(0),
                               ScriptValue::OfNumber(10), ScriptValue::OfNumber(split)});
        command->RunFromScript(sel, args);
        if (command->CanUndo() && AddUndoAction(command))
            return true;
        delete command;
        return false;
    }

    Samples loud, quiet, original;
    std::string dump0;
};

TEST_F(AudioRemoveSilence, WithoutSplitTheQuietStretchBecomesSilence)
{
    ASSERT_TRUE(Run(0));
    const auto parts = TrackAudio(1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].first, 1000);
    const Samples& after = parts[0].second;
    ASSERT_EQ(after.size(), original.size());
    // The loud parts stay (but for the gate's 10 ms windows at their
    // edges); the quiet middle is zeros.
    const size_t window = 441;
    for (size_t i = window; i + window < kPart; ++i)
        ASSERT_EQ(after[i], original[i]) << i;
    for (size_t i = kPart + window; i + window < 2 * kPart; ++i)
        ASSERT_EQ(after[i], 0) << i;
    for (size_t i = 2 * kPart + window; i < after.size(); ++i)
        ASSERT_EQ(after[i], original[i]) << i;
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(TrackAudio(1).at(0).second, original);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(AudioRemoveSilence, WithSplitTheClipIsCutAroundTheStretch)
{
    ASSERT_TRUE(Run(1));
    const auto parts = TrackAudio(1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].first, 1000);
    // Each part is the clip's own samples at its place.
    for (const auto& part : parts)
    {
        const size_t offset = static_cast<size_t>(part.first - 1000);
        ASSERT_LE(offset + part.second.size(), original.size());
        EXPECT_TRUE(std::equal(part.second.begin(), part.second.end(), original.begin() + offset));
    }
    EXPECT_NEAR(parts[0].second.size(), kPart, 441);
    EXPECT_NEAR(parts[1].first - 1000, 2 * kPart, 441);
    EXPECT_EQ(parts[1].first - 1000 + static_cast<long>(parts[1].second.size()), 3 * kPart);
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

} // namespace
