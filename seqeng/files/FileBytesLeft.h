// How many bytes a file has left from its current position. Readers check a
// length read from a file against it before they allocate or read anything,
// so a damaged length can neither make a huge block nor run past the data.
#pragma once

class CFile;

// The bytes between the position and the end; 0 when the file cannot tell
// (a failed seek). The position is left where it was.
long FileBytesLeft(CFile& file);
