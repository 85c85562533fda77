// The catalogue's builders of the audio commands, and the frame's rule for
// enabling them: the active selection holds an audio event in its range.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CTrkEvtSelection;

CUndoAction* PromptAudReverse(CTrkEvtSelection* selection);
CUndoAction* PromptAudLouder(CTrkEvtSelection* selection);
CUndoAction* PromptAudSofter(CTrkEvtSelection* selection);
CUndoAction* PromptAudGraphEq(CTrkEvtSelection* selection);
CUndoAction* PromptAudSplit(CTrkEvtSelection* selection);
CUndoAction* PromptAudJoin(CTrkEvtSelection* selection);

int AudioCommandEnabled(unsigned int id);
