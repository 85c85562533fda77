/*
 * Carriers form a stack through m_outer: each constructor arms its object and the destructor
 * restores the previous one, so they must be destroyed in reverse order.
 */
#include "src32/wnx/shell/program/CommandErrorCarrier.h"

namespace {
// The innermost armed carrier; only the interface thread sends commands.
CCommandErrorCarrier* g_current = nullptr;
} // namespace

CCommandErrorCarrier::CCommandErrorCarrier() : m_outer(g_current)
{
    g_current = this;
}

CCommandErrorCarrier::~CCommandErrorCarrier()
{
    g_current = m_outer;
}

void CCommandErrorCarrier::RethrowCarried()
{
    if (m_error)
    {
        // Cleared before the throw, so a second call raises nothing.
        std::exception_ptr error = m_error;
        m_error = nullptr;
        std::rethrow_exception(error);
    }
}

bool CarryCommandError(std::exception_ptr error)
{
    if (!g_current)
        return false;
    if (!g_current->m_error)
        g_current->m_error = error;
    return true;
}
