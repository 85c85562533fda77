// The property-pages dialog: OLE property pages beside OK, Cancel and Help,
// under a row of named presets (a combo with Save and Delete). It hosts
// either one settings page of a command (OK applies the page and then lets
// the preset owner copy its live values), or every page that a plug-in
// filter names, as tabs when there are two or more. The dialog is its
// pages' IPropertyPageSite.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "src32/wnx/shell/ui/MixingPage.h"
#include "util/window/ToolTip.h"

class CCommand;
class CPresetBar;
class IHasPresetUI;

// What a command shown in the dialog offers it: its name (the caption), and
// the command that the Audition button plays (none hides the button).
class IPropPageCommand
{
public:
    virtual const char* GetName() const = 0;
    virtual CCommand* GetAuditionCommand() { return nullptr; }

protected:
    ~IPropPageCommand() = default;
};

class CPropPagesDlg
{
public:
    // One settings page; keeps its own references to the page and its
    // persist part.
    CPropPagesDlg(IHasPresetUI* presetOwner, IPropPageCommand* command, const char* caption, IPropertyPage* page,
                  IPersistStream* persist, HWND parent);
    // Every page the filter names; commandId is the plug-in command whose
    // help stands in for a page without help of its own. When any page
    // cannot be made, the dialog holds none and refuses to open.
    CPropPagesDlg(IUnknown* filter, IHasPresetUI* presetOwner, const char* caption, IPropPageCommand* command,
                  UINT commandId, HWND parent);
    ~CPropPagesDlg();

    // 1 when OK was pressed and both the page's Apply and the owner's
    // BeforeSave succeeded; 2 on Cancel or without a page.
    INT_PTR DoModal();

    // The number of pages the dialog holds.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    // A dialog over a filter then shows the "MIXING" page after the
    // filter's pages. Its values (all 0 without the page) are read after
    // OK, and by the command while Audition plays.
    void ShowMixingPage() { m_mixing = true; }
    const MixingValues& GetMixing() const { return m_mixValues; }

    CPropPagesDlg(const CPropPagesDlg&) = delete;
    CPropPagesDlg& operator=(const CPropPagesDlg&) = delete;

private:
    struct PageEntry
    {
        IPropertyPage* page;
        PROPPAGEINFO info;
    };

    // The pages' site: reference counts only count, the dialog owns itself.
    class Site : public IPropertyPageSite
    {
    public:
        explicit Site(CPropPagesDlg& owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_cRef); }
        ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_cRef); }
        HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override;
        HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override;
        HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override;
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;

    private:
        CPropPagesDlg& m_owner;
        int m_cRef = 0;
    };

    static INT_PTR handleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool init(HWND dialog);
    bool initTabs(HWND dialog, SIZE pageSize, int top);
    bool ok();
    void close(INT_PTR result);
    void help();
    void onTabChange();
    bool activate(int index);
    void dropPages();
    // The preset row shows whenever the pages' state can be kept: a
    // filter or a settings page that persists it, under a preset class.
    bool hasPresetBar() const { return m_persist && (m_filter || m_owner); }
    void layOutPresetBar(HWND dialog, int* top);
    void drawPresetButton(const DRAWITEMSTRUCT* item);
    void savePreset();
    bool addMixingPage();
    bool leaveMixingPage();
    bool canAudition();
    void audition();
    void endAudition();
    void enableChildren(BOOL enable);

    IHasPresetUI* m_owner;
    IPropPageCommand* m_command;
    const char* m_caption;
    IUnknown* m_filter = nullptr;
    IPersistStream* m_persist;
    UINT m_commandId = 0;
    HWND m_parent;
    HWND m_dialog = nullptr;
    HWND m_tab = nullptr;
    std::vector<PageEntry> m_pages;
    CAUUID m_pageClsids = {};
    int m_current = 0;
    // With a state that persists: the preset row above the pages.
    CPresetBar* m_presets = nullptr;
    CToolTip m_toolTip;
    RECT m_rcPage = {};
    // While the command's audition plays: the controls are disabled, the
    // Audition button reads "Stop" and the dialog stays where it is.
    bool m_auditioning = false;
    bool m_mixing = false;
    CGenPropPage* m_mixingPage = nullptr; // owned; also the last page entry
    MixingValues m_mixValues;
    char m_auditionText[64] = "";
    Site m_site;
};

// The window of the open dialog while it hosts a plug-in filter's pages
// (null otherwise); the frame's help for a plug-in goes to it.
HWND GetOpenPlugInDialog();
void SetOpenPlugInDialog(HWND dialog);
