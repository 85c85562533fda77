// Empties a time range of one stream, as an overwrite or a punch replaces
// what lay there: audio clips across the range's edges are cut at the edge
// samples, clips inside it go, and so does every other event in the range.
#pragma once

class CStream;

// from and thru in ticks, both included. 1 when the stream changed.
int WipeStreamRange(CStream* stream, long from, long thru);
