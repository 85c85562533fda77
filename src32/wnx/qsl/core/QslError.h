// Script errors: a code from 0 to 26 with an optional detail text. Any code
// running inside a script run ends it with ThrowQslError; only the run
// entry catches the error and reports it.
#pragma once

#include <string>

#include "src32/wnx/edit/script/ScriptArgs.h"

namespace qsl {

enum QslErrorCode
{
    QslErrSyntax = 1,
    QslErrDivideByZero = 2,
    QslErrArgCount = 3,
    QslErrUnknownProcedure = 4,
    QslErrUnknownVariable = 5,
    QslErrConstant = 6,
    QslErrOutOfMemory = 7,
    QslErrClosingQuote = 8,
    QslErrTooComplex = 9,
    QslErrTypes = 10,
    QslErrRedefined = 11,
    QslErrEvalStack = 12,
    QslErrCodeStack = 13,
    QslErrRange = 14,
    QslErrOnlyInBody = 15,
    QslErrNotInBody = 16,
    QslErrProgramError = 17,
    QslErrMiscellaneous = 18,
    QslErrParentheses = 19,
    QslErrUndefUnknown = 20,
    QslErrProgramExit = 21,
    QslErrCancel = 22,
    QslErrIncludeFile = 23,
    QslErrMenuDisabled = 24,
    QslErrLoadLibrary = 25,
    QslErrNoProc = 26,
    QslErrorCount = 27
};

// The string-table id of the message of an error code.
inline int QslErrorStringId(int code) { return 1423 + code; }

// The error as thrown: the commands' script entries throw their codes as
// CScriptError, so the interpreter's own errors are of that kind too, with
// the detail beside the code.
class CQslError : public CScriptError
{
public:
    CQslError(int code, const char* detail) : CScriptError(code), m_detail(detail ? detail : "") {}
    const std::string& GetDetail() const { return m_detail; }

private:
    std::string m_detail;
};

[[noreturn]] void ThrowQslError(int code, const char* detail);

} // namespace qsl
