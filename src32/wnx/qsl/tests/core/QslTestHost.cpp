/*
 * Sets up the surroundings a script needs under test and turns what a run leaves behind into
 * values a test can compare. QslHostScope swaps the interpreter's global host and body runner for
 * the length of a test. RunExpecting goes through RunForText and learns of an error only from the
 * boxes the host recorded. QslSandbox evaluates without the run entry, so it builds the shared run
 * state itself and sees errors as exceptions.
 */
#include "src32/wnx/qsl/tests/core/QslTestHost.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslRunner.h"

namespace {

// The position is the error code, so the order matters: entry 5 is "Unknown variable" and entry 21
// is the text for (exit).
const char* const kErrorTexts[qsl::QslErrorCount] = {" ",
                                                     "Syntax error",
                                                     "Divide by zero",
                                                     "Wrong number of arguments",
                                                     "Unknown procedure",
                                                     "Unknown variable",
                                                     "Attempt to change constant",
                                                     "Out of memory",
                                                     "Expected closing quote",
                                                     "Expression too complex",
                                                     "Types do not match",
                                                     "Variable redefined",
                                                     "Evaluation stack overflow",
                                                     "Code stack overflow",
                                                     "Value out of range",
                                                     "Valid only in (forEachEvent), or, body expression",
                                                     "Not valid in (forEachEvent), or, body expression",
                                                     "Program called (error):",
                                                     "Miscellaneous error",
                                                     "Mismatched parentheses",
                                                     "'undef' of undefined variable",
                                                     "Program called (exit)",
                                                     "User pressed Cancel",
                                                     "Cannot open include file",
                                                     "Command is disabled on the menu",
                                                     "Cannot load Dynamic Link Library",
                                                     "Proc does not exist in Dynamic Link Library"};

} // namespace

std::string CQslTestHost::LoadText(int id)
{
    // Subtracting the id of code 0 gives the code back, which relies on the ids of the error texts
    // being consecutive.
    if (id >= qsl::QslErrorStringId(0) && id < qsl::QslErrorStringId(qsl::QslErrorCount))
        return kErrorTexts[id - qsl::QslErrorStringId(0)];
    switch (id)
    {
    case 1: return "Out of memory.";
    case 3: return "Cannot load file.";
    case 1071: return "QSL file is too large";
    case 1680: return "Unexpected end of file";
    case 1681: return "missing one or more closing parentheses";
    default: return std::string();
    }
}

QslHostScope::QslHostScope()
{
    qsl::SortQslBuiltinTable();
    m_previous = qsl::SetQslHost(&host);
    m_previousBody = qsl::SetQslBodyRunner(nullptr);
}

QslHostScope::~QslHostScope()
{
    // Both are put back while the host member still lives, so the global pointer is not left on a
    // destroyed host.
    qsl::SetQslBodyRunner(m_previousBody);
    qsl::SetQslHost(m_previous);
}

std::string RunForText(const char* program, int size)
{
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 'x');
    qsl::EvalQslText(program, buffer.data(), size, nullptr, nullptr);
    return std::string(buffer.data());
}

QslOutcome RunExpecting(CQslTestHost& host, const char* program, int size)
{
    // Counted before the run, so a box left by an earlier run on the same host is not taken for
    // this one's.
    const size_t boxes = host.errorBoxes.size();
    QslOutcome outcome;
    outcome.text = RunForText(program, size);
    if (host.errorBoxes.size() > boxes)
    {
        outcome.message = host.errorBoxes.back();
        int code = 0;
        // "QSL Error 021:" reads as 21. A box without that prefix, such as the text of (error
        // "bad"), gives -1, and no new box leaves 0.
        if (std::sscanf(outcome.message.c_str(), "QSL Error %d:", &code) == 1)
            outcome.code = code;
        else
            outcome.code = -1;
    }
    return outcome;
}

#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslRunState.h"

QslSandbox::QslSandbox()
{
    // The heap is installed before the scope and the stack are made, and the destructor withdraws
    // it only after both are released.
    qsl::SetQslScriptHeap(&heap);
    scope = qsl::CreateQslScope(nullptr);
    qsl::DeclarePredefinedQslNames(scope, nullptr, nullptr);
    qsl::AllocQslEvalStack();
    qsl::QslRun().evaluating = true;
}

QslSandbox::~QslSandbox()
{
    qsl::QslRun().evaluating = false;
    // The run state outlives the sandbox, so a flag set during one test would otherwise carry over
    // into the next.
    qsl::QslRun().inBody = false;
    qsl::FreeQslEvalStack();
    qsl::DestroyQslScope(scope);
    qsl::SetQslScriptHeap(nullptr);
}

qsl::QslValue QslSandbox::Eval(const char* text)
{
    return qsl::EvalQslExpr(text, scope);
}

int QslSandbox::ErrorOf(const char* text)
{
    try
    {
        qsl::EvalQslExpr(text, scope);
    }
    catch (const qsl::CQslError& error)
    {
        // The throw skipped the normal unwinding, so the frames are dropped here and the same
        // sandbox can evaluate again. When nothing is raised, lastDetail keeps its earlier text.
        qsl::PopAllQslFrames();
        lastDetail = error.GetDetail();
        return error.GetCode();
    }
    return 0;
}
