// The one narrow interface through which the interpreter reaches the
// program around it: the song's position, the active selection, the status
// bar, error boxes, the keyboard and menu commands. The main program
// installs its implementation at start-up; tests install their own.
#pragma once

#include <string>

namespace qsl {

class IQslHost
{
public:
    // The current song's Now in ticks, and setting it.
    virtual unsigned long GetNow() = 0;
    virtual void SetNow(unsigned long now) = 0;
    // Whether the transport plays.
    virtual bool IsPlaying() = 0;
    // The start of the current song's last event.
    virtual unsigned long GetEnd() = 0;
    // The current song's ticks per quarter note.
    virtual int GetTimebase() = 0;

    // The active selection: whether there is one, its range in ticks and
    // setting that range.
    virtual bool HasSelection() = 0;
    virtual long GetFrom() = 0;
    virtual long GetThru() = 0;
    virtual void SetTickRange(long from, long thru) = 0;
    // The number of events the active selection holds.
    virtual long CountSelectedEvents() = 0;
    // Broadcasts that the selection may have changed.
    virtual void SelectionChanged() = 0;
    // After an error inside a body: puts the events of that track back in
    // time order.
    virtual void SortTrackEvents(int track) = 0;

    // A text of the program's string table ("" when there is none).
    virtual std::string LoadText(int id) = 0;
    // The error box (caption "Error", with a beep).
    virtual void ErrorBox(const char* text) = 0;
    // The status bar's line; null restores the normal panes.
    virtual void StatusLine(const char* text) = 0;
    virtual void Beep() = 0;
    // The hourglass over the whole run, and again after a menu command.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void RestoreWaitCursor() = 0;

    // Whether the Escape key is down at this moment.
    virtual bool IsEscapeDown() = 0;
    // The box shown when Escape was pressed (its answer does not matter).
    virtual void ShowEscapeBox() = 0;
    // Milliseconds since the system started.
    virtual unsigned long TickCount() = 0;
    // Gives the rest of this time slice to other threads ("delay").
    virtual void YieldSlice() = 0;

    // Menu commands: whether one is enabled, making its help context
    // current, and running it as if the user had chosen it. An error raised
    // inside the command comes back out of RunMenuCommand.
    virtual bool IsCommandEnabled(int id) = 0;
    virtual void SetHelpContext(int id) = 0;
    virtual void RunMenuCommand(int id) = 0;

    // The folder of script files ("QSLFileDir"; "" when not set).
    virtual std::string QslFolder() = 0;
    // The open dialog for a script file: false on Cancel.
    virtual bool AskProgramFile(const std::string& initialFolder, std::string* path) = 0;

protected:
    ~IQslHost() = default;
};

// The host in use; a host that does nothing until one is installed. Asked
// for at every call a script evaluates, so inline.
extern IQslHost* g_qslHost;
inline IQslHost& QslHost() { return *g_qslHost; }
// Installs a host (null puts the silent one back); returns the previous.
IQslHost* SetQslHost(IQslHost* host);

} // namespace qsl
