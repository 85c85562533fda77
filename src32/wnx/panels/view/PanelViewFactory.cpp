/*
 * Makes the panel view type available to the shell: it names and recognises saved panel records by
 * GUID, registers the frame and client window classes, and opens panel windows. RegisterClasses
 * and Init each do their widget-kind step ahead of the work that relies on it and return 0 when
 * that step fails. The process shares one factory object.
 */
#include "src32/wnx/panels/view/PanelViewFactory.h"

#include <cstring>

#include "src32/wnx/panels/bitmaps/SharedBitmapDraw.h"
#include "src32/wnx/panels/host/PanelHostShell.h"
#include "src32/wnx/panels/records/PanelRecord.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/Widget.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"

namespace {

HINSTANCE panelViewFactoryResourceModule()
{
    // Falls back to the module of the running executable while g_hInstance is still null.
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

int registerClass(const char* name, WNDPROC procedure, HCURSOR cursor, HICON icon)
{
    // A class brush may be a system colour index plus one; the added one keeps index 0 distinct
    // from a null brush. CS_DBLCLKS is needed for the windows to receive double-click messages.
    return RegisterViewClass(name, procedure, CS_DBLCLKS, cursor, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
}

} // namespace

CPanelViewFactory& GetPanelViewFactory()
{
    static CPanelViewFactory factory;
    return factory;
}

void CPanelViewFactory::GetClassGuid(GUID* guid)
{
    const PanelGuid current = PanelRecordGuid();
    std::memcpy(guid, current.bytes, sizeof current.bytes);
}

int CPanelViewFactory::IsClassGuid(const GUID* guid, long)
{
    PanelGuid id;
    std::memcpy(id.bytes, guid, sizeof id.bytes);
    return IsPanelRecordGuid(id) ? 1 : 0;
}

CAppView* CPanelViewFactory::CreateOrActivate()
{
    CWaitCursor wait;
    return CreateViewWindow(kPanelFrameClass, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            WS_CLIPSIBLINGS);
}

int CPanelViewFactory::RegisterClasses()
{
    if (!InitWidgetFactoryClasses())
        return 0;
    // Both registrations are attempted even if the first fails, and the result is 1 only when both
    // succeed.
    const int frame = registerClass(kPanelFrameClass, GuardedWindowProc<PanelFrameMessage>,
                                    ::LoadCursor(nullptr, IDC_ARROW), ::LoadIconA(panelViewFactoryResourceModule(), "FadeView"));
    // With a null class cursor Windows sets no shape by itself over the client, so the client's
    // own handling has to choose one.
    const int client = registerClass(kPanelClientClass, GuardedWindowProc<PanelClientMessage>, nullptr, nullptr);
    return frame && client;
}

int CPanelViewFactory::Init()
{
    InstallPanelBitmapDrawing();
    // A failure here leaves the colours, the recording hook and the host unset, though bitmap
    // drawing is already installed.
    if (!InitWidgetFactories())
        return 0;
    PanelSystemColours& colours = GetPanelSystemColours();
    colours.buttonHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    colours.buttonFace = ::GetSysColor(COLOR_BTNFACE);
    colours.buttonText = ::GetSysColor(COLOR_BTNTEXT);
    colours.buttonShadow = ::GetSysColor(COLOR_BTNSHADOW);
    SetPanelShowWidgetBitmaps(GetIniInt("DerIdod", "PanelsShowWidgetBitmaps", 1));
    EndPanelRecordingsHook = EndPanelRecordings;
    InstallShellPanelHost();
    return 1;
}

int CPanelViewFactory::Terminate()
{
    return TermWidgetFactories();
}
