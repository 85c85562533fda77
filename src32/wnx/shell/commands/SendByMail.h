// File > Send: the current song as an attachment through the mail system's
// simple interface (MAPI32.DLL).
#pragma once

// Nonzero when the mail library offers the call that sends documents.
int IsMailAvailable();

// Saves a modified song first (after asking), then hands its file to the
// mail system. A missing mail library is reported; a cancelled or failed
// save sends nothing.
void SendSongByMail();
