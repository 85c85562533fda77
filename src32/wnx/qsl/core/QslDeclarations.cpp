/*
 * Runs the type names and undef as procedures: the name called picks the type, and the variable is
 * created in or removed from the caller's scope.
 */
#include "src32/wnx/qsl/core/QslDeclarations.h"

#include <cstring>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"

namespace qsl {

namespace {

// Any name not tested here, "int" among them, gives Int.
QslType declaredType(const char* name)
{
    if (std::strcmp(name, "word") == 0)
        return Word;
    if (std::strcmp(name, "long") == 0)
        return Long;
    if (std::strcmp(name, "dword") == 0)
        return Dword;
    if (std::strcmp(name, "string") == 0)
        return String;
    return Int;
}

} // namespace

QslValue QslDeclare(int n, char** args, QslScope* scope)
{
    // n counts the type name, so 2 is a bare declaration and 3 has an initial value.
    if (n != 2 && n != 3)
        ThrowQslError(QslErrArgCount, args[0]);
    const QslType type = declaredType(args[0]);
    QslValue value;
    if (n == 3)
        value = GetQslArg(type, args[2], scope);
    else if (type == String)
        value = QslValue::OfText(QslDuplicate(""));
    else
        value = QslValue::Number(type, 0);
    const QslVariable* variable = DeclareQslVariable(scope, args[1], type, value, false);
    // A string result is a copy of its own, so releasing it leaves the variable's text intact.
    if (type == String)
        return QslValue::OfText(QslDuplicate(variable->text));
    return QslValue::Number(type, variable->payload);
}

QslValue QslUndef(int, char** args, QslScope* scope)
{
    if (!RemoveQslVariable(scope, args[1], true))
        ThrowQslError(QslErrUndefUnknown, args[1]);
    return QslValue::Empty();
}

} // namespace qsl
