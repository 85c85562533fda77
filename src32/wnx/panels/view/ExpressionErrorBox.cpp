/*
 * Shows the recorded expression error in a message box, with texts from the resources or built-in
 * English ones.
 */
#include "src32/wnx/panels/view/ExpressionErrorBox.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/panels/PanelIds.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

namespace {

// A missing or empty string yields the fallback, so the box has a text for each error id.
const char* ExpressionErrorText(int id, const char* fallback)
{
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    const char* found = LoadStringPtr(module, id);
    return found && *found ? found : fallback;
}

} // namespace

void ShowExpressionError()
{
    const int id = GetExpressionErrorId();
    if (!id)
        return;
    ::MessageBoxA(::GetActiveWindow(), ExpressionErrorText(id, "Illegal character in expression!"),
                  ExpressionErrorText(IDS_PANEL_ERROR, "Error"), MB_OK | MB_ICONERROR);
}

void ShowFailedPanelText(const FailedPanelText& failed)
{
    // The failure must be restored first, because ShowExpressionError reads its id from the
    // recorded error.
    RestoreExpressionError(failed);
    ShowExpressionError();
}
