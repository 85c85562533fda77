/*
 * Defines the language settings, built on first use, and the shared run state.
 */
#include "src32/wnx/qsl/core/QslRunState.h"

namespace qsl {

QslSettings& QslLanguageSettings()
{
    static QslSettings settings;
    return settings;
}

QslRunState g_qslRun;

} // namespace qsl
