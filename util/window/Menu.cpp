// Menus built at run time.
#include "util/window/Menu.h"

#include <cstring>

// The handle stays null until Create or CreatePopup succeeds; until then Add, AddSeparator and
// PopUp return 0.
CMenu::CMenu(int destroy) : m_hMenu(nullptr), m_bPopup(0), m_bDestroy(destroy)
{
}

CMenu::~CMenu()
{
    if (m_bDestroy)
        Destroy();
}

BOOL CMenu::Create()
{
    return attach(CreateMenu(), 0);
}

BOOL CMenu::CreatePopup()
{
    return attach(CreatePopupMenu(), 1);
}

BOOL CMenu::attach(HMENU menu, int popup)
{
    // Checked before the old menu is touched, so a failed creation leaves this object as it was.
    if (!menu)
        return 0;
    if (m_hMenu && m_bDestroy)
        Destroy();
    m_hMenu = menu;
    m_bPopup = popup;
    return 1;
}

// Does not look at m_bDestroy: an explicit call destroys the menu even when the destructor would
// leave it alive.
void CMenu::Destroy()
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
    // Makes a second call on this object, or the destructor after it, do nothing.
    m_hMenu = nullptr;
}

BOOL CMenu::Add(unsigned id, const char* text, int enabled, int checkMark, int isDefault,
                unsigned position)
{
    if (!m_hMenu)
        return 0;
    if (!text)
        text = "";
    MENUITEMINFOA item;
    std::memset(&item, 0, sizeof(item));
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
    item.fType = MFT_STRING;
    item.fState = MFS_ENABLED;
    if (!enabled)
        item.fState |= MFS_GRAYED | MFS_DISABLED;
    if (checkMark)
        item.fState |= MFS_CHECKED;
    if (isDefault)
        item.fState |= MFS_DEFAULT;
    item.wID = id;
    item.dwTypeData = const_cast<char*>(text);
    item.cch = static_cast<UINT>(std::strlen(text));
    // TRUE makes position a zero-based index instead of a command id; -1 arrives as 0xFFFFFFFF,
    // which appends.
    return InsertMenuItemA(m_hMenu, position, TRUE, &item) ? 1 : 0;
}

BOOL CMenu::AddSeparator(unsigned position)
{
    if (!m_hMenu)
        return 0;
    MENUITEMINFOA item;
    std::memset(&item, 0, sizeof(item));
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE;
    item.fType = MFT_SEPARATOR;
    return InsertMenuItemA(m_hMenu, position, TRUE, &item) ? 1 : 0;
}

int CMenu::PopUp(int x, int y, HWND owner, int leftButtonOnly)
{
    if (!m_hMenu)
        return 0;
    UINT flags = leftButtonOnly ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON;
    // Without TPM_RETURNCMD among the flags, the result tells success and not which command was
    // chosen.
    return TrackPopupMenuEx(m_hMenu, flags, x, y, owner, nullptr);
}
