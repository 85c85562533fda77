// The view switches of the View menu, kept in the user's product key.
#pragma once

// "WinAutoActivate" flips; "WinEat1stClick" becomes its opposite.
void ToggleAutoActivate();
void ToggleDosViewKeys();
// Also switches every tool tip of this process on or off.
void ToggleToolTips();
