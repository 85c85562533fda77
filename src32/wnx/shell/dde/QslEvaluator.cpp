#include "src32/wnx/shell/dde/QslEvaluator.h"

#include <algorithm>
#include <cstring>

EvalQslTextFn EvalQslText = EvalQslTextNotAvailable;
IsQslRunningFn IsQslRunning = IsQslRunningNever;

int EvalQslTextNotAvailable(const char*, char* result, int resultSize, int, void*)
{
    static const char kMessage[] = "not available";
    if (result && resultSize > 0)
    {
        // Leaves room for the terminator: a resultSize of 4 gives "not".
        const size_t length = std::min(sizeof kMessage - 1, static_cast<size_t>(resultSize - 1));
        std::memcpy(result, kMessage, length);
        result[length] = '\0';
    }
    return 0;
}

int IsQslRunningNever() { return 0; }
