#include "src32/wnx/qsl/core/QslStatements.h"

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHost.h"

namespace qsl {

QslValue QslExit(int, char**, QslScope*)
{
    ThrowQslError(QslErrProgramExit, nullptr);
}

QslValue QslErrorStatement(int n, char** args, QslScope*)
{
    // The first argument as written, quotes and all.
    ThrowQslError(QslErrProgramError, n > 1 ? args[1] : nullptr);
}

QslValue QslBeep(int, char**, QslScope*)
{
    QslHost().Beep();
    return QslValue::Empty();
}

QslValue QslDelay(int, char** args, QslScope* scope)
{
    IQslHost& host = QslHost();
    const uint32_t start = static_cast<uint32_t>(host.TickCount());
    const uint32_t ms = GetQslDwordArg(args[1], scope, 0, 0xFFFFFFFFu);
    const uint32_t end = start + ms;
    // No messages are handled while waiting; only Escape ends it early. The
    // rest of each time slice goes to other threads between the polls.
    while (static_cast<uint32_t>(host.TickCount()) < end)
    {
        CheckQslEscape();
        host.YieldSlice();
    }
    return QslValue::Empty();
}

} // namespace qsl
