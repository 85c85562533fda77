// Connects the dialog toolkit (fields, boxes, controls, colours and
// wallpaper) to the running program: its fonts, palette, frame, song, help
// and settings, and its resources.
#pragma once

// The custom controls, the envelope control and the colour table, at the
// start of the application; always succeeds.
void InitDialogToolkit();
// The colour table's pens and brushes released at its end.
void TermDialogToolkit();

// The wallpaper chosen at start-up: a non-empty registry value "Wallpaper"
// names a picture file, otherwise the built-in picture.
void SelectWallpaper();
