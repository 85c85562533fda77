/*
 * Keeps the form to a single window: FileInfoWindow tells whether one is open, and
 * CreateOrActivate then activates it instead of making another. Otherwise it creates the view
 * first and hands its pointer to the new window, which takes it over in WM_NCCREATE.
 */
#include "src32/wnx/shell/fileinfo/FileInfoViewFactory.h"

#include "src32/wnx/shell/fileinfo/FileInfoView.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/views/AppViews.h"

void CFileInfoViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x35E187C0, 0x0A3D, 0x11D0, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

CAppView* CFileInfoViewFactory::CreateOrActivate()
{
    if (FileInfoWindow && ::IsWindow(FileInfoWindow))
        return ActivateAppView(FileInfoWindow);
    // Measured before the window exists, so that the layout done in WM_CREATE already finds a
    // width that fits the current dialog font.
    FileInfoLabelWidth();
    const char* title = GetCommandMenuTitle(CMD_FILE_INFO);
    auto* view = new CFileInfoView;
    CAppView* made = CreateViewWindow(kFileInfoClass, title && *title ? title : "Info",
                                      reinterpret_cast<LPARAM>(view), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 0);
    // A window that failed before taking the view leaves it to be freed
    // here; one that took it frees it as it goes.
    if (!made && LiveViews.Contains(view) && FileInfoView != view)
        delete view;
    return made;
}

int CFileInfoViewFactory::IsOpen()
{
    return FileInfoWindow && ::IsWindow(FileInfoWindow) ? 1 : 0;
}

int CFileInfoViewFactory::RegisterClasses()
{
    return RegisterFileInfoClass();
}

CFileInfoViewFactory& FileInfoViewFactory()
{
    static CFileInfoViewFactory factory;
    return factory;
}
