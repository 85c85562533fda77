// A property page over a dialog-field table: the page's dialog is the
// table's field dialog, Apply checks and stores the fields, and the
// persisted form of a preset is the table itself (20 bytes an entry: id,
// kind, value, min, max as 32-bit little-endian integers).
#pragma once

#include <windows.h>
#include <ocidl.h>
#include "src32/wnx/shell/ui/DialogField.h"

class CGenPropPage : public IPropertyPage
{
public:
    // templateName names the page's dialog resource; dialogTemplate (when
    // not null) is an in-memory template used instead. titleId -1: the
    // template's own caption.
    CGenPropPage(const CLSID& classId, HWND parent, const char* templateName, DialogField* fields, int count,
                 FieldDialogHandler procedure, int titleId, const DLGTEMPLATE* dialogTemplate = nullptr);
    virtual ~CGenPropPage();

    IPersistStream* GetPersist() { return &m_persist; }
    HWND GetPageWindow() const { return m_hPage; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR helpDir) override;
    STDMETHODIMP TranslateAccelerator(MSG* msg) override;

    // The persist part's own operations.
    HRESULT GetClassID(CLSID* classId);
    HRESULT Load(IStream* stream);
    HRESULT Save(IStream* stream, BOOL clearDirty);
    HRESULT GetSizeMax(ULARGE_INTEGER* size);

private:
    class CPersist : public IPersistStream
    {
    public:
        explicit CPersist(CGenPropPage* page) : m_page(page) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_page->QueryInterface(iid, out); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_page->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_page->Release(); }
        STDMETHODIMP GetClassID(CLSID* id) override { return m_page->GetClassID(id); }
        STDMETHODIMP IsDirty() override { return S_OK; }
        STDMETHODIMP Load(IStream* s) override { return m_page->Load(s); }
        STDMETHODIMP Save(IStream* s, BOOL clear) override { return m_page->Save(s, clear); }
        STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override { return m_page->GetSizeMax(size); }

    private:
        CGenPropPage* m_page;
    };

    HWND createDialog(HWND parent, DLGPROC procedure, LPARAM param) const;

    LONG m_refs = 0;
    CLSID m_classId;
    HWND m_hParent;
    const char* m_templateName;
    const DLGTEMPLATE* m_template;
    DialogFieldSet* m_set;
    HWND m_hPage = nullptr;
    int m_titleId;
    CPersist m_persist;
};

// Tables with a text entry are not shown as pages (their values do not
// live in the entries).
bool CanShowAsPropPage(const DialogField* fields, int count);

enum { PersistedFieldSize = 20 };
