/*
 * Keeps a list that owns its watchers, deleting one when its Poll returns false and the rest in
 * DestroyToolWatchers, and clears both answers for all at the start of a pass.
 */
#include "src32/wnx/shell/tools/ToolWatchers.h"

#include <cstddef>
#include <vector>

bool ReloadYesToAll = false;
bool ReloadNoToAll = false;

namespace {

std::vector<CWatcher*> s_watchers;
bool s_polling = false;

} // namespace

void AddToolWatcher(CWatcher* watcher)
{
    s_watchers.insert(s_watchers.begin(), watcher);
}

void PollToolWatchers()
{
    if (s_polling)
        return;
    s_polling = true;
    ReloadYesToAll = false;
    ReloadNoToAll = false;
    for (std::size_t i = 0; i < s_watchers.size();)
    {
        if (s_watchers[i]->Poll())
        {
            ++i;
            continue;
        }
        CWatcher* done = s_watchers[i];
        // Erasing moves the next watcher into place i, so i stays as it is.
        s_watchers.erase(s_watchers.begin() + static_cast<std::ptrdiff_t>(i));
        delete done;
    }
    s_polling = false;
}

int ToolWatcherCount()
{
    return static_cast<int>(s_watchers.size());
}

void DestroyToolWatchers()
{
    std::vector<CWatcher*> watchers;
    watchers.swap(s_watchers);
    for (CWatcher* watcher : watchers)
        delete watcher;
}
