// Progress reports of long operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudStringIds.h"
#include "audio/engine/settings/AudProgress.h"

namespace {

// A recording sink keeps each progress report it is sent, so the tests can check what CAudProgress
// passes on and when. The fixture registers the sink for the whole engine before each test and
// removes it afterwards. A test calls Update on a progress object and lets it go out of scope,
// which sends one last report, then inspects the recorded list.
struct Report
{
  long done;
  long total;
  std::string text;
  int cancellable;
};

class CRecordingSink : public CAudProgressAdvise
{
public:
  std::vector<Report> reports;
  // The default -1 matches no index, so every report is accepted.
  int refuseAt = -1;  // the report (index) answered with FALSE

  BOOL OnProgress(long done, long total, const char* text, int cancellable) override
  {
    reports.push_back({done, total, text, cancellable});
    // The report just added has index size - 1: with refuseAt 1, the second report makes 2 - 1 = 1
    // and is answered FALSE.
    return static_cast<int>(reports.size()) - 1 != refuseAt;
  }
};

class SettingsProgressTest : public testing::Test
{
protected:
  void SetUp() override { AudSetProgressAdvise(&sink); }
  // The sink is a member of the fixture, so it must be unregistered before it is destroyed.
  void TearDown() override { AudSetProgressAdvise(nullptr); }
  CRecordingSink sink;
};

TEST_F(SettingsProgressTest, ReportsStepsAndTheEnd)
{
  {
    CAudProgress progress("Mixing", 1);
    EXPECT_TRUE(progress.Update(1, 4));
    EXPECT_TRUE(progress.Update(4, 4));
    EXPECT_FALSE(progress.IsAborted());
  }
  ASSERT_EQ(3u, sink.reports.size());
  EXPECT_EQ(1, sink.reports[0].done);
  EXPECT_EQ(4, sink.reports[0].total);
  EXPECT_EQ("Mixing", sink.reports[0].text);
  EXPECT_EQ(1, sink.reports[0].cancellable);
  EXPECT_EQ(0, sink.reports[2].done) << "the end is reported as 0 of 0";
  EXPECT_EQ(0, sink.reports[2].total);
}

TEST_F(SettingsProgressTest, AbortStopsFurtherReportsButNotTheEnd)
{
  sink.refuseAt = 1;
  {
    CAudProgress progress("Mixing", 1);
    EXPECT_TRUE(progress.Update(1, 10));
    EXPECT_FALSE(progress.Update(2, 10));
    EXPECT_TRUE(progress.IsAborted());
    EXPECT_FALSE(progress.Update(3, 10));
    EXPECT_EQ(2u, sink.reports.size()) << "the sink is not asked again";
  }
  // Two updates reached the sink and the third did not; the final report from the destructor makes
  // three.
  EXPECT_EQ(3u, sink.reports.size());
}

TEST_F(SettingsProgressTest, TextComesFromTheLibraryStrings)
{
  {
    CAudProgress progress(IDS_AUD_PROCESSING, 0);
    progress.Update(0, 1);
  }
  ASSERT_FALSE(sink.reports.empty());
  EXPECT_EQ("Processing audio data", sink.reports[0].text);
  EXPECT_EQ(0, sink.reports[0].cancellable);
}

TEST(SettingsProgressWithoutSink, UpdateGoesOn)
{
  AudSetProgressAdvise(nullptr);
  CAudProgress progress("Nothing listens", 1);
  EXPECT_TRUE(progress.Update(1, 2));
}

} // namespace
