// The text pool of the editable name lists: names are packed into large
// blocks of committed virtual memory instead of one heap block each, since
// lists hold up to 16,384 names and many lists exist at once. Texts are never
// freed one by one; the pool lives from the first editable list to the last.
// Not exported: CRealNameList is its only user.
#pragma once

#include <cstddef>

namespace NameTextPool
{
enum
{
    BlockSize = 8192
};

// Counts a live editable list; the first one makes the pool.
void AddUser();
// The last user releases every block.
void ReleaseUser();
// A copy of text in the pool, or null when no block can be had. A text too
// long for a shared block gets a block of its own.
char* Store(const char* text);
} // namespace NameTextPool
