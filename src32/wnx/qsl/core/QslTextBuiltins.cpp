/*
 * Both built-ins turn their arguments into one text in a fixed buffer on the stack; message sends
 * it to the status line, and format copies it to the script heap as its result.
 */
#include "src32/wnx/qsl/core/QslTextBuiltins.h"

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunner.h"

namespace qsl {

void AppendQslArgs(char* buffer, int size, int n, char** args, QslScope* scope)
{
    buffer[0] = '\0';
    // Starts at 1 because args[0] is the built-in's name.
    for (int i = 1; i < n; ++i)
        if (!AppendQslValue(buffer, size - 1, EvalQslExpr(args[i], scope)))
            break;
}

QslValue QslMessage(int n, char** args, QslScope* scope)
{
    char text[kQslMessageSize];
    AppendQslArgs(text, sizeof text, n, args, scope);
    // Shown as it stands, never used as a format.
    QslHost().StatusLine(text);
    return QslValue::Empty();
}

QslValue QslFormat(int n, char** args, QslScope* scope)
{
    char text[kQslFormatSize];
    AppendQslArgs(text, sizeof text, n, args, scope);
    // A String value holds a heap block, and text ends with this call.
    char* block = QslDuplicate(text);
    if (!block)
        ThrowQslError(QslErrOutOfMemory, nullptr);
    return QslValue::OfText(block);
}

} // namespace qsl
