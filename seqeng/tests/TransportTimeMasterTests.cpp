// Who leads between the core's clock and the audio engine, as the tests'
// wave driver sees it: a start on the audio clock takes the engine's time
// master away (the audio device leads and advises the core of its time); a
// start on any other clock hands it back. Only a change of clock between
// two starts changes it.
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

// The driver's log entries of one kind ("SetTimeMaster(master,7)" and so on).
std::vector<std::string> Calls(const std::string& log, const std::string& name)
{
    std::vector<std::string> calls;
    for (size_t at = log.find(name + "("); at != std::string::npos; at = log.find(name + "(", at + 1))
        calls.push_back(log.substr(at, log.find(';', at) - at));
    return calls;
}

// The engine open on the tests' wave driver.
class TransportTimeMaster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driver.IsLoaded()) << AudTestDriverPath();
        ASSERT_EQ(SeqOpen(AudTestDriverPath().c_str(), INT_MAX), SeqOpenOk);
        ASSERT_TRUE(AudIsHardwareInstalled());
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
    }
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        if (song)
            CSeq::Destroy(song);
        SeqClose();
    }

    PortConfig config;
    CTestDriverLibrary driver;
    CSeq* song = nullptr;
};

TEST_F(TransportTimeMaster, TheAudioClockTakesTheMasterAwayAndAnyOtherClockHandsItBack)
{
    const std::string master = "SetTimeMaster(master," + std::to_string(CTransport::GetCore()->GetTimeMasterCookie()) + ")";
    const std::string advise = "SetTimeAdvise(advise," + std::to_string(CTransport::GetCore()->GetTimeAdviseCookie()) + ")";
    const std::string none = "SetTimeMaster(null,0)";

    const struct
    {
        CSeq::Clock clock;
        std::vector<std::string> timeMaster;
    } starts[] = {
        {CSeq::ClockAudio, {none}},
        {CSeq::ClockAudio, {}},
        {CSeq::ClockInternal, {master}},
        {CSeq::ClockInternal, {}},
        {CSeq::ClockAudio, {none}},
        {CSeq::ClockInternal, {master}},
    };
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start.clock);
        song->SetClockSource(start.clock);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        driver.Setup(setup);  // empties the log

        ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
        const std::string log = driver.Log();
        EXPECT_EQ(Calls(log, "SetTimeMaster"), start.timeMaster) << log;
        // The audio clock's seek gives the device the core's time advise.
        if (start.clock == CSeq::ClockAudio)
            EXPECT_EQ(Calls(log, "SetTimeAdvise"), std::vector<std::string>{advise}) << log;
        else
            EXPECT_TRUE(Calls(log, "SetTimeAdvise").empty()) << log;
        EXPECT_TRUE(CTransport::Stop(0));
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    }
}

} // namespace
