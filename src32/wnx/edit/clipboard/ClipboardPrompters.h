// The catalogue's builders of Copy, Cut, Delete and Paste: each builds its
// command and prompts it on the selection.
#pragma once

#include "src32/wnx/edit/undo/UndoAction.h"

class CTrkEvtSelection;

CUndoAction* PromptCopyCommand(CTrkEvtSelection* selection);
CUndoAction* PromptCutCommand(CTrkEvtSelection* selection);
CUndoAction* PromptDeleteCommand(CTrkEvtSelection* selection);
CUndoAction* PromptPasteCommand(CTrkEvtSelection* selection);

// The frame's enabling: Copy while the selection holds anything to copy,
// Paste while a clipboard song is at hand.
int CopyCommandEnabled(unsigned int id);
int PasteCommandEnabled(unsigned int id);
