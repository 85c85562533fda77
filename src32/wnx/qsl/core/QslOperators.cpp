#include "src32/wnx/qsl/core/QslOperators.h"

#include <cstdlib>
#include <cstring>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"

namespace qsl {

namespace {

int standardRandom() { return std::rand() & 0x7FFF; }

QslRandomSource g_randomSource = standardRandom;

// Int and Long: signed 32-bit, wrapping. Sums, differences and products are
// formed unsigned, where wrapping is defined; the one quotient that does not
// fit (the most negative number by -1) wraps to itself, its remainder is 0.
uint32_t signedResult(char op, uint32_t a, uint32_t b)
{
    switch (op)
    {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: break;
    }
    const int32_t dividend = static_cast<int32_t>(a);
    const int32_t divisor = static_cast<int32_t>(b);
    if (divisor == -1)
        return op == '/' ? 0u - a : 0u;
    return static_cast<uint32_t>(op == '/' ? dividend / divisor : dividend % divisor);
}

uint32_t unsignedResult(char op, uint32_t a, uint32_t b)
{
    switch (op)
    {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return a / b;
    default: return a % b;
    }
}

bool compareResult(const char* name, QslValue a, QslValue b)
{
    const bool isSigned = a.type == Int || a.type == Long;
    const int32_t sa = static_cast<int32_t>(a.payload);
    const int32_t sb = static_cast<int32_t>(b.payload);
    const uint32_t ua = a.payload;
    const uint32_t ub = b.payload;
    const bool orEqual = name[1] == '=';
    switch (name[0])
    {
    case '<': return isSigned ? (orEqual ? sa <= sb : sa < sb) : (orEqual ? ua <= ub : ua < ub);
    case '>': return isSigned ? (orEqual ? sa >= sb : sa > sb) : (orEqual ? ua >= ub : ua > ub);
    case '=': return ua == ub;
    case '!': return ua != ub;
    case '&': return ua != 0 && ub != 0;
    default: return ua != 0 || ub != 0;
    }
}

// Assignment to a piece of the running call: the variable found through
// what the piece remembers, else the special names.
void assignPiece(QslScope* scope, const char* name, QslValue value)
{
    if (QslVariable* variable = FindQslPieceVariable(name, scope))
        StoreQslVariable(*variable, name, value);
    else
        AssignQslVariable(scope, name, value);
}

} // namespace

QslRandomSource SetQslRandomSource(QslRandomSource source)
{
    const QslRandomSource previous = g_randomSource;
    g_randomSource = source ? source : standardRandom;
    return previous;
}

QslValue ComputeQslArithmetic(char op, QslValue left, QslValue right)
{
    PromoteQslOperands(left, right);
    const QslType type = left.type;
    const uint32_t mask = type == Word ? 0xFFFFu : 0xFFFFFFFFu;
    const uint32_t a = left.payload & mask;
    const uint32_t b = right.payload & mask;
    if ((op == '/' || op == '%') && b == 0)
        ThrowQslError(QslErrDivideByZero, nullptr);
    const bool isSigned = type == Int || type == Long;
    return QslValue::Number(type, (isSigned ? signedResult(op, a, b) : unsignedResult(op, a, b)) & mask);
}

QslValue QslArithmetic(int, char** args, QslScope* scope)
{
    const QslValue a = EvalQslExpr(args[1], scope);
    const QslValue b = EvalQslExpr(args[2], scope);
    const QslValue result = ComputeQslArithmetic(args[0][0], a, b);
    if (args[0][1] == '=')
        assignPiece(scope, args[1], result);
    return result;
}

QslValue QslCompare(int, char** args, QslScope* scope)
{
    QslValue a = EvalQslExpr(args[1], scope);
    QslValue b = EvalQslExpr(args[2], scope);
    PromoteQslOperands(a, b);
    return QslValue::OfInt(compareResult(args[0], a, b) ? 1 : 0);
}

QslValue QslAssign(int, char** args, QslScope* scope)
{
    const QslValue value = EvalQslExpr(args[2], scope);
    if (QslVariable* variable = FindQslPieceVariable(args[1], scope))
    {
        StoreQslVariable(*variable, args[1], value);
        return ReadQslVariable(*variable);
    }
    AssignQslVariable(scope, args[1], value);
    return ReadQslNameStrict(scope, args[1]);
}

namespace {

// Increment or decrement by reading, stepping and assigning.
[[gnu::noinline]] QslValue stepByAssigning(char** args, QslScope* scope, uint32_t step)
{
    QslValue value = EvalQslExpr(args[1], scope);
    if (IsQslNumber(value.type))
        value = QslValue::Number(value.type, value.payload + step);
    assignPiece(scope, args[1], value);
    return value.type == String ? ReadQslNameStrict(scope, args[1]) : value;
}

} // namespace

QslValue QslIncrement(int, char** args, QslScope* scope)
{
    const uint32_t step = args[0][0] == '+' ? 1u : 0xFFFFFFFFu;
    // A number variable steps in place: what reading and assigning it would
    // do, without looking for it twice.
    QslVariable* variable = FindQslPieceVariable(args[1], scope);
    if (variable && IsQslNumber(variable->type) && !variable->constant)
    {
        const QslValue value = QslValue::Number(variable->type, variable->payload + step);
        variable->payload = value.payload;
        return value;
    }
    return stepByAssigning(args, scope, step);
}

QslValue QslRandom(int, char** args, QslScope* scope)
{
    const int32_t low = GetQslIntArg(args[1], scope, -32768, 32767);
    const int32_t high = GetQslIntArg(args[2], scope, -32768, 32767);
    const int32_t span = high - low + 1;
    const int32_t r = g_randomSource();
    // A span of 0 (high one below low) has no numbers to choose from.
    if (span == 0)
        return QslValue::OfInt(low);
    return QslValue::OfInt(low + (r * span) / 32766 % span);
}

} // namespace qsl
