#include "src32/wnx/qsl/core/QslRunState.h"

namespace qsl {

QslSettings& QslLanguageSettings()
{
    static QslSettings settings;
    return settings;
}

QslRunState& QslRun()
{
    static QslRunState state;
    return state;
}

} // namespace qsl
