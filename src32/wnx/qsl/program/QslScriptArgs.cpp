/*
 * Evaluates an argument when it is first read and keeps the result, so an expression with side
 * effects runs once however often a command reads it.
 */
#include "src32/wnx/qsl/program/QslScriptArgs.h"

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslHeap.h"

namespace qslprogram {

using namespace qsl;

CQslScriptArgs::CQslScriptArgs(std::vector<const char*> texts, QslScope* scope)
    : m_texts(std::move(texts)), m_scope(scope), m_values(m_texts.size()), m_evaluated(m_texts.size(), false)
{
    if (!m_texts.empty())
    {
        // The name is plain text already; marking it evaluated keeps it from being run as an
        // expression.
        m_values[0] = ScriptValue::OfText(m_texts[0]);
        m_evaluated[0] = true;
    }
}

const ScriptValue& CQslScriptArgs::GetAt(int index) const
{
    const size_t i = static_cast<size_t>(index);
    // A negative index becomes a huge one in the cast, and at() throws for it as for any index
    // past the end.
    if (m_evaluated.at(i))
        return m_values[i];
    const QslValue value = EvalQslExpr(m_texts[i], m_scope);
    ScriptValue& stored = m_values[i];
    switch (value.type)
    {
    case Int:
    case Long: stored = ScriptValue::OfNumber(static_cast<int32_t>(value.payload)); break;
    case Word: stored = ScriptValue::OfNumber(static_cast<long>(value.payload & 0xFFFFu)); break;
    case Dword: stored = ScriptValue::OfNumber(static_cast<long>(value.payload)); break;
    case String:
        stored = ScriptValue::OfText(value.text ? value.text : "");
        QslFree(value.text);
        break;
    default: ThrowQslError(QslErrTypes, m_texts[i]);
    }
    // Set only after success, so an argument that failed is evaluated again on the next read.
    m_evaluated[i] = true;
    return stored;
}

} // namespace qslprogram
