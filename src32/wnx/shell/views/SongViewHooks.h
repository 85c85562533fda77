// What the views do when the current song is saved or replaced.
#pragma once

// Before the song is written: every live view's BeforeSave, then the
// open views into the song's window data.
void ViewsBeforeSave();
// After a song became the current song: the views that allow it close
// and the song's own views open; an unchanged song stays unchanged. A box
// names the windows that could not be opened, and why.
void ViewsAfterLoad();
