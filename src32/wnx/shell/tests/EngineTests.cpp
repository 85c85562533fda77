// Opening the engine at start-up: each answer of the sequencing engine
// gives its message and either goes on (with or without audio) or ends the
// start, never a crash; the migration marker and the current song.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/nxinit/Engine.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/tests/ProductKey.h"
#include "util/memory/UtilHeap.h"

namespace {

SeqOpenResult g_answer = SeqOpenOk;
std::string g_openedWith;
int g_opens = 0, g_closes = 0;
// When not negative: once the engine is open, this many more of the
// program's allocations work and the next one fails.
long g_failAllocationAfterOpen = -1;

SeqOpenResult fakeOpen(const char* driver, int maxTracks)
{
    ++g_opens;
    g_openedWith = std::string(driver) + "|" + std::to_string(maxTracks);
    if (g_failAllocationAfterOpen >= 0)
        UtilFailAllocationAfter(g_failAllocationAfterOpen);
    return g_answer;
}

void fakeClose()
{
    ++g_closes;
}

const EngineEntry kFakeEngine = {fakeOpen, fakeClose};

class EngineStart : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        SetEngineEntry(&kFakeEngine);
        g_opens = g_closes = 0;
    }
    void TearDown() override
    {
        CloseEngine();
        SetEngineEntry(nullptr);
        ShellSandbox::TearDown();
    }
};

TEST_F(EngineStart, EachAnswerOfTheEngineHasItsMessageAndOutcome)
{
    struct Case
    {
        SeqOpenResult answer;
        UINT message; // 0: none
        int goesOn;
    } cases[] = {
        {SeqOpenOk, 0, 1},
        {SeqOpenAlreadyOpen, IDS_ENGINE_ALREADY_OPEN, 0},
        {SeqOpenNoAudioDriver, IDS_AUDIO_DRIVER_MISSING, 1},
        {SeqOpenBadAudioVersion, IDS_AUDIO_DRIVER_VERSION, 1},
        {SeqOpenAudioOutOfMemory, IDS_AUDIO_OUT_OF_MEMORY, 1},
        {SeqOpenAudioDeviceFailed, IDS_AUDIO_DEVICE_FAILED, 1},
        {SeqOpenFailed, IDS_UNKNOWN_ENGINE_ERROR, 0},
        {static_cast<SeqOpenResult>(42), IDS_UNKNOWN_ENGINE_ERROR, 0},
    };
    for (const Case& c : cases)
    {
        s_boxes.clear();
        g_answer = c.answer;
        g_opens = g_closes = 0;
        EXPECT_EQ(c.goesOn, OpenEngine()) << c.answer;
        EXPECT_EQ(1, g_opens);
        EXPECT_EQ(ProgramFile("VLWAUDMM.DLL") + "|4", g_openedWith);
        if (c.message)
        {
            ASSERT_EQ(1u, s_boxes.size()) << c.answer;
            EXPECT_EQ(Text(c.message), s_boxes[0].text);
            EXPECT_EQ(Text(IDS_ERROR_CAPTION), s_boxes[0].caption);
        }
        else
            EXPECT_TRUE(s_boxes.empty()) << c.answer;
        // A start that goes on has its song; one that ends leaves the engine
        // as it was (the answer "already open" closes nothing).
        EXPECT_EQ(c.goesOn != 0, CurrentSeq != nullptr) << c.answer;
        CloseEngine();
        EXPECT_EQ(c.goesOn ? 1 : 0, g_closes) << c.answer;
        EXPECT_EQ(nullptr, CurrentSeq);
    }
}

// Memory runs out at each step after the engine opened in turn: where the
// start gives up (the first song cannot be made), the engine is closed and
// nothing the start began is left running, the MIDI activity monitor's
// thread included, which would poll the closed engine.
TEST_F(EngineStart, AStartThatRunsOutOfMemoryLeavesNothingRunning)
{
    g_answer = SeqOpenOk;
    int refused = 0;
    for (long successes = 0; successes < 1000; ++successes)
    {
        SCOPED_TRACE(successes);
        s_boxes.clear();
        g_opens = g_closes = 0;
        g_failAllocationAfterOpen = successes;
        const int opened = OpenEngine();
        g_failAllocationAfterOpen = -1;
        const bool failed = !UtilAllocationFailurePending();
        UtilFailAllocationAfter(-1);
        if (!opened)
        {
            ++refused;
            EXPECT_FALSE(IsMidiActivityOn()) << "the activity monitor runs on after a start that ended";
            EXPECT_EQ(1, g_closes) << "the engine stays open";
            EXPECT_EQ(nullptr, CurrentSeq);
        }
        CloseEngine();
        if (!failed)
            break;
    }
    MidiActivityShutdown();
    EXPECT_GT(refused, 0) << "no allocation of the start failed it";
}

TEST_F(EngineStart, CloseRunsOncePerRun)
{
    g_answer = SeqOpenOk;
    ASSERT_EQ(1, OpenEngine());
    CloseEngine();
    CloseEngine();
    EXPECT_EQ(1, g_closes);
}

int g_wizardRuns = 0;
void countWizard()
{
    ++g_wizardRuns;
}

TEST_F(EngineStart, TheMigrationIsOfferedOnceAndMarkedWhateverTheUserChose)
{
    // The wizard here answers nothing and copies nothing, as a user's
    // Cancel; the marker is set all the same.
    void (*wizard)() = MigrationWizardStep;
    MigrationWizardStep = countWizard;
    g_wizardRuns = 0;
    g_answer = SeqOpenOk;
    ASSERT_EQ(1, OpenEngine());
    EXPECT_EQ(1, g_wizardRuns);
    EXPECT_EQ(1u, DwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences"));
    CloseEngine();
    ASSERT_EQ(1, OpenEngine());
    EXPECT_EQ(1, g_wizardRuns);
    MigrationWizardStep = wizard;
}

TEST_F(EngineStart, TheOlderTreeIsBroughtOverBeforeTheMigrationCheck)
{
    const std::string older = "Software\\Norvanta Music Software\\Norvanta Zelta Brix\\4.0";
    SetDwordValue(HKEY_LOCAL_MACHINE, older, "Migrated Existing Preferences", 1);
    SetDwordValue(HKEY_CURRENT_USER, older, "ToolTips", 0);
    g_answer = SeqOpenOk;
    ASSERT_EQ(1, OpenEngine());
    EXPECT_EQ(1u, DwordValue(HKEY_LOCAL_MACHINE, kProduct, "Migrated Existing Preferences"));
    EXPECT_EQ(0u, DwordValue(HKEY_CURRENT_USER, kProduct, "ToolTips"));
}

TEST_F(EngineStart, AnotherDriverLibraryIsReplacedBeforeTheEngineOpens)
{
    PutIniString(nullptr, "AudExtDLL", "C:\\Elsewhere\\OTHER.DLL");
    g_answer = SeqOpenOk;
    ASSERT_EQ(1, OpenEngine());
    EXPECT_EQ(ProgramFile("VLWAUDMM.DLL") + "|4", g_openedWith);
}

} // namespace
