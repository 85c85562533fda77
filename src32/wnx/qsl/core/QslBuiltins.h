// The table of every procedure a program can call: its name, argument
// count, handler and, for those that stand for menu commands, the command.
#pragma once

#include "src32/wnx/qsl/core/QslValue.h"

namespace qsl {

struct QslScope;

// (n counting the name, argument texts with the name first, scope).
using QslBuiltinHandler = QslValue (*)(int n, char** args, QslScope* scope);

const int kQslAnyCount = -1;

struct QslBuiltin
{
    const char* name;
    int argumentCount;          // not counting the name; kQslAnyCount: any
    QslBuiltinHandler handler;  // null only for Play, Record and Rewind
    int commandId;              // the menu command it stands for, or 0
};

const int kQslBuiltinCount = 107;

// The table, in its stored order until SortQslBuiltinTable has run.
QslBuiltin* QslBuiltinTable();
// Sorts the table by name in byte order (done once at start-up).
void SortQslBuiltinTable();
// The entry of that name (binary search over the sorted table); null when
// there is none.
const QslBuiltin* FindQslBuiltin(const char* name);

// Replaces the handler of an entry (the built-ins that another part of the
// program provides); false when there is no such name.
bool SetQslBuiltinHandler(const char* name, QslBuiltinHandler handler);

// A name and the handler it gets; a part of the program installs a list.
struct QslHandlerEntry
{
    const char* name;
    QslBuiltinHandler handler;
};
template <int N>
void SetQslBuiltinHandlers(const QslHandlerEntry (&entries)[N])
{
    for (const QslHandlerEntry& entry : entries)
        SetQslBuiltinHandler(entry.name, entry.handler);
}

} // namespace qsl
