#include "src32/wnx/qsl/view/QslViewFactory.h"

#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/qsl/core/QslBuiltins.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/core/QslRunner.h"
#include "src32/wnx/qsl/program/QslProgramBuiltins.h"
#include "src32/wnx/qsl/program/QslProgramHost.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

const GUID kQslViewGuid = {0x1464678C, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
const char kSection[] = "QSL View";

// The DDE server's view of the interpreter: no caller's variable.
int evalForDde(const char* text, char* result, int resultSize, int, void*)
{
    try
    {
        return qsl::EvalQslText(text, result, resultSize, nullptr, nullptr);
    }
    catch (...)
    {
        // The run entry reports script errors itself; nothing else may
        // reach the server's window procedure.
        return 0;
    }
}

int runningForDde()
{
    return qsl::IsQslRunning() ? 1 : 0;
}

} // namespace

void PrepareQslLanguage()
{
    qsl::SortQslBuiltinTable();
    qsl::QslSettings& settings = qsl::QslLanguageSettings();
    settings.maxEvalStack = GetIniInt(kSection, "MaxEvalStack", 32);
    settings.tabSize = GetIniInt(kSection, "TabSize", 2);
    settings.heapInitSize = GetIniInt(kSection, "HeapInitSize", 4096);
    settings.kissTime = GetIniInt(kSection, "KissTime", 350);
    settings.sendMidiRaw = GetIniInt(kSection, "QslSendMIDIRaw", 0);
    qsl::SetQslHost(&QslProgramHost());
    InstallQslProgramBuiltins();
    // The program's hooks at global scope, not the qsl functions of the
    // same names.
    ::EvalQslText = evalForDde;
    ::IsQslRunning = runningForDde;
}

void CQslViewFactory::GetClassGuid(GUID* guid)
{
    *guid = kQslViewGuid;
}

CAppView* CQslViewFactory::CreateOrActivate()
{
    // No window class "QSL.1" exists, so no view ever opens.
    return CreateViewWindow("QSL.1", GetCommandMenuTitle(CMD_QSL_VIEW), 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

int CQslViewFactory::IsOpen()
{
    return 0;
}

int CQslViewFactory::Init()
{
    PrepareQslLanguage();
    return 1;
}

CQslViewFactory& GetQslViewFactory()
{
    static CQslViewFactory factory;
    return factory;
}
