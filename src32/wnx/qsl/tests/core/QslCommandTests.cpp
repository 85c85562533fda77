// Built-ins that stand for menu commands, the Escape key, delay and the
// built-in table's order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

using namespace qsl;

namespace {

const int kPlayCommand = 151;
const int kFileSave = 104;

TEST(QslMenuEntries, RunTheCommandWhileEnabledAndRaise24WhileDisabled)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kPlayCommand] = true;
    EXPECT_EQ("NIL", RunForText("(Play)"));
    ASSERT_EQ(1u, hosting.host.commandsRun.size());
    EXPECT_EQ(kPlayCommand, hosting.host.commandsRun[0]);
    EXPECT_EQ(kPlayCommand, hosting.host.helpContexts.back());
    EXPECT_EQ(1, hosting.host.waitCursorRestores);

    hosting.host.enabledCommands[kPlayCommand] = false;
    const QslOutcome outcome = RunExpecting(hosting.host, "(Play)");
    EXPECT_EQ(24, outcome.code);
    EXPECT_EQ("QSL Error 024:\n  Command is disabled on the menu\nPlay", outcome.message);
    EXPECT_EQ(1u, hosting.host.commandsRun.size());
}

TEST(QslMenuEntries, BareNameIsNoCall)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kPlayCommand] = true;
    EXPECT_EQ(1, RunExpecting(hosting.host, "Play").code);
    EXPECT_TRUE(hosting.host.commandsRun.empty());
}

TEST(QslMenuEntries, FileSaveAlwaysRunsItsMenuCommand)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kFileSave] = true;
    RunForText("(FileSave)");
    ASSERT_EQ(1u, hosting.host.commandsRun.size());
    EXPECT_EQ(kFileSave, hosting.host.commandsRun[0]);
    EXPECT_EQ(3, RunExpecting(hosting.host, "(FileSave \"x\")").code);
}

TEST(QslMenuEntries, NotAllowedInsideABody)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kPlayCommand] = true;
    hosting.host.selectedEvents = 1;
    const QslOutcome outcome = RunExpecting(hosting.host, "(beep)\n(Play)\n(beep)");
    EXPECT_EQ(16, outcome.code);
    EXPECT_TRUE(hosting.host.commandsRun.empty());
}

TEST(QslMenuEntries, AScriptErrorInsideTheCommandEndsTheRunWithItsMessage)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kPlayCommand] = true;
    hosting.host.onCommand = [](int) { ThrowQslError(QslErrRange, "inside"); };
    const QslOutcome outcome = RunExpecting(hosting.host, "(do (Play) (beep))");
    EXPECT_EQ(14, outcome.code);
    EXPECT_EQ("QSL Error 014:\n  Value out of range\ninside", outcome.message);
    EXPECT_EQ(0, hosting.host.beeps);
    EXPECT_FALSE(qsl::IsQslRunning());
}

TEST(QslMenuEntries, ACommandsOwnScriptErrorIsReportedWithItsCode)
{
    QslHostScope hosting;
    hosting.host.enabledCommands[kPlayCommand] = true;
    hosting.host.onCommand = [](int) { throw CScriptError(3); };
    EXPECT_EQ("QSL Error 003:\n  Wrong number of arguments", RunExpecting(hosting.host, "(Play)").message);
}

TEST(QslMenuEntries, HandlersNotYetInTheProgramRaise18)
{
    QslHostScope hosting;
    EXPECT_EQ(18, RunExpecting(hosting.host, "(meas 1)").code);
    hosting.host.enabledCommands[371] = true;
    EXPECT_EQ(18, RunExpecting(hosting.host, "(TrackName 1 \"a\")").code);
    EXPECT_TRUE(hosting.host.commandsRun.empty());
}

TEST(QslEscape, EndsAnEndlessLoop)
{
    QslHostScope hosting;
    hosting.host.ticksPerRead = kQslEscapePollMs;
    hosting.host.escapeAtPoll = 500;
    const QslOutcome outcome = RunExpecting(hosting.host, "(while 1 (beep))");
    EXPECT_EQ(22, outcome.code);
    EXPECT_EQ(1, hosting.host.escapeBoxes);
    EXPECT_GT(hosting.host.beeps, 100);
}

TEST(QslEscape, IsAskedForOnceTheClockHasMovedOnAndFirstInEveryRun)
{
    QslHostScope hosting;
    // The clock is read at the first call and then at one call in
    // kQslCallsPerClockRead; moving kQslEscapePollMs at each read, each read
    // asks for the key. The loop counts three a pass, its two calls and its
    // own turn (a name or literal asks for nothing), 304 in all.
    hosting.host.ticksPerRead = kQslEscapePollMs;
    EXPECT_EQ("100 ", RunForText("(do (int i 0) (while (< i 100) (++ i)) i)"));
    EXPECT_GE(hosting.host.escapePolls, 304 / kQslCallsPerClockRead);
    EXPECT_LE(hosting.host.escapePolls, 304 / kQslCallsPerClockRead + 2);
    // A standing clock: each run still asks on its first evaluation.
    hosting.host.ticksPerRead = 0;
    const long before = hosting.host.escapePolls;
    EXPECT_EQ("3 ", RunForText("(+ 1 2)"));
    EXPECT_EQ("3 ", RunForText("(+ 1 2)"));
    EXPECT_EQ(before + 2, hosting.host.escapePolls);
    // Pressed, it ends a loop at the next poll, the box shown once.
    hosting.host.ticksPerRead = 1;
    hosting.host.escapeAtPoll = hosting.host.escapePolls + 3;
    EXPECT_EQ(22, RunExpecting(hosting.host, "(do (int i 0) (while 1 (++ i)))").code);
    EXPECT_EQ(1, hosting.host.escapeBoxes);
}

// A menu command may take long on its own: the call after it reads the
// clock, whatever the count of calls.
TEST(QslEscape, IsAskedForAtTheCallAfterAMenuCommand)
{
    QslHostScope hosting;
    hosting.host.ticksPerRead = kQslEscapePollMs;
    hosting.host.enabledCommands[kPlayCommand] = true;
    EXPECT_EQ("NIL", RunForText("(do (Play) (beep))"));
    EXPECT_EQ(2, hosting.host.escapePolls);
    // Pressed during the command, it ends the run at that next call.
    const int beeps = hosting.host.beeps;
    hosting.host.onCommand = [&](int) { hosting.host.escapeAtPoll = hosting.host.escapePolls + 1; };
    EXPECT_EQ(22, RunExpecting(hosting.host, "(do (Play) (beep))").code);
    EXPECT_EQ(beeps, hosting.host.beeps);
}

// Each event of a walk asks as a call would, so that a body of a name
// alone is stopped too.
TEST(QslEscape, EndsAWalkWhoseBodyIsAName)
{
    QslHostScope hosting;
    hosting.host.ticksPerRead = kQslEscapePollMs;
    hosting.host.selectedEvents = 1000000;
    hosting.host.escapeAtPoll = 3;
    EXPECT_EQ(22, RunExpecting(hosting.host, "0\n0\n0").code);
    EXPECT_EQ(3, hosting.host.escapePolls);
}

TEST(QslDelay, WaitsUntilTheTickCountPassesAndYieldsBetweenPolls)
{
    QslHostScope hosting;
    hosting.host.ticksPerYield = 10;
    EXPECT_EQ("NIL", RunForText("(delay 5000)"));
    EXPECT_EQ(500, hosting.host.yields);
    EXPECT_GE(hosting.host.ticks, 1000u + 5000u);
}

TEST(QslDelay, ZeroReturnsAtOnce)
{
    QslHostScope hosting;
    EXPECT_EQ("NIL", RunForText("(delay 0)"));
    EXPECT_EQ(0, hosting.host.yields);
}

TEST(QslDelay, EscapeCutsItShort)
{
    QslHostScope hosting;
    hosting.host.ticksPerYield = 1;
    hosting.host.escapeAtPoll = 20;
    EXPECT_EQ(22, RunExpecting(hosting.host, "(delay 5000)").code);
    EXPECT_LT(hosting.host.yields, 30);
}

TEST(QslBuiltinTable, SortedInByteOrderAndEveryNameFound)
{
    SortQslBuiltinTable();
    const QslBuiltin* table = QslBuiltinTable();
    EXPECT_STREQ("!=", table[0].name);
    EXPECT_STREQ("%", table[1].name);
    EXPECT_STREQ("%=", table[2].name);
    EXPECT_STREQ("&&", table[3].name);
    EXPECT_STREQ("DLL", table[20].name);
    EXPECT_STREQ("||", table[kQslBuiltinCount - 1].name);
    for (int i = 1; i < kQslBuiltinCount; ++i)
        EXPECT_LT(std::strcmp(table[i - 1].name, table[i].name), 0) << table[i].name;
    for (int i = 0; i < kQslBuiltinCount; ++i)
        EXPECT_EQ(&table[i], FindQslBuiltin(table[i].name));
    SortQslBuiltinTable();
    EXPECT_STREQ("!=", table[0].name);
    EXPECT_EQ(nullptr, FindQslBuiltin("play"));
    for (const char* name : {"TrackKey+", "TrackVel+", "TrackTime+"})
        EXPECT_NE(nullptr, FindQslBuiltin(name)) << name;
    for (const char* name : {"Play", "Record", "Rewind"})
        EXPECT_EQ(nullptr, FindQslBuiltin(name)->handler) << name;
}

TEST(QslBuiltinTable, PlayRecordAndRewindRunTheirCommands)
{
    QslHostScope hosting;
    for (int id : {151, 152, 153})
        hosting.host.enabledCommands[id] = true;
    RunForText("(do (Play) (Record) (Rewind))");
    EXPECT_EQ((std::vector<int>{151, 152, 153}), hosting.host.commandsRun);
}

} // namespace
