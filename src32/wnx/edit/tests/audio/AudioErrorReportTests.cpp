// The report of the audio engine's last error, through the real message
// box, and the progress sinks over the percent-done box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/edit/audio/AudProgressSinks.h"
#include "src32/wnx/edit/audio/AudioErrorReport.h"
#include "src32/wnx/shell/errors/PctDone.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

struct ReportCase
{
    const char* name;
    long hr;
    const char* text; // what the box's text starts with; null: no box
};

class AudioErrorReportBox : public testing::TestWithParam<ReportCase>
{
};

TEST_P(AudioErrorReportBox, ShowsTheLastErrorOnceAndClearsIt)
{
    const ReportCase& c = GetParam();
    AudSetHR(c.hr);
    std::vector<vlwtest::SeenBox> seen;
    {
        vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK, IDOK});
        EXPECT_EQ(0, AudioErrorReport());
        seen = boxes.Seen();
    }
    EXPECT_EQ(0, theAudHR);
    if (!c.text)
    {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.substr(0, std::string(c.text).size()), c.text) << seen[0].text;
}

// A write that failed on a full disk, an abort by the user, DirectShow
// codes (one with its own text), E_FAIL, a Win32 code and an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Codes, AudioErrorReportBox,
    testing::Values(
        ReportCase{"DiskFull", AUD_E_WRITE, "Unable to write output file.  The audio disk may be full."},
        ReportCase{"OtherEngineError", AUD_E_READ, "Out of memory."},
        ReportCase{"Aborted", static_cast<long>(E_ABORT), nullptr},
        ReportCase{"NoError", 0, nullptr},
        ReportCase{"FilterFormat", static_cast<long>(0x8004022AL),
                   "ActiveMovie Error [0x8004022A]\r\n\nThis filter does not support the current audio format."},
        ReportCase{"DirectShow", static_cast<long>(0x80040217L), "ActiveMovie Error [0x80040217]\r\n\n"},
        ReportCase{"Unknown", static_cast<long>(E_FAIL),
                   "An unknown error occurred during processing, possibly caused by an invalid parameter."},
        ReportCase{"Win32", static_cast<long>(0x80070002L), "Win32 Error [0x80070002]\r\n\n"},
        ReportCase{"Other", static_cast<long>(0x80041234L), "Out of memory."}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The Win32 form carries the system's text of the code.
TEST(AudioErrorReportBoxText, Win32CodesCarryTheSystemText)
{
    AudSetHR(static_cast<long>(0x80070002L));
    vlwtest::BoxAnswerer boxes(std::vector<int>{IDOK});
    AudioErrorReport();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_GT(boxes.Seen()[0].text.size(), std::string("Win32 Error [0x80070002]\r\n\n").size());
}

// Three operations under the nested sink make one run of the box from 0
// to 100 %: the first two ends leave it open, the third closes it.
TEST(AudioProgressSinks, NestedSinkRunsOneBoxOverEveryOperation)
{
    CNestedAudAdvise* nested = GetNestedAudAdvise();
    nested->Begin(3);
    EXPECT_TRUE(nested->OnProgress(50, 100, "Working", 1));
    EXPECT_NE(PctDoneWindow(), nullptr);
    EXPECT_EQ(PctDonePercent(), 16);
    EXPECT_TRUE(nested->OnProgress(0, 0, nullptr, 0));
    EXPECT_NE(PctDoneWindow(), nullptr);
    EXPECT_TRUE(nested->OnProgress(50, 100, "Working", 1));
    EXPECT_EQ(PctDonePercent(), 50);
    EXPECT_TRUE(nested->OnProgress(0, 0, nullptr, 0));
    EXPECT_NE(PctDoneWindow(), nullptr);
    EXPECT_TRUE(nested->OnProgress(100, 100, "Working", 1));
    EXPECT_EQ(PctDonePercent(), 100);
    nested->OnProgress(0, 0, nullptr, 0);
    EXPECT_EQ(PctDoneWindow(), nullptr);
    EXPECT_EQ(nested->GetOwner(), nullptr);
    nested->End();
}

TEST(AudioProgressSinks, SingleSinkClosesTheBoxAtTheEnd)
{
    CSingleAudAdvise* single = GetSingleAudAdvise();
    EXPECT_TRUE(single->OnProgress(1, 4, "Working", 0));
    EXPECT_NE(PctDoneWindow(), nullptr);
    EXPECT_EQ(PctDonePercent(), 25);
    EXPECT_NE(single->GetOwner(), nullptr);
    single->OnProgress(0, 0, nullptr, 0);
    EXPECT_EQ(PctDoneWindow(), nullptr);
    EXPECT_EQ(single->GetOwner(), nullptr);
}

} // namespace
