// The watchers of the outside programs' results, polled when the program
// becomes active again: the newest first, each asked once per pass and
// dropped when it has nothing more to watch.
#pragma once

class CWatcher
{
public:
    virtual ~CWatcher() = default;
    // false: the watcher is done and may be destroyed.
    virtual bool Poll() = 0;
};

// Takes the watcher (the newest goes in front).
void AddToolWatcher(CWatcher* watcher);
// Polls every watcher once and destroys those that are done; not
// re-entered while it runs (a question it asks may activate the program).
void PollToolWatchers();
// How many watchers are alive.
int ToolWatcherCount();
// Destroys every watcher (at the program's end).
void DestroyToolWatchers();

// The answers "Yes to All" and "No to All" of the reload question, valid
// for one polling pass.
extern bool ReloadYesToAll;
extern bool ReloadNoToAll;
