// The expression compiler's error state, one for the process: the error
// that lies furthest into the text since the last clear.
#pragma once

class PanelTokenizer;

// String ids of the compiler's messages.
enum PanelExpressionErrorId
{
    PanelErrOutOfMemory = 1944,
    PanelErrIllegalCharacter = 1945,
    PanelErrMissingParameter = 1946,
    PanelErrMissingTrueClause = 1947,
    PanelErrMissingColon = 1948,
    PanelErrComparisonOperand = 1952,
    PanelErrOperatorOperand = 1953,
    PanelErrUnaryOperand = 1954,
    PanelErrClosingParenthesis = 1956
};

void ClearExpressionError();
// Records an error at the tokenizer's current position (none: an error
// without a position, kept only when no positioned one was recorded).
void RecordExpressionError(PanelTokenizer* tokenizer, int stringId);
// 1 when an error was recorded since the last clear, with its range.
int GetExpressionError(int* start, int* end);
// The recorded error's string id (0 when none).
int GetExpressionErrorId();
