// A property page of the test's own, registered with COM for this process
// only, whose Apply and Deactivate answer what the test sets: the hosts of
// pages (the property-pages dialog, the effect properties view) met with a
// page that refuses.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ocidl.h>

#include <cstring>

namespace effectstest
{

// A page of the test's own, registered with COM for this process only,
// whose Apply and Deactivate answer what the test sets.
class RefusingPage : public IPropertyPage
{
public:
    // Both identities answer with the same pointer, and the caller owns the reference added here.
    // Any other interface gives a null pointer and E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPage))
        {
            *object = static_cast<IPropertyPage*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Counts down without deleting at zero, so whoever declares the page owns its lifetime and can
    // still read m_applies after a host has let go.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL) override
    {
        // Created without WS_VISIBLE, so the page stays hidden until Show. The rectangle's edges
        // become a size: left 10 and right 230 give a width of 220.
        m_window = ::CreateWindowExA(0, "STATIC", "Refusing page", WS_CHILD, rect->left, rect->top,
                                     rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, nullptr,
                                     nullptr);
        return m_window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Deactivate() override
    {
        // Any code but S_OK refuses, S_FALSE included. A refusal leaves the window alive, so the
        // same page can be deactivated later, once the test sets S_OK.
        if (m_deactivate != S_OK)
            return m_deactivate;
        ::DestroyWindow(m_window);
        m_window = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override
    {
        const wchar_t title[] = L"Refusing";
        // The host frees this string, so it must come from the COM allocator. The size is in bytes
        // with the terminator: 9 characters of 2 bytes, 18 in all.
        info->pszTitle = static_cast<LPOLESTR>(::CoTaskMemAlloc(sizeof title));
        std::memcpy(info->pszTitle, title, sizeof title);
        info->size = {220, 120};
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        info->dwHelpContext = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG, IUnknown**) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Show(UINT command) override
    {
        ::ShowWindow(m_window, static_cast<int>(command));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Move(LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override
    {
        // Counted before the answer, so refused calls count too.
        ++m_applies;
        return m_apply;
    }
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    // Both answers refuse until a test sets them to S_OK.
    HRESULT m_apply = E_FAIL;
    HRESULT m_deactivate = E_FAIL;
    int m_applies = 0;

private:
    ULONG m_refs = 1;
    HWND m_window = nullptr;
};

class RefusingPageFactory : public IClassFactory
{
public:
    // Keeps a reference to the page, which must outlive the factory.
    explicit RefusingPageFactory(RefusingPage& page) : m_page(page) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory))
        {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the factory's lifetime does not depend on them; QueryInterface
    // therefore hands out its pointer without calling AddRef.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        // Each creation yields the one page given to the constructor, with a reference added, so
        // the test keeps control of the page the host uses.
        return outer ? CLASS_E_NOAGGREGATION : m_page.QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    RefusingPage& m_page;
};

} // namespace effectstest
