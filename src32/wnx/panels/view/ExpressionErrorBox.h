// The box that tells why a panel text failed to compile.
#pragma once

struct FailedPanelText;

// Shows the recorded expression error's message in a box over the active
// window, captioned "Error", with the error icon; nothing when no error is
// recorded.
void ShowExpressionError();
// Makes the failure the recorded error and shows it.
void ShowFailedPanelText(const FailedPanelText& failed);
