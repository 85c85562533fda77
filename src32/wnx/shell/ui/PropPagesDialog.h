// The property-pages dialog over one property page: the page sits in the
// dialog's client area beside OK, Cancel and Help; OK applies the page and
// then lets the preset owner copy its live values.
#pragma once

#include <windows.h>
#include <ocidl.h>

class IHasPresetUI;

// What a command shown in the dialog offers it: its name (the caption).
class IPropPageCommand
{
public:
    virtual const char* GetName() const = 0;

protected:
    ~IPropPageCommand() = default;
};

class CPropPagesDlg
{
public:
    // Keeps its own references to the page and its persist part.
    CPropPagesDlg(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* caption, IPropertyPage* page,
                  IPersistStream* persist, HWND parent);
    ~CPropPagesDlg();

    // 1 when OK was pressed and both the page's Apply and the owner's
    // BeforeSave succeeded; 2 on Cancel or without a page.
    INT_PTR DoModal();

    CPropPagesDlg(const CPropPagesDlg&) = delete;
    CPropPagesDlg& operator=(const CPropPagesDlg&) = delete;

private:
    static INT_PTR handleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool init(HWND dialog);
    bool ok();

    IHasPresetUI* m_owner;
    IPropPageCommand* m_command;
    const char* m_caption;
    IPropertyPage* m_page;
    IPersistStream* m_persist;
    HWND m_parent;
    HWND m_dialog = nullptr;
    PROPPAGEINFO m_info = {};
};
