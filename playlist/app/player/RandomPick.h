// The random choice of the next entry under Randomize Play: the run time's
// generator by default; tests put a source of their own in its place.
#pragma once

// A source of numbers from 0 to 32767 like the run time's rand(), which is
// used while none is set.
typedef int (*SrkRandomFunction)();
extern SrkRandomFunction SrkRandomSource;

// The line chosen at random among count lines, never the selection: draws
// r until (count - 1) * (r / 32767), computed in single precision and
// truncated, differs from it. The end line (count - 1) comes only for
// r = 32767. Only for more than two lines: with fewer there is no other line
// to draw and the caller keeps the selection.
int PickRandomLine(int count, int selection);
