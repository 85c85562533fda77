// A built-in's argument texts as the commands' script arguments: each
// argument is evaluated in the script's scope when a command first reads
// it, so arguments a command never reads are never evaluated.
#pragma once

#include <vector>

#include "src32/wnx/edit/script/ScriptArgs.h"

namespace qsl {
struct QslScope;
}

namespace qslprogram {

class CQslScriptArgs : public IScriptArgs
{
public:
    // texts[0] is the built-in's name.
    CQslScriptArgs(std::vector<const char*> texts, qsl::QslScope* scope);

    int GetCount() const override { return static_cast<int>(m_texts.size()); }
    const ScriptValue& GetAt(int index) const override;

private:
    std::vector<const char*> m_texts;
    qsl::QslScope* m_scope;
    mutable std::vector<ScriptValue> m_values;
    mutable std::vector<bool> m_evaluated;
};

} // namespace qslprogram
