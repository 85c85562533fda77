// The offline plug-in command with the registered effect module's filter:
// the selected range of a clip becomes exactly what the audio engine gives
// when it runs a filter of the same settings over the same samples, undo
// brings the clip back sample for sample and redo applies it again; from
// the menu entry, the filter's pages come first and Cancel changes nothing.
#include <gtest/gtest.h>

#include <strmif.h>

#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/tracks/AudTrack.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"
#include "src32/wnx/effects/command/CmdAudAMFilter.h"
#include "src32/wnx/effects/command/PlugInCommand.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/tests/DialogScript.h"

namespace {

// Bursts of a tone over quiet noise: the reverb's tail shows in the gaps.
Samples Bursts(long count)
{
    Samples samples(static_cast<size_t>(count));
    uint32_t seed = 7;
    for (long i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<int32_t>(seed) / 2147483648.0 * 300;
        const double burst = (i / 11025) % 2 ? 0 : 12000 * std::sin(i * 0.05);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(burst + noise);
    }
    return samples;
}

class CmdAudAMFilterTest : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_registration.reset(new CEffectrixRegistration);
        ASSERT_EQ(S_OK, m_registration->GetResult());
        AudioCommandTest::SetUp();
    }
    void TearDown() override
    {
        AudioCommandTest::TearDown();
        m_registration.reset();
        ::CoUninitialize();
    }

    IUnknown* NewFilter()
    {
        IUnknown* filter = nullptr;
        EXPECT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                           reinterpret_cast<void**>(&filter)));
        return filter;
    }

    // The samples a fresh filter gives over [from, thru) of a clip of
    // samples at 0, run by the engine directly.
    Samples Direct(const Samples& samples, long from, long thru)
    {
        IUnknown* filter = NewFilter();
        CAudEvent* clip = MakeClip(samples);
        CAudTrack* track = new CAudTrack;
        EXPECT_EQ(1, track->Add(0, clip));
        CDict<int, CAudTrack*> sources;
        sources.Add(0, track);
        {
            CAudAMFilter run(static_cast<IBaseFilter*>(static_cast<void*>(filter)));
            EXPECT_EQ(1, run.Apply(&sources, nullptr, from, thru, AMFilterReplaceClips));
        }
        const Samples result = ClipSamples(track->GetAt(0));
        delete track;
        filter->Release();
        return result;
    }

    // Track 1 holds the clip; the selection covers it from tick 480 to
    // tick 1439.
    Samples SelectPartOfAClip()
    {
        const Samples original = Bursts(120000);
        AddClip(1, 0, original);
        sel->SetTickRange(480, 1439);
        sel->SelectTrack(1, 1);
        return original;
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
};

} // namespace

TEST_F(CmdAudAMFilterTest, TheRangeBecomesWhatTheEngineGivesAndUndoRedoSwapIt)
{
    const Samples original = SelectPartOfAClip();
    const long from = sel->GetFromSample(), thru = sel->GetThruSample();
    ASSERT_GT(from, 0);
    ASSERT_LT(thru, 120000);
    const Samples expected = Direct(original, from, thru);
    ASSERT_NE(original, expected);

    IUnknown* filter = NewFilter();
    CCmdAudAMFilter* command = new CCmdAudAMFilter(filter, kAcceptedPlugInClsid, 600);
    ASSERT_TRUE(command->Execute(sel));
    ASSERT_TRUE(AddUndoAction(command));
    auto parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(0, parts[0].first);
    EXPECT_TRUE(parts[0].second == expected);
    // Outside the range the clip is untouched.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + from, parts[0].second.begin()));

    ASSERT_TRUE(UndoOneStep());
    parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_TRUE(parts[0].second == original);

    ASSERT_TRUE(RedoOneStep());
    parts = TrackAudio(1);
    ASSERT_EQ(1u, parts.size());
    EXPECT_TRUE(parts[0].second == expected);
    ClearUndoHistory();
    filter->Release();
}

TEST_F(CmdAudAMFilterTest, TheMenuCommandShowsThePagesAndCancelChangesNothing)
{
    const Samples original = SelectPartOfAClip();
    AddPlugInCandidates({{kAcceptedPlugInClsid, L"QFX Audio Effects Pack"}});
    std::string caption;
    {
        DialogScript script({{"QFX Audio Effects Pack", [&](HWND dialog) {
                                  char text[128] = "";
                                  ::GetWindowTextA(dialog, text, sizeof text);
                                  caption = text;
                                  DialogScript::Command(dialog, IDCANCEL);
                              }}});
        EXPECT_EQ(0, RunPlugInCommandOn(600, sel));
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_EQ("QFX Audio Effects Pack", caption);
    EXPECT_EQ(0, GetUndoActionCount());
    EXPECT_TRUE(TrackAudio(1)[0].second == original);
    ASSERT_NE(nullptr, GetPlugInOfCommand(600)->m_pFilter) << "the filter is kept for the next run";

    {
        DialogScript script({{"QFX Audio Effects Pack", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
        EXPECT_EQ(1, RunPlugInCommandOn(600, sel));
    }
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("QFX Audio Effects Pack", GetUndoActionAt(0)->GetName());
    EXPECT_FALSE(TrackAudio(1)[0].second == original);
    ClearUndoHistory();
    TermPlugInSupport();
}
