// The property page of an audio command with presets, captioned with the
// command's name, and the duration list that pages show.
#pragma once

#include "src32/wnx/shell/ui/DialogField.h"

class CCommand;
class IHasPresetUI;

// 1 when the page ended with OK (the fields then hold its values), else 0.
int ShowAudioCommandPage(CCommand* command, IHasPresetUI* presets, const char* templateName, DialogField* fields,
                         int count, FieldDialogHandler procedure);

// Fills a combo box of a page with the names of the note durations, in the
// order of their indexes.
void FillDurationNames(HWND combo);
