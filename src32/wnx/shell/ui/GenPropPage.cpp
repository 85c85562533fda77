/*
 * Presents a table of dialog fields as an OLE property page and keeps its values in a stream.
 * Activate creates the child dialog, run by FieldDialogProc on the page's field set, and
 * Deactivate destroys it; in between, Apply checks the controls and moves their values into the
 * table. Save writes the table, not the controls, and Load replaces its values and refreshes an
 * open dialog. The page works directly on the caller's table, which must therefore outlive it.
 */
#include "src32/wnx/shell/ui/GenPropPage.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

// Procedure of the invisible dialog that GetPageInfo creates only to read its caption and size; no
// field set is attached.
INT_PTR CALLBACK measureProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// Writes the low byte first on any machine: 258 is stored as 2, 1, 0, 0. The unsigned copy makes
// the shifts well defined for negative values.
void putInt(unsigned char* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

// Each byte is widened to unsigned before shifting; a top byte of 128 or more would otherwise
// overflow a signed int.
int32_t getInt(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace

// A Text field's value is the address of a buffer, whereas the page's stream records carry a value
// as a plain 32-bit number.
bool CanShowAsPropPage(const DialogField* fields, int count)
{
    if (!fields || count <= 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (fields[i].kind == Text)
            return false;
    return true;
}

// Allocation failure leaves m_set null instead of throwing. Activate then reports E_UNEXPECTED,
// while Load, Save and GetSizeMax treat the page as having no fields.
CGenPropPage::CGenPropPage(const CLSID& classId, HWND parent, const char* templateName, DialogField* fields,
                           int count, FieldDialogHandler procedure, int titleId, const DLGTEMPLATE* dialogTemplate)
    : m_classId(classId), m_hParent(parent), m_templateName(templateName), m_template(dialogTemplate),
      m_set(new (std::nothrow) DialogFieldSet{fields, count, procedure, 1}), m_titleId(titleId), m_persist(this)
{
}

CGenPropPage::~CGenPropPage()
{
    // The window goes first: messages sent during its destruction still reach FieldDialogProc,
    // which reads the set.
    if (m_hPage)
        DestroyWindow(m_hPage);
    delete m_set;
}

HWND CGenPropPage::createDialog(HWND parent, DLGPROC procedure, LPARAM param) const
{
    const HINSTANCE module = GetModuleHandleA(nullptr);
    return m_template ? CreateDialogIndirectParamA(module, m_template, parent, procedure, param)
                      : CreateDialogParamA(module, m_templateName, parent, procedure, param);
}

STDMETHODIMP CGenPropPage::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown is answered with the same address each time, because COM clients compare that
    // pointer to tell whether two interfaces belong to one object.
    if (IsEqualIID(iid, IID_IPropertyPage))
        *out = static_cast<IPropertyPage*>(this);
    else if (IsEqualIID(iid, IID_IPersistStream) || IsEqualIID(iid, IID_IUnknown))
        *out = static_cast<IPersistStream*>(&m_persist);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CGenPropPage::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

// Counting only: the page's creator owns and deletes it.
STDMETHODIMP_(ULONG) CGenPropPage::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&m_refs));
}

STDMETHODIMP CGenPropPage::SetPageSite(IPropertyPageSite*)
{
    return S_OK;
}

STDMETHODIMP CGenPropPage::SetObjects(ULONG, IUnknown**)
{
    return S_OK;
}

STDMETHODIMP CGenPropPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (!rect)
        return E_POINTER;
    // A second Activate without Deactivate is refused, as it would lose the first window's handle.
    if (m_hPage || !m_set)
        return E_UNEXPECTED;
    // Lets messages that arrive before WM_INITDIALOG find the table. The reset after creation also
    // covers failure, so no later dialog picks up this page's set.
    SetPendingFieldSet(m_set);
    m_hPage = createDialog(parent, FieldDialogProc, reinterpret_cast<LPARAM>(m_set));
    SetPendingFieldSet(nullptr);
    if (!m_hPage)
        return E_OUTOFMEMORY;
    // Lets the Tab key of the surrounding property sheet move into the page's controls.
    SetWindowLongA(m_hPage, GWL_EXSTYLE, GetWindowLongA(m_hPage, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    MoveWindow(m_hPage, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    ShowWindow(m_hPage, SW_SHOWNORMAL);
    return S_OK;
}

STDMETHODIMP CGenPropPage::Deactivate()
{
    if (!m_hPage)
        return E_UNEXPECTED;
    SetWindowLongA(m_hPage, GWL_EXSTYLE, GetWindowLongA(m_hPage, GWL_EXSTYLE) & ~WS_EX_CONTROLPARENT);
    // Nothing is stored here: edits that were not applied are lost with the window.
    DestroyWindow(m_hPage);
    m_hPage = nullptr;
    return S_OK;
}

STDMETHODIMP CGenPropPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_POINTER;
    info->cb = 28;
    // Defaults come first, since a page whose dialog cannot be created still returns S_OK with no
    // title and a size of 100 by 100.
    info->pszTitle = nullptr;
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    info->size.cx = 100;
    info->size.cy = 100;
    HWND measure = createDialog(m_hParent, measureProc, 0);
    if (!measure)
        return S_OK;
    char title[129];
    // A title id of -1 means the template's own caption, which has to be read before the window is
    // destroyed.
    if (m_titleId == -1)
        GetWindowTextA(measure, title, sizeof title);
    else
        lstrcpynA(title, UiText(m_titleId), sizeof title);
    RECT r;
    GetWindowRect(measure, &r);
    DestroyWindow(measure);
    // Length -1 includes the terminator in the count, so "Tempo" gives 6. The text comes from
    // CoTaskMemAlloc because the caller frees it with CoTaskMemFree.
    const int n = MultiByteToWideChar(CP_ACP, 0, title, -1, nullptr, 0);
    LPOLESTR wide = static_cast<LPOLESTR>(CoTaskMemAlloc(static_cast<SIZE_T>(n > 0 ? n : 1) * sizeof(OLECHAR)));
    if (!wide)
        return E_OUTOFMEMORY;
    if (n <= 0 || !MultiByteToWideChar(CP_ACP, 0, title, -1, wide, n))
    {
        CoTaskMemFree(wide);
        return E_FAIL;
    }
    // Set only after the conversion has succeeded, so on failure the caller finds a null title and
    // has nothing to free.
    info->pszTitle = wide;
    info->size.cx = r.right - r.left;
    info->size.cy = r.bottom - r.top;
    return S_OK;
}

STDMETHODIMP CGenPropPage::Show(UINT command)
{
    if (!m_hPage)
        return E_UNEXPECTED;
    if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW)
        return E_INVALIDARG;
    ShowWindow(m_hPage, static_cast<int>(command));
    InvalidateRect(m_hPage, nullptr, TRUE);
    return S_OK;
}

STDMETHODIMP CGenPropPage::Move(LPCRECT rect)
{
    if (!rect)
        return E_POINTER;
    if (!m_hPage)
        return E_UNEXPECTED;
    MoveWindow(m_hPage, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
}

// S_OK means "changed", so the page reports itself as dirty at all times and no edits need
// tracking.
STDMETHODIMP CGenPropPage::IsPageDirty()
{
    return S_OK;
}

STDMETHODIMP CGenPropPage::Apply()
{
    if (!m_hPage)
        return E_UNEXPECTED;
    // Every field and the From/Thru pair are checked before anything is
    // stored, so a refused Apply leaves the table as it was.
    if (DialogField* bad = CheckDialogFields(m_hPage, m_set->fields, m_set->count))
    {
        ShowValueRangeError(m_hPage, bad->kind, bad->min, bad->max);
        FocusDialogField(m_hPage, bad->id);
        return E_FAIL;
    }
    if (DialogField* from = CheckFromThru(m_hPage, m_set))
    {
        ShellErrorBoxId(m_hPage, UiStr::FromAfterThru);
        FocusDialogField(m_hPage, from->id);
        return E_FAIL;
    }
    GetDialogFields(m_hPage, m_set->fields, m_set->count);
    return S_OK;
}

STDMETHODIMP CGenPropPage::Help(LPCOLESTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CGenPropPage::TranslateAccelerator(MSG*)
{
    return E_NOTIMPL;
}

HRESULT CGenPropPage::GetClassID(CLSID* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = m_classId;
    return S_OK;
}

// Reads the records Save wrote, in table order. An empty page succeeds without touching the
// stream, just as Save writes nothing for it.
HRESULT CGenPropPage::Load(IStream* stream)
{
    if (!m_set || m_set->count == 0)
        return S_OK;
    const ULONG size = static_cast<ULONG>(m_set->count) * PersistedFieldSize;
    std::vector<unsigned char> bytes(size);
    ULONG read = 0;
    const HRESULT hr = stream->Read(bytes.data(), size, &read);
    if (FAILED(hr))
        return hr;
    if (read != size)
        return E_FAIL; // a short preset changes nothing
    // A preset of another table, or a damaged one, names other controls or
    // kinds: it is refused before anything is stored. Only the values are
    // taken; the bounds stay the table's own.
    for (int i = 0; i < m_set->count; ++i)
    {
        const unsigned char* p = &bytes[static_cast<size_t>(i) * PersistedFieldSize];
        if (getInt(p) != m_set->fields[i].id || getInt(p + 4) != m_set->fields[i].kind)
            return E_FAIL;
    }
    // The value lies 8 bytes into a record, after id and kind. This loop starts only when all
    // records have matched.
    for (int i = 0; i < m_set->count; ++i)
        m_set->fields[i].value = getInt(&bytes[static_cast<size_t>(i) * PersistedFieldSize] + 8);
    // The lists are already built and the controls subclassed, hence false; edits not yet applied
    // are overwritten by the loaded values.
    if (m_hPage)
        FillDialogFields(m_hPage, false, m_set->fields, m_set->count);
    return S_OK;
}

// Each record holds id, kind, value, min and max as 32-bit numbers at offsets 0, 4, 8, 12 and 16.
// Load depends on this layout, so the two must change together. Edits still in the controls are
// saved only after Apply.
HRESULT CGenPropPage::Save(IStream* stream, BOOL)
{
    if (!m_set || m_set->count == 0)
        return S_OK;
    const ULONG size = static_cast<ULONG>(m_set->count) * PersistedFieldSize;
    std::vector<unsigned char> bytes(size);
    for (int i = 0; i < m_set->count; ++i)
    {
        unsigned char* p = &bytes[static_cast<size_t>(i) * PersistedFieldSize];
        const DialogField& f = m_set->fields[i];
        putInt(p, f.id);
        putInt(p + 4, f.kind);
        putInt(p + 8, static_cast<int32_t>(f.value));
        putInt(p + 12, f.min);
        putInt(p + 16, f.max);
    }
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), size, &written);
    if (FAILED(hr))
        return hr;
    return written == size ? S_OK : E_FAIL;
}

HRESULT CGenPropPage::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    // Exactly the number of bytes Save writes, and 0 for a page without a set.
    size->QuadPart = static_cast<ULONGLONG>(m_set ? m_set->count : 0) * PersistedFieldSize;
    return S_OK;
}
