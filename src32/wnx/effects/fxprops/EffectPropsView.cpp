/*
 * Hosts the property pages of one plug-in object in an MDI child window, with a preset row when
 * the object can be written to a stream. Init binds the view to the object, makes the pages and
 * lays out the window; after that, tab choices, commands and song hints come in through OnMessage,
 * and page edits through the page site methods. A shared dictionary of open views keeps it to one
 * view per object. The object's place in the song is not stored but searched for when needed. At
 * the end the pages let go of the object before the view releases it.
 */
#include "src32/wnx/effects/fxprops/EffectPropsView.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/effects/fxprops/EffectPropsIds.h"
#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"
#include "src32/wnx/effects/presets/PresetBar.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/files/File.h"
#include "util/settings/RegKeyBase.h"
#include "util/window/BitmapButton.h"

namespace {

// Open views by plug-in object; the views enter and leave it themselves.
CDict<IUnknown*, CEffectPropsView*>& OpenViews()
{
    static CDict<IUnknown*, CEffectPropsView*> views(16);
    return views;
}

// Posted to itself when a page selected a tab on its own (an effect page
// does when the mode it reads differs from its own): the tab is served once
// the page's call into the view has returned.
const UINT WM_PAGECHOSETAB = WM_APP + 5;

// The strings come from GetPageInfo as task memory that the caller has to free. CoTaskMemFree
// accepts null, so an entry whose GetPageInfo never ran can pass through here as well.
void FreePageInfo(PROPPAGEINFO& info)
{
    ::CoTaskMemFree(info.pszTitle);
    ::CoTaskMemFree(info.pszDocString);
    ::CoTaskMemFree(info.pszHelpFile);
    info.pszTitle = info.pszDocString = info.pszHelpFile = nullptr;
}

HINSTANCE Resources()
{
    return ::GetModuleHandleA(nullptr);
}

// Compares object pointers, not classes, so two instances of the same plug-in stay distinct. The
// position is written only on a match, and a caller that needs just the answer passes null. A null
// chain counts as empty.
bool ChainHolds(IFxChain* chain, IUnknown* plugIn, int* position)
{
    const int count = chain ? chain->GetCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        IUnknown* object = nullptr;
        if (chain->GetPlugInObject(i, &object) && object == plugIn)
        {
            if (position)
                *position = i;
            return true;
        }
    }
    return false;
}

} // namespace

const CDict<IUnknown*, CEffectPropsView*>& OpenEffectPropsViews()
{
    return OpenViews();
}

CEffectPropsView* FindEffectPropsView(IUnknown* plugIn)
{
    CEffectPropsView* view = nullptr;
    return plugIn && OpenViews().Lookup(plugIn, &view) ? view : nullptr;
}

// Searches the effects loops of the current song when loop is set, and the track inserts
// otherwise. On a match, where is the loop's index or the track's number, which is the dictionary
// key and not the index in it. Without a match the place keeps its default values; UpdateTitle
// takes a negative where as not found.
EffectPlace FindEffectPlace(IUnknown* plugIn, int loop)
{
    EffectPlace place;
    CSeq* song = CurrentSeq;
    if (!song || !plugIn)
        return place;
    if (loop)
    {
        for (int i = 0; i < song->GetFxLoopCount(); ++i)
        {
            IFxChain* chain = nullptr;
            if (song->GetFxLoop(i, nullptr, &chain, 0) && ChainHolds(chain, plugIn, &place.position))
            {
                place.where = i;
                place.chain = chain;
                return place;
            }
        }
        return place;
    }
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        tracks->GetAt(i, &number, &track);
        IFxChain* chain = nullptr;
        if (track && track->GetFxInsert(nullptr, &chain, 0) && ChainHolds(chain, plugIn, &place.position))
        {
            place.where = number;
            place.chain = chain;
            return place;
        }
    }
    return place;
}

CEffectPropsView::CEffectPropsView(HWND window)
{
    Attach(window);
}

CEffectPropsView::~CEffectPropsView()
{
    if (m_bInitialised)
    {
        RemoveModelessDialog(m_hWnd);
        // The entry goes only if it is this view's own; after a refused or undone Init there is
        // none to remove.
        if (FindEffectPropsView(m_pPlugIn) == this)
            OpenViews().Remove(m_pPlugIn);
        Detach();
        if (m_nPages > 0)
        {
            // The last edits go into the object while the page still has it, since dropPages takes
            // it away. The result is not looked at here: WM_CLOSE is where a page can hold the
            // view open.
            m_pPages[m_nCurPage].page->Apply();
            m_pPages[m_nCurPage].page->Deactivate();
        }
        // The preset bar was given a page and m_pPersist, both of which dropPages releases, so it
        // goes first.
        delete m_pPresets;
        m_pPresets = nullptr;
        dropPages();
        if (m_pPlugIn)
            m_pPlugIn->Release();
        m_pPlugIn = nullptr;
    }
    Detach();
    m_toolTip.Destroy();
}

// A failed binding: the pages made so far go, and the object is no
// longer the view's.
int CEffectPropsView::unbind()
{
    dropPages();
    if (FindEffectPropsView(m_pPlugIn) == this)
        OpenViews().Remove(m_pPlugIn);
    if (m_pPlugIn)
        m_pPlugIn->Release();
    m_pPlugIn = nullptr;
    return 0;
}

// Works for a half-made set too, because m_nPages counts just the entries that hold a page. A page
// gives up its object and its site before the release, so one that lives on elsewhere keeps no
// pointer to a view that is going away.
void CEffectPropsView::dropPages()
{
    for (int i = 0; i < m_nPages; ++i)
    {
        m_pPages[i].page->SetObjects(0, nullptr);
        m_pPages[i].page->SetPageSite(nullptr);
        m_pPages[i].page->Release();
        FreePageInfo(m_pPages[i].info);
    }
    delete[] m_pPages;
    m_pPages = nullptr;
    m_nPages = 0;
    ::CoTaskMemFree(m_pageClsids.pElems);
    m_pageClsids = CAUUID();
    if (m_pPersist)
    {
        m_pPersist->Release();
        m_pPersist = nullptr;
    }
}

// Returns 1 when the view is ready to be shown, 0 when it could not be bound. The order of the
// steps matters: the pages come first because their sizes decide the tab control, the preset row
// may then widen that area, and only after this can the window be sized and the first page
// activated.
int CEffectPropsView::Init(IUnknown* plugIn, REFGUID clsid, int loop)
{
    // Set before anything can fail, so that the destructor takes back the registration made on the
    // next line. It also keeps LoadState from binding the view a second time.
    m_bInitialised = 1;
    AddModelessDialog(m_hWnd);
    if (!plugIn || FindEffectPropsView(plugIn))
        return 0;
    OpenViews().Add(plugIn, this);
    // The view holds the object while it shows it: a chain that lets the
    // instance go before the posted close arrives leaves the pages a live
    // object to apply to.
    plugIn->AddRef();
    m_pPlugIn = plugIn;
    m_clsid = clsid;
    m_bLoop = loop ? 1 : 0;
    // Presets need the object's stream form. Without it m_pPersist stays null and the preset row
    // is left out.
    if (FAILED(plugIn->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&m_pPersist))))
        m_pPersist = nullptr;

    ISpecifyPropertyPages* specify = nullptr;
    if (FAILED(plugIn->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify))) || !specify)
        return unbind();
    const HRESULT listed = specify->GetPages(&m_pageClsids);
    specify->Release();
    if (FAILED(listed) || m_pageClsids.cElems == 0)
    {
        // After a failed GetPages the list may hold anything, so it is emptied before unbind
        // passes its pointer to CoTaskMemFree.
        if (FAILED(listed))
            m_pageClsids = CAUUID();
        return unbind();
    }
    const int count = static_cast<int>(m_pageClsids.cElems);
    m_pPages = new PageEntry[count]();
    for (int i = 0; i < count; ++i)
    {
        IPropertyPage* page = nullptr;
        if (FAILED(::CoCreateInstance(m_pageClsids.pElems[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                      reinterpret_cast<void**>(&page))) ||
            !page)
            return unbind();
        m_pPages[i].page = page;
        m_pPages[i].info.cb = sizeof(PROPPAGEINFO);
        // Counted as soon as the page is stored, so that a failure in the calls below releases it
        // with the others.
        ++m_nPages;
        IUnknown* objects[] = {plugIn};
        if (FAILED(page->SetPageSite(this)) || FAILED(page->SetObjects(1, objects)) ||
            FAILED(page->GetPageInfo(&m_pPages[i].info)))
            return unbind();
    }

    // The tab control around the largest page; tabs only for two or more.
    m_hwndTab = ::CreateWindowExA(0, WC_TABCONTROLA, "",
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 10, 10,
                                  m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FXPROPS_TABS)),
                                  Resources(), nullptr);
    ::SendMessageA(m_hwndTab, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), FALSE);
    // Width and height are taken separately: pages of 200 by 100 and 150 by 180 give an area of
    // 200 by 180.
    RECT area = {0, 0, 0, 0};
    for (int i = 0; i < m_nPages; ++i)
    {
        if (m_pPages[i].info.size.cx > area.right)
            area.right = m_pPages[i].info.size.cx;
        if (m_pPages[i].info.size.cy > area.bottom)
            area.bottom = m_pPages[i].info.size.cy;
    }
    // A single page gets no tab. The control then reports a selection of -1, which onTabChange
    // ignores.
    if (m_nPages >= 2)
    {
        for (int i = 0; i < m_nPages; ++i)
        {
            char title[256] = "";
            const wchar_t* wide = m_pPages[i].info.pszTitle ? m_pPages[i].info.pszTitle : L"";
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, title, sizeof title, nullptr, nullptr);
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = title;
            ::SendMessageA(m_hwndTab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    }
    // TRUE grows the page area to the rectangle of the whole tab control, and FALSE shrinks that
    // back to the area inside it. The grown rectangle can start at negative coordinates, so both
    // are shifted alike: with left at -4 and top at -24 they move 4 to the right and 24 down.
    RECT tabRect = area;
    ::SendMessageA(m_hwndTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tabRect));
    m_rcPage = tabRect;
    ::SendMessageA(m_hwndTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&m_rcPage));
    const int dx = tabRect.left < 1 ? -tabRect.left : 0;
    const int dy = tabRect.top < 1 ? -tabRect.top : 0;
    ::OffsetRect(&tabRect, dx, dy);
    ::OffsetRect(&m_rcPage, dx, dy);

    // Must come before sizeWindow, because the row moves both rectangles down and may widen them.
    if (m_pPersist)
        layOutPresetBar(&tabRect, &m_rcPage);
    sizeWindow(tabRect.right, tabRect.bottom);
    ::MoveWindow(m_hwndTab, tabRect.left, tabRect.top, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top,
                 FALSE);

    m_nCurPage = 0;
    // Activate makes the page's window in the page area; it is shown at the end, once the preset
    // combo has been filled.
    m_pPages[0].page->Activate(m_hWnd, &m_rcPage, FALSE);
    if (m_pPersist)
    {
        m_pPresets = new CPresetBar(m_hwndCombo, m_clsid, m_pPlugIn, m_pPersist, nullptr);
        m_pPresets->SetCurrentPage(m_pPages[0].page);
        m_pPresets->InitPresetState();
        m_pPresets->FillPresetCombo(0);
    }
    m_pPages[0].page->Show(SW_SHOW);
    UpdateTitle();
    return 1;
}

// The row above the pages: "Presets:", the preset combo, Save and Delete.
// The pages and the tab control move down below it and widen to hold it.
void CEffectPropsView::layOutPresetBar(RECT* tabRect, RECT* pageRect)
{
    const int w = ShellAveCharWidth(), h = ShellLineHeight();
    m_toolTip.Create(m_hWnd, Resources(), Settings.toolTips);
    const int barHeight = 2 * h;
    const std::string label = LoadProgramString(IDS_FXPROPS_PRESETS);
    // One average width fewer than the text has characters: the eight of "Presets:" get seven
    // widths, 42 pixels when w is 6.
    const int labelWidth = w * (static_cast<int>(label.size()) - 1);
    HWND labelWindow = ::CreateWindowExA(0, "STATIC", label.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0,
                                         labelWidth, h, m_hWnd, nullptr, Resources(), nullptr);
    ::SendMessageA(labelWindow, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), FALSE);
    m_hwndCombo = ::CreateWindowExA(
        0, "COMBOBOX", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_SORT | CBS_DROPDOWN | CBS_AUTOHSCROLL,
        labelWidth, 0, 30 * w, 16 * h, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FXPROPS_PRESET_COMBO)), Resources(), nullptr);
    ::SendMessageA(m_hwndCombo, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), FALSE);
    // The height given to a drop-down combo includes its list, so the closed height is read back
    // from the window, and only after the font is set, which changes it. With h at 16 and a closed
    // height of 21, the row is 32 high, the combo starts at 5 and the label at 7.
    RECT combo = {};
    ::GetWindowRect(m_hwndCombo, &combo);
    const int comboHeight = combo.bottom - combo.top;
    const int comboTop = barHeight > comboHeight ? (barHeight - comboHeight) / 2 : 0;
    ::MoveWindow(m_hwndCombo, labelWidth, comboTop, 30 * w, 16 * h, FALSE);
    ::MoveWindow(labelWindow, 0, comboTop + (comboHeight - h) / 2, labelWidth, h, FALSE);
    const int saveLeft = labelWidth + 30 * w + 2;
    m_hwndSave = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, saveLeft,
                                   comboTop, 20, comboHeight, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FXPROPS_SAVE)), Resources(),
                                   nullptr);
    m_hwndDelete = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                     saveLeft + 20, comboTop, 20, comboHeight, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FXPROPS_DELETE)), Resources(),
                                     nullptr);
    m_toolTip.Add(m_hwndSave, IDS_FXPROPS_SAVE);
    m_toolTip.Add(m_hwndDelete, IDS_FXPROPS_DELETE);

    // Room for the two buttons of 20 pixels and one character width. With w at 6 and a label of
    // 42, saveLeft is 224 and needed is 270; a tab control that ends at 200 grows by 70, and the
    // page area by the same amount.
    const int needed = saveLeft + 40 + w;
    if (tabRect->right < needed)
    {
        pageRect->right += needed - tabRect->right;
        tabRect->right = needed;
    }
    ::OffsetRect(tabRect, 0, barHeight);
    ::OffsetRect(pageRect, 0, barHeight);
}

// The window takes the client size at the top left of the MDI client,
// also as its restored placement.
void CEffectPropsView::sizeWindow(int width, int height)
{
    // The frame is added around the client size and then moved so that its corner lies at 0, 0: a
    // rectangle that starts at -4, -23 is shifted by 4 and 23.
    RECT r = {0, 0, width, height};
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    ::OffsetRect(&r, r.left < 0 ? -r.left : 0, r.top < 0 ? -r.top : 0);
    // A maximised window keeps its present size; the new one then goes only into the placement
    // below, for when it is restored.
    if (!::IsZoomed(m_hWnd))
        ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOACTIVATE | SWP_NOZORDER);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (::GetWindowPlacement(m_hWnd, &placement))
    {
        placement.rcNormalPosition = r;
        // The window is shown later, by its opener.
        if (!::IsWindowVisible(m_hWnd))
            placement.showCmd = SW_HIDE;
        ::SetWindowPlacement(m_hWnd, &placement);
    }
}

// The place is searched for on each call, so the title follows a track whose number has changed.
// An object that is in no chain gives an empty title. Numbers count from 0 in the song and from 1
// in the title, so a where of 2 is shown as 3.
void CEffectPropsView::UpdateTitle()
{
    const EffectPlace place = FindEffectPlace(m_pPlugIn, m_bLoop);
    FxPlugInInfo info = {};
    if (place.where < 0 || !place.chain || !place.chain->GetPlugInInfo(place.position, &info))
    {
        ::SetWindowTextA(m_hWnd, "");
        return;
    }
    // Makes sure the name ends inside its array before it is printed as a string.
    info.szName[sizeof info.szName - 1] = '\0';
    const std::string format = LoadProgramString(m_bLoop ? IDS_FXPROPS_LOOP_TITLE : IDS_FXPROPS_INSERT_TITLE);
    char title[256] = "";
    std::snprintf(title, sizeof title, format.c_str(), place.where + 1, info.szName);
    ::SetWindowTextA(m_hWnd, title);
}

// Posted, so that a caller still inside one of the view's methods can return before the window
// goes. WM_MDIDESTROY does not pass through WM_CLOSE, so a page that refuses its values cannot
// hold up this close.
void CEffectPropsView::Close()
{
    ::PostMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CEffectPropsView::countChange()
{
    // Only the step from 0 to 1 refreshes the frame title; later changes are just counted.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

HRESULT STDMETHODCALLTYPE CEffectPropsView::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite))
    {
        *object = static_cast<IPropertyPageSite*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CEffectPropsView::OnStatusChange(DWORD flags)
{
    if (flags & PROPPAGESTATUS_DIRTY)
    {
        // An edited value is a change of the song, and no longer the preset
        // chosen last.
        countChange();
        if (m_pPresets)
            m_pPresets->OnPageChanged();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEffectPropsView::GetLocaleID(LCID* locale)
{
    if (!locale)
        return E_INVALIDARG;
    *locale = ::GetUserDefaultLCID();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEffectPropsView::GetPageContainer(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CEffectPropsView::TranslateAccelerator(MSG*)
{
    // S_FALSE tells the page that the site did not handle the key.
    return S_FALSE;
}

long CEffectPropsView::GetHelpId()
{
    if (m_nPages <= 0)
        return -1;
    PageEntry& entry = m_pPages[m_nCurPage];
    // The page is asked first, and any answer but E_NOTIMPL, even a failure, ends the search for
    // help.
    if (entry.page->Help(L".\\") != E_NOTIMPL)
        return -1;
    char file[MAX_PATH + 1] = "";
    unsigned long topic = static_cast<unsigned long>(-1);
    const std::string path = std::string("NorvantaPlugIns\\") + GuidRegistryText(m_clsid);
    CRegKeyBase key(path.c_str(), nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::ClassesRoot, 0);
    // The registry key of the class replaces the page's own help data altogether: when the key
    // exists but names no file, the page's file is not tried and nothing opens.
    if (key.IsOpen())
    {
        key.GetString("HelpFilePath", "", file, sizeof file);
        topic = key.GetDword("HelpFileTopic", static_cast<unsigned long>(-1));
    }
    else
    {
        if (entry.info.pszHelpFile)
            ::WideCharToMultiByte(CP_ACP, 0, entry.info.pszHelpFile, -1, file, sizeof file, nullptr, nullptr);
        topic = entry.info.dwHelpContext;
    }
    if (file[0])
        OpenPlugInHelpFile(m_hWnd, file, HELP_CONTEXT, topic);
    return -1;
}

int CEffectPropsView::SaveState(CFile* file)
{
    // A pointer means nothing in a file, so the object is stored as its class, loop flag, chain
    // and position, which LoadState looks up again in the current song. The structure is written
    // as raw memory, so changing its layout changes the stored format.
    EffectPropsState state = {};
    state.placement.length = sizeof state.placement;
    ::GetWindowPlacement(m_hWnd, &state.placement);
    state.clsid = m_clsid;
    state.loop = m_bLoop;
    // An instance that no chain holds stores a place that never matches.
    const EffectPlace place = FindEffectPlace(m_pPlugIn, m_bLoop);
    state.where = place.where;
    state.position = place.position;
    return file->Write(&state, sizeof state) == static_cast<long>(sizeof state);
}

int CEffectPropsView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    EffectPropsState state = {};
    // A record of another length is refused unread with 0. A record that no longer fits the song
    // is different: it closes the view and still returns 1.
    if (length != static_cast<long>(sizeof state) ||
        file->Read(&state, sizeof state) != static_cast<long>(sizeof state))
        return 0;
    if (fromLayout)
    {
        Close();
        return 1;
    }
    IFxChain* chain = nullptr;
    CSeq* song = CurrentSeq;
    if (song && state.loop == 0)
    {
        CTrack* track = nullptr;
        if (!song->GetTracks()->Lookup(state.where, &track) || !track || !track->GetFxInsert(nullptr, &chain, 0))
            chain = nullptr;
    }
    else if (song && state.loop == 1)
    {
        if (!song->GetFxLoop(state.where, nullptr, &chain, 0))
            chain = nullptr;
    }
    IUnknown* object = nullptr;
    FxPlugInInfo info = {};
    // The order of the tests counts: the position is checked before the chain is asked for it, the
    // class found there must be the stored one, and Init comes last because it changes the view.
    if (chain && state.position >= 0 && state.position < chain->GetCount() &&
        chain->GetPlugInObject(state.position, &object) && object && chain->GetPlugInInfo(state.position, &info) &&
        std::memcmp(&info.clsid, &state.clsid, sizeof info.clsid) == 0 && !m_bInitialised &&
        Init(object, state.clsid, state.loop))
    {
        RestorePlacement(&state.placement);
        return 1;
    }
    Close();
    return 1;
}

void CEffectPropsView::onTabChange()
{
    const int index = static_cast<int>(::SendMessageA(m_hwndTab, TCM_GETCURSEL, 0, 0));
    // Nothing is left to do when the page is already current, as when a posted WM_PAGECHOSETAB
    // arrives after the change was served.
    if (index == m_nCurPage || index < 0 || index >= m_nPages)
        return;
    // The tab control has already moved its selection, so it is set back when the old page does
    // not deactivate. TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not start another round.
    if (m_pPages[m_nCurPage].page->Deactivate() != S_OK)
    {
        ::SendMessageA(m_hwndTab, TCM_SETCURSEL, static_cast<WPARAM>(m_nCurPage), 0);
        return;
    }
    m_nCurPage = index;
    m_pPages[index].page->Activate(m_hWnd, &m_rcPage, TRUE);
    m_pPages[index].page->Show(SW_SHOW);
    if (m_pPresets)
    {
        m_pPresets->SetCurrentPage(m_pPages[index].page);
        if (m_pPresets->GetState())
            m_pPresets->GetState()->page = index;
    }
}

void CEffectPropsView::onCommand(int id, int code)
{
    if (!m_pPresets)
        return;
    switch (id)
    {
    case IDC_FXPROPS_PRESET_COMBO:
        if (code == CBN_SELCHANGE)
        {
            m_pPresets->LoadSelectedPreset();
            countChange();
        }
        break;
    case IDC_FXPROPS_SAVE:
        // Apply brings the page's pending edits into the object first; if it does not return S_OK,
        // no preset is saved.
        if (code == BN_CLICKED && m_nPages > 0 && m_pPages[m_nCurPage].page->Apply() == S_OK)
            m_pPresets->SavePreset();
        break;
    case IDC_FXPROPS_DELETE:
        if (code == BN_CLICKED)
            m_pPresets->DeletePreset();
        break;
    default: break;
    }
}

void CEffectPropsView::onDrawItem(const DRAWITEMSTRUCT* item)
{
    if (!item || (item->CtlID != IDC_FXPROPS_SAVE && item->CtlID != IDC_FXPROPS_DELETE))
        return;
    DrawBitmapButton(Resources(), item->CtlID == IDC_FXPROPS_SAVE ? "FILESAVE" : "DELETE_X", item);
    if (item->itemState & ODS_FOCUS)
    {
        RECT focus = item->rcItem;
        ::InflateRect(&focus, -1, -1);
        ::DrawFocusRect(item->hDC, &focus);
    }
}

void CEffectPropsView::onHint(unsigned code, LPARAM value)
{
    switch (code)
    {
    case HINT_TRACK_REMOVED:
    {
        CTrack* track = nullptr;
        IFxChain* chain = nullptr;
        // The track must still be in the song under its number when this hint arrives, or the view
        // would not find its object and would stay open. Removing some other track leaves the view
        // alone.
        if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(static_cast<int>(value), &track) && track &&
            track->IsAudioTrack() && track->GetFxInsert(nullptr, &chain, 0) && ChainHolds(chain, m_pPlugIn, nullptr))
            Close();
        break;
    }
    case HINT_TRACKS_INSERTED:
    // The title shows the track number, which these changes can move.
    case HINT_TRACKS_RENUMBERED: UpdateTitle(); break;
    case HINT_SONG_CLOSED:
    case HINT_SONG_NEW: Close(); break;
    default: break;
    }
}

LRESULT CEffectPropsView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFOCUS:
        if (m_nPages > 0)
            m_pPages[m_nCurPage].page->Show(SW_SHOW);
        break;
    case WM_SHOWWINDOW:
        if (m_nPages > 0)
            m_pPages[m_nCurPage].page->Show(wParam ? SW_SHOW : SW_HIDE);
        break;
    case WM_CLOSE:
        // A page whose values do not pass keeps the view open.
        if (m_nPages > 0 && m_pPages[m_nCurPage].page->Apply() != S_OK)
            return 0;
        break;
    case WM_MOUSEACTIVATE:
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The message also reaches the view for clicks in its child windows, so a click on a page
        // control raises the view; MA_ACTIVATE still lets the control have the click.
        return MA_ACTIVATE;
    case WM_DRAWITEM: onDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_NOTIFY:
    {
        // A page announces the tab it selected with a bare header: the code
        // and the tab control's selection are what count.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == static_cast<UINT>(TCN_SELCHANGE))
        {
            if (header->idFrom == IDC_FXPROPS_TABS && header->hwndFrom == m_hwndTab)
                onTabChange();
            else
                ::PostMessageA(m_hWnd, WM_PAGECHOSETAB, 0, 0);
        }
        return 0;
    }
    case WM_PAGECHOSETAB:
        if (m_nPages > 0)
            onTabChange();
        return 0;
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_UPDATEHINT: onHint(static_cast<unsigned>(wParam & 0xFFFF), lParam); return 0;
    // The cast to CAppView comes first because the view has more than one base and their addresses
    // can differ. The receiver has to turn the number back into that same type.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(this));
    default: break;
    }
    return DefViewWindowProc(m_hWnd, message, wParam, lParam);
}
