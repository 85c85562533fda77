// The song's own window data: the open views kept in its
// "WindowInstanceData" bag, so the song reopens with its windows.
#pragma once

class CSeq;
struct WindowDataReading;

extern const char kWindowDataBagName[];

// Replaces the song's bag with the stream of the open views, with the
// records that the song's last read did not open written back as they
// were; a failed stream leaves the song without the bag. 1 when the bag
// was stored.
int WriteSongWindowData(CSeq* song);
// Opens the views of the song's bag; 0 when there is none or the stream
// stopped early. The records not opened are kept for the song's next
// write (and those of the song read before are let go); what could not be
// opened goes into reading, when given.
int ReadSongWindowData(CSeq* song, WindowDataReading* reading = nullptr);
// Lets go of the records kept for the song, which is going.
void ForgetSongWindowData(const CSeq* song);
