// The effects view's dialogs: "EFFECTS_LOOP", where a loop's return channel
// and fader position are chosen, and the tip shown when an effect goes into
// a loop (until the user clears "Show Me this Tip Again").
#pragma once

// Runs "EFFECTS_LOOP" over the main window with the two values; nonzero
// for OK, and then both hold the choices.
int RunEffectsLoopDialog(int* returnChannel, int* postFader);

// Shows the effects-loop tip unless the user switched it off
// ("ShowFxLoopTip" under the product key).
void ShowEffectsLoopTip();
