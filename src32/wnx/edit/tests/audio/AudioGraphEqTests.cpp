// Graphic EQ: the gains of its ten bands on clips of sines, and its page.
#include "src32/wnx/edit/tests/audio/AudioCommandFixture.h"

#include <commctrl.h>

#include "audio/engine/effects/filters/AudEqParams.h"
#include "audio/engine/transport/AudTransport.h"
#include "src32/wnx/edit/audio/CmdAudGraphEq.h"
#include "src32/wnx/edit/audio/CmdAudParamEq.h"
#include "src32/wnx/edit/script/ScriptArgs.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/tests/ui/PresetRowShot.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

double Rms(const Samples& samples, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(samples.size() - from));
}

class AudioGraphEq : public AudioCommandTest
{
protected:
    void SetUp() override
    {
        AudioCommandTest::SetUp();
        SetGains({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    void TearDown() override
    {
        SetGains({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        AudioCommandTest::TearDown();
    }
    // The gains as a loaded preset sets them: the fields, and the page's
    // bands through AfterLoad.
    static void SetGains(const std::vector<long>& gains)
    {
        for (size_t i = 0; i < gains.size(); ++i)
            CCmdAudGraphEq::GetFields()[i].value = gains[i];
        CCmdAudGraphEq().AfterLoad();
    }
    // The level change in dB of a sine of hz through the equalizer (after
    // the filter has settled).
    double GainAt(double hz) { return GainAt(hz, [] { return new CCmdAudGraphEq; }); }
    template <class Make>
    double GainAt(double hz, Make make)
    {
        const Samples sine = SineSamples(44100, 8000, 44100.0 / hz);
        const int track = ++m_tracks;
        AddClip(track, 0, sine);
        SelectEverything();
        CCommand* eq = make();
        EXPECT_TRUE(eq->Execute(sel));
        EXPECT_TRUE(AddUndoAction(eq));
        const double db = 20 * std::log10(Rms(TrackAudio(track).at(0).second, 11025) / Rms(sine, 11025));
        EXPECT_TRUE(UndoOneStep());
        EXPECT_EQ(TrackAudio(track).at(0).second, sine);
        return db;
    }

    int m_tracks = 0;
};

// All ten gains 0: the command is done and goes on the history, and the
// audio is untouched.
TEST_F(AudioGraphEq, AllZeroGainsAreDoneAndLeaveTheAudio)
{
    const Samples sine = SineSamples(20000, 8000, 30);
    AddClip(1, 0, sine);
    SelectEverything();
    const std::string dump = DumpSong(frame.m_song);
    CCmdAudGraphEq* eq = new CCmdAudGraphEq;
    ASSERT_TRUE(eq->Execute(sel));
    ASSERT_TRUE(AddUndoAction(eq));
    EXPECT_TRUE(CanUndo());
    EXPECT_EQ(TrackAudio(1).at(0).second, sine);
    EXPECT_EQ(DumpSong(frame.m_song), dump);
}

// The filters of the bands with a gain: design 1, notch filters of order 1
// between the two edge bands' high- and low-pass filters of order 2.
TEST_F(AudioGraphEq, EveryBandWithAGainBecomesOneFilter)
{
    SetGains({-3, 0, 0, 0, 0, 12, 0, 0, 0, 5});
    AudEqParams bands[CCmdAudGraphEq::BandCount + 1];
    ASSERT_EQ(CCmdAudGraphEq::BuildBands(bands), 3);
    EXPECT_EQ(bands[0].family, 1);
    EXPECT_EQ(bands[0].bandType, AudEqHighPass);
    EXPECT_EQ(bands[0].frequency1, 43);
    EXPECT_EQ(bands[0].sections, 2);
    EXPECT_EQ(bands[0].stopGainDb, -3);
    EXPECT_EQ(bands[1].bandType, AudEqBandStop);
    EXPECT_EQ(bands[1].frequency1, 689);
    EXPECT_EQ(bands[1].frequency2, 1378);
    EXPECT_EQ(bands[1].sections, 1);
    EXPECT_EQ(bands[1].stopGainDb, 12);
    EXPECT_EQ(bands[2].bandType, AudEqLowPass);
    EXPECT_EQ(bands[2].frequency1, 11025);
    EXPECT_EQ(bands[2].stopGainDb, 5);
    EXPECT_EQ(bands[3].family, 0);
}

// The 1k band cut by 12 dB takes a 1 kHz sine down (by half of it: the
// band's first-order notch) and leaves 100 Hz and 8 kHz sines within a
// decibel; Undo gives each clip back.
TEST_F(AudioGraphEq, ACutBandLowersItsOctaveOnly)
{
    SetGains({0, 0, 0, 0, 0, -12, 0, 0, 0, 0});
    EXPECT_LT(GainAt(1000), -5.0);
    EXPECT_NEAR(GainAt(100), 0.0, 1.0);
    EXPECT_NEAR(GainAt(8000), 0.0, 1.0);
}

// The parametric equalizer as a high-pass filter at 2 kHz (F2 is passed
// unchanged); the script form takes F1 up to half the sample rate.
TEST_F(AudioGraphEq, AParametricHighPassKeepsTheHighs)
{
    CScriptArgVector args({ScriptValue::OfText("peq"), ScriptValue::OfNumber(2000), ScriptValue::OfNumber(4000),
                           ScriptValue::OfNumber(2), ScriptValue::OfNumber(0), ScriptValue::OfNumber(0),
                           ScriptValue::OfNumber(-96)});
    CCmdAudParamEq probe;
    probe.RunFromScript(sel, args);
    EXPECT_EQ(CCmdAudParamEq::GetFields()[CCmdAudParamEq::FieldF1].max, 22050);
    AudEqParams bands[2];
    CCmdAudParamEq::BuildBand(bands);
    EXPECT_EQ(bands[0].family, 2);
    EXPECT_EQ(bands[0].bandType, AudEqHighPass);
    EXPECT_EQ(bands[0].frequency2, 4000);
    EXPECT_EQ(bands[1].family, 0);
    EXPECT_LT(GainAt(200, [] { return new CCmdAudParamEq; }), -20.0);
    EXPECT_NEAR(GainAt(8000, [] { return new CCmdAudParamEq; }), 0.0, 1.0);
}


class AudioGraphEqPage : public AudioGraphEq
{
};

// The first slider at the top reads +24dB, the last at the bottom -24dB;
// OK takes both into the fields and runs the equalizer.
TEST_F(AudioGraphEqPage, SlidersSetTheGainsInStepsOfOneDecibel)
{
    AddClip(1, 0, SineSamples(20000, 8000, 30));
    SelectEverything();
    std::string top, bottom, missingFromRow = "no picture taken";
    vlwtest::BoxAnswerer boxes([&](HWND window, const vlwtest::SeenBox&) {
        HWND first = FindControl(window, 206), last = FindControl(window, 219);
        if (!first || !last)
            return 0;
        SendMessageA(first, TBM_SETPOS, TRUE, 0);
        SendMessageA(GetParent(first), WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(first));
        SendMessageA(last, TBM_SETPOS, TRUE, 48);
        SendMessageA(GetParent(last), WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(last));
        top = vlwtest::WindowText(FindControl(window, 210));
        bottom = vlwtest::WindowText(FindControl(window, 228));
        // The row of presets, a name typed into its list.
        ::SetDlgItemTextA(window, 1092, "Bright");
        missingFromRow = presetrow::Missing(window, L"graphic-eq-presets");
        return IDOK;
    });
    CCmdAudGraphEq* eq = new CCmdAudGraphEq;
    const bool done = eq->Prompt(sel);
    EXPECT_TRUE(done);
    if (!done || !AddUndoAction(eq))
        delete eq;
    EXPECT_EQ(top, "+24dB");
    EXPECT_EQ(bottom, "-24dB");
    EXPECT_EQ("", missingFromRow);
    EXPECT_EQ(CCmdAudGraphEq::GetFields()[0].value, 24);
    EXPECT_EQ(CCmdAudGraphEq::GetFields()[9].value, -24);
    EXPECT_EQ(CCmdAudGraphEq::GetFields()[0].kind, Custom);
}

struct RateCase
{
    long rate;
    bool highBandsEnabled;
};

class AudioGraphEqRates : public AudioGraphEqPage, public testing::WithParamInterface<RateCase>
{
protected:
    void TearDown() override
    {
        CAudTransport::SetSampleRate(44100);
        AudioGraphEqPage::TearDown();
    }
};

// Bands above half the sample rate are shown disabled at 0 dB; their
// stored gains stay. Cancel changes nothing.
TEST_P(AudioGraphEqRates, BandsAboveHalfTheRateAreDisabled)
{
    SetGains({0, 0, 0, 0, 0, 0, 0, 3, 6, 9});
    AddClip(1, 0, SineSamples(2000, 8000, 30));
    SelectEverything();
    ASSERT_TRUE(CAudTransport::SetSampleRate(GetParam().rate));
    ASSERT_EQ(CAudTransport::GetSampleRate(), GetParam().rate);
    long pageRate = 0;
    std::vector<std::pair<bool, long>> sliders;
    vlwtest::BoxAnswerer boxes([&](HWND window, const vlwtest::SeenBox&) {
        if (!FindControl(window, 206))
            return 0;
        pageRate = CAudTransport::GetSampleRate();
        for (int id : {217, 218, 219})
        {
            HWND slider = FindControl(window, id);
            sliders.emplace_back(IsWindowEnabled(slider) != 0, static_cast<long>(SendMessageA(slider, TBM_GETPOS, 0, 0)));
        }
        return IDCANCEL;
    });
    CCmdAudGraphEq eq;
    EXPECT_FALSE(eq.Prompt(sel));
    const bool high = GetParam().highBandsEnabled;
    EXPECT_EQ(pageRate, GetParam().rate);
    ASSERT_EQ(sliders.size(), 3u);
    EXPECT_EQ(sliders[0], std::make_pair(true, 21L));
    EXPECT_EQ(sliders[1], std::make_pair(high, high ? 18L : 24L));
    EXPECT_EQ(sliders[2], std::make_pair(high, high ? 15L : 24L));
    EXPECT_EQ(CCmdAudGraphEq::GetFields()[9].value, 9);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioGraphEqRates, testing::Values(RateCase{22050, true}, RateCase{11025, false}));

} // namespace
