// What the views do when the current song is saved or replaced.
#pragma once

// Before the song is written: every live view's BeforeSave.
void ViewsBeforeSave();
// After a song became the current song: the views that allow it close.
void ViewsAfterLoad();
