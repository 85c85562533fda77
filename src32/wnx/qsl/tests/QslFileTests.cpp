// Script files: AUTOEXEC.QSL, missing files, the open dialog, relative
// names and "include".
#include <gtest/gtest.h>

#include <string>

#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"
#include "util/tests/FileTestFolder.h"

using namespace qsl;

namespace {

// Runs script files written to a temporary folder and checks the return value, the beeps and the
// error boxes the test host counted. RunQslFile is given a name, "." or null, and the host
// supplies the script folder and the answer of the open dialog. The "include" tests run program
// text instead and reach their file through its full path. Beeps serve as the trace of which forms
// of a file ran.
class QslFiles : public ::testing::Test
{
protected:
    QslHostScope hosting;
    // Refers into hosting, so hosting must stay declared before it.
    CQslTestHost& host = hosting.host;
    CTestFolder folder{"qslfiles"};
};

TEST_F(QslFiles, AutoexecMissingIsSilent)
{
    host.folder = folder.Path();
    EXPECT_EQ(0, RunQslFile("."));
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(QslFiles, AutoexecRunsFromTheScriptFolder)
{
    ASSERT_TRUE(CTestFolder::WriteBytes(folder.Path("AUTOEXEC.QSL"), "(beep)\r\n"));
    // The folder ends in a backslash here, and the file must still be found.
    host.folder = folder.Path() + "\\";
    EXPECT_EQ(1, RunQslFile("."));
    EXPECT_EQ(1, host.beeps);
}

TEST_F(QslFiles, MissingFileIsReported)
{
    host.folder = folder.Path();
    EXPECT_EQ(0, RunQslFile("x.qsl"));
    ASSERT_EQ(1u, host.errorBoxes.size());
    EXPECT_EQ("Cannot load file.", host.errorBoxes[0]);
}

TEST_F(QslFiles, NameWithABackslashIsTakenAsWritten)
{
    ASSERT_TRUE(CTestFolder::WriteBytes(folder.Path("prog.qsl"), "(beep)\n(beep)\n(beep)"));
    // A folder without the script: the run can succeed only if the given path is used unchanged.
    host.folder = "C:\\nowhere";
    EXPECT_EQ(1, RunQslFile(folder.Path("prog.qsl").c_str()));
    // The prologue and the epilogue; the body runs once per selected event,
    // and none is selected.
    EXPECT_EQ(2, host.beeps);
}

TEST_F(QslFiles, DotBackslashNameStandsForAutoexecOfTheCurrentFolder)
{
    ASSERT_TRUE(CTestFolder::WriteBytes(folder.Path("AUTOEXEC.QSL"), "(beep)"));
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.Path().c_str()));
    // No x.qsl was written, so the beep can come only from AUTOEXEC.QSL. The result is checked
    // after the old directory is back, as the current directory belongs to the whole process.
    const int ran = RunQslFile(".\\x.qsl");
    ::SetCurrentDirectoryA(previous);
    EXPECT_EQ(1, ran);
    EXPECT_EQ(1, host.beeps);
}

TEST_F(QslFiles, OpenDialogCancelRunsNothingAndAChosenFileRuns)
{
    EXPECT_EQ(0, RunQslFile(nullptr));
    ASSERT_TRUE(CTestFolder::WriteBytes(folder.Path("chosen.qsl"), "(beep)"));
    host.answerDialog = true;
    host.dialogPath = folder.Path("chosen.qsl");
    EXPECT_EQ(1, RunQslFile(nullptr));
    EXPECT_EQ(1, host.beeps);
    EXPECT_EQ(folder.Path(), LastQslFolder());
    // Run again only to see where the dialog opens: in the folder of the file chosen before.
    RunQslFile(nullptr);
    EXPECT_EQ(folder.Path(), host.dialogInitialFolder);
}

TEST_F(QslFiles, IncludedDeclarationsStayVisibleAndASecondIncludeRedefines)
{
    const std::string path = folder.Path("decl.qsl");
    ASSERT_TRUE(CTestFolder::WriteBytes(path, "(int n 4)\n(beep)\n(beep)\n"));
    const std::string once = "(do (include \"" + path + "\") n)";
    EXPECT_EQ("4 ", RunForText(once.c_str()));
    // All three forms of an included file are evaluated in order, so both beeps count; run as a
    // script, the middle one would be the body.
    EXPECT_EQ(2, host.beeps);
    const std::string twice = "(do (include \"" + path + "\") (include \"" + path + "\"))";
    const QslOutcome outcome = RunExpecting(host, twice.c_str());
    // Both includes declare n in the same "do", so the second one fails and the message names the
    // variable.
    EXPECT_EQ(11, outcome.code);
    EXPECT_EQ("QSL Error 011:\n  Variable redefined\nn", outcome.message);
}

TEST_F(QslFiles, IncludeOfAMissingFileRaises23)
{
    const std::string program = "(include \"" + folder.Path("none.qsl") + "\")";
    EXPECT_EQ(23, RunExpecting(host, program.c_str()).code);
    // An argument that is no string fails on its type, before any file is looked for.
    EXPECT_EQ(10, RunExpecting(host, "(include 5)").code);
}

} // namespace
