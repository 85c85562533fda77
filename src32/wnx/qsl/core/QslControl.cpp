#include "src32/wnx/qsl/core/QslControl.h"

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"

namespace qsl {

namespace {
const int32_t kMinCondition = -32768;
const int32_t kMaxCondition = 32767;
} // namespace

QslValue QslIf(int n, char** args, QslScope* scope)
{
    int32_t condition = 0;
    if (n > 1)
        condition = GetQslIntArg(args[1], scope, kMinCondition, kMaxCondition);
    if (n == 3)
        return condition ? EvalQslExpr(args[2], scope) : QslValue::Empty();
    if (n == 4)
        return EvalQslExpr(condition ? args[2] : args[3], scope);
    ThrowQslError(QslErrArgCount, args[0]);
}

QslValue QslWhile(int, char** args, QslScope* scope)
{
    // A loop whose condition and body are names or literals makes no call,
    // so it asks for Escape itself: otherwise nothing could end it.
    while (GetQslIntArg(args[1], scope, kMinCondition, kMaxCondition))
    {
        EvalQslExpr(args[2], scope);
        PollQslEscape();
    }
    return QslValue::Empty();
}

QslValue QslSwitch(int n, char** args, QslScope* scope)
{
    // Without a value there is nothing to switch on.
    if (n < 2)
        ThrowQslError(QslErrArgCount, args[0]);
    const int32_t value = GetQslIntArg(args[1], scope, kMinCondition, kMaxCondition);
    for (int i = 2; i + 1 < n; i += 2)
        if (GetQslIntArg(args[i], scope, kMinCondition, kMaxCondition) == value)
            return EvalQslExpr(args[i + 1], scope);
    return QslValue::Empty();
}

QslValue QslDo(int n, char** args, QslScope* scope)
{
    QslValue result = QslValue::Empty();
    for (int i = 1; i < n; ++i)
        result = EvalQslExpr(args[i], scope);
    return result;
}

} // namespace qsl
