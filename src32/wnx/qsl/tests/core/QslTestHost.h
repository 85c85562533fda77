// A host of the interpreter for the core's tests: a song position, a
// selection and a transport held in fields, the boxes and menu commands
// recorded, a clock that moves when the interpreter yields and, when asked
// for, each time it is read, and the Escape key pressed after a given
// number of polls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"

class CQslTestHost : public qsl::IQslHost
{
public:
    unsigned long now = 0;
    bool playing = false;
    unsigned long end = 0;
    int timebase = 480;
    bool hasSelection = true;
    long from = 0;
    long thru = 0;
    long selectedEvents = 0;
    int selectionBroadcasts = 0;
    std::vector<int> sortedTracks;

    std::vector<std::string> errorBoxes;
    std::vector<std::string> statusLines;
    int beeps = 0;
    int waitCursorDepth = 0;
    int waitCursorRestores = 0;

    // Escape reads as pressed from this poll on (counting from 1); 0: never.
    long escapeAtPoll = 0;
    long escapePolls = 0;
    int escapeBoxes = 0;
    unsigned long ticks = 1000;
    unsigned long ticksPerYield = 1;
    unsigned long ticksPerRead = 0;
    long yields = 0;

    std::map<int, bool> enabledCommands;
    std::vector<int> commandsRun;
    std::vector<int> helpContexts;
    // What a menu command does while it runs (may raise a script error).
    std::function<void(int)> onCommand;

    std::string folder;
    bool answerDialog = false;
    std::string dialogPath;
    std::string dialogInitialFolder;

    unsigned long GetNow() override { return now; }
    void SetNow(unsigned long value) override { now = value; }
    bool IsPlaying() override { return playing; }
    unsigned long GetEnd() override { return end; }
    int GetTimebase() override { return timebase; }
    bool HasSelection() override { return hasSelection; }
    long GetFrom() override { return from; }
    long GetThru() override { return thru; }
    void SetTickRange(long newFrom, long newThru) override
    {
        from = newFrom;
        thru = newThru;
    }
    long CountSelectedEvents() override { return selectedEvents; }
    void SelectionChanged() override { ++selectionBroadcasts; }
    void SortTrackEvents(int track) override { sortedTracks.push_back(track); }
    std::string LoadText(int id) override;
    void ErrorBox(const char* text) override { errorBoxes.push_back(text ? text : ""); }
    void StatusLine(const char* text) override { statusLines.push_back(text ? text : "<normal>"); }
    void Beep() override { ++beeps; }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    void RestoreWaitCursor() override { ++waitCursorRestores; }
    bool IsEscapeDown() override { return ++escapePolls >= escapeAtPoll && escapeAtPoll != 0; }
    void ShowEscapeBox() override { ++escapeBoxes; }
    unsigned long TickCount() override { return ticks += ticksPerRead; }
    void YieldSlice() override
    {
        ++yields;
        ticks += ticksPerYield;
    }
    bool IsCommandEnabled(int id) override { return enabledCommands[id]; }
    void SetHelpContext(int id) override { helpContexts.push_back(id); }
    void RunMenuCommand(int id) override
    {
        commandsRun.push_back(id);
        if (onCommand)
            onCommand(id);
    }
    std::string QslFolder() override { return folder; }
    bool AskProgramFile(const std::string& initialFolder, std::string* path) override
    {
        dialogInitialFolder = initialFolder;
        if (answerDialog)
            *path = dialogPath;
        return answerDialog;
    }
};

// Installs a fresh test host, the sorted table and the core's own body
// runner (once for every event the host counts) for each test, and puts
// back what was there before: a test of the program may have installed the
// event walk.
class QslHostScope
{
public:
    QslHostScope();
    ~QslHostScope();
    CQslTestHost host;

private:
    qsl::IQslHost* m_previous;
    qsl::QslBodyRunner m_previousBody;
};

// Runs a program as the DDE server does (a 64-byte result buffer); the
// result text.
std::string RunForText(const char* program, int size = 64);

// Evaluates one expression inside a run of its own and gives the error code
// it ended with (0 when none) and the result text.
struct QslOutcome
{
    int code = 0;
    std::string message;
    std::string text;
};
QslOutcome RunExpecting(CQslTestHost& host, const char* program, int size = 64);

#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslScope.h"

// A run's surroundings set up by hand (heap, global scope with the
// predefined names, frames), for evaluating expressions one at a time and
// looking at their values.
class QslSandbox
{
public:
    QslSandbox();
    ~QslSandbox();

    // The value; a script error escapes as CQslError.
    qsl::QslValue Eval(const char* text);
    // The code of the error it raises, 0 when it raises none.
    int ErrorOf(const char* text);
    // The detail of the last error ErrorOf saw.
    std::string lastDetail;

    QslHostScope hosting;
    CQslTestHost& host = hosting.host;
    qsl::CQslHeap heap;
    qsl::QslScope* scope = nullptr;
};
