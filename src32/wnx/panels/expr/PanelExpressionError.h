// The expression compiler's error state, one for the process: the error
// that lies furthest into the text since the last clear.
#pragma once

#include <string>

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

// A text that failed to compile and the error it recorded.
struct FailedPanelText
{
    int id = 0;
    int start = -1;
    int end = -1;
    std::string text;
};

// Keeps the first text that fails to compile while it is open (the
// innermost one when they nest), so that a reader of many texts, where each
// compile clears the error of the one before, can still report it.
class FailedPanelTextWatch
{
public:
    FailedPanelTextWatch();
    ~FailedPanelTextWatch();
    bool Failed() const { return m_failed; }
    const FailedPanelText& First() const { return m_first; }

    FailedPanelTextWatch(const FailedPanelTextWatch&) = delete;
    FailedPanelTextWatch& operator=(const FailedPanelTextWatch&) = delete;

private:
    friend void NoteFailedPanelText(const char* text);
    FailedPanelTextWatch* m_outer;
    bool m_failed = false;
    FailedPanelText m_first;
};

// Called where a panel text has just failed, its error recorded.
void NoteFailedPanelText(const char* text);
// Makes a kept failure the recorded error again (to show it).
void RestoreExpressionError(const FailedPanelText& failed);
