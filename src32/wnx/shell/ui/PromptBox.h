// The prompt box: a label, one field of any value kind, OK, Cancel and
// Help, built in memory and sized to its label and kind.
#pragma once

#include <windows.h>
#include <memory>
#include "src32/wnx/shell/ui/DialogTemplate.h"

// Called with the value that OK accepted, before the box closes (for the
// kinds whose value is a number): its effect shows while the box is still
// up, however long the box takes to go.
typedef void (*PromptAccepted)(long value);

// caption and label are texts or string ids (below 0x10000). value points
// to the value in its kind's storage (a buffer of max characters for Text).
// 1 OK, 0 Cancel, a kind the prompt box does not offer, or failure.
int DoPromptBox(HWND owner, const char* caption, const char* label, void* value, int kind, long min, long max,
                int helpContext, PromptAccepted accepted = nullptr);
int DoPromptBoxIds(HWND owner, WORD captionId, WORD labelId, void* value, int kind, long min, long max,
                   int helpContext, PromptAccepted accepted = nullptr);

// The field's width in characters for a kind (after redirection), or -1
// for a kind the prompt box does not offer.
int PromptFieldChars(int kind, int labelLength, long max);
// The template of a prompt (null for a kind not offered).
std::unique_ptr<CDialogTemplate> BuildPromptTemplate(HWND owner, const char* caption, const char* label, int kind,
                                                     long max);

enum
{
    IdPromptLabel = 256,
    IdPromptField = 257
};
