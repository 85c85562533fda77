/*
 * Fills a combo box with a class's presets and loads, saves and deletes them. Each item's data
 * tells its source: -1 for a user's preset kept in the registry or a file, otherwise the index the
 * filter's own preset interface expects. Loading and saving pass through a memory stream holding
 * the filter's state first and the owner's extra data after it, so both directions must keep that
 * order. The selected index is remembered per class in a record that outlives the bar, provided
 * InitPresetState has fetched it. m_bLoading marks a running load so that page changes it causes
 * do not count as the user's.
 */
#include "src32/wnx/effects/presets/PresetBar.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/effects/presets/PlugInPresetList.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "util/settings/RegKeyBase.h"

namespace {

const char kPresetsKey[] = "SOFTWARE\\Norvanta Music Software\\ActiveMovie\\Presets";
const UINT kOverwriteQuestion = 1900;
const UINT kDeleteQuestion = 1970;

// Records are never removed: pointers to them stay valid for the run.
std::deque<PresetClassState>& States()
{
    // A deque keeps references to its elements valid when push_back grows it, which a vector does
    // not.
    static std::deque<PresetClassState> states;
    return states;
}

HWND QuestionOwner()
{
    // Picks the dialog currently open over the frame, so a question box appears above that dialog
    // and not behind it.
    return FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
}

bool SameFolderPrefix(const std::string& path, const std::string& folder)
{
    // The folder must end in a backslash, or "Presets" would also match "Presets2\x". The folder
    // alone does not match, since the path has to be longer. Case is ignored, as in Windows file
    // names.
    return path.size() > folder.size() && _strnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

} // namespace

PresetClassState* FindPresetClassState(REFGUID clsid)
{
    // A GUID has no padding bytes, so comparing raw memory is exact. Bars of the same class get
    // the same record and see each other's changes.
    for (PresetClassState& state : States())
        if (std::memcmp(&state.clsid, &clsid, sizeof clsid) == 0)
            return &state;
    States().push_back({clsid, -1, -1});
    return &States().back();
}

std::string PresetClassText(REFGUID clsid)
{
    return GuidRegistryText(clsid);
}

std::string PresetClassKeyPath(REFGUID clsid)
{
    return std::string(kPresetsKey) + "\\" + PresetClassText(clsid);
}

std::string PresetFolder()
{
    return ProgramFolder() + "Presets\\";
}

bool IsSafePresetName(const std::string& name)
{
    // The name becomes both a registry value name and the last part of a file path, so separators
    // and colons are refused. "Hall 2.5" passes, "a..b" does not. An empty name would address the
    // key's default value.
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// Only persist gets a reference of its own. The filter and the owner are kept as plain pointers
// and must outlive the bar.
CPresetBar::CPresetBar(HWND combo, REFGUID clsid, IUnknown* filter, IPersistStream* persist, IHasPresetUI* owner)
    : m_hwndCombo(combo), m_clsid(clsid), m_pFilter(filter), m_pPersist(persist), m_pOwner(owner)
{
    if (m_pPersist)
        m_pPersist->AddRef();
}

CPresetBar::~CPresetBar()
{
    if (m_pPersist)
        m_pPersist->Release();
}

// Until this has succeeded m_pState is null, and the other methods work without remembering
// anything.
int CPresetBar::InitPresetState()
{
    if (!m_pPersist)
        return 0;
    m_pState = FindPresetClassState(m_clsid);
    return 1;
}

// Adds the name or reuses the item that has it, sets its data and selects it. Reuse overwrites the
// data: a user's preset with a built-in's name turns that item's data from the filter's index into
// -1, so the user's version is the one loaded.
int CPresetBar::AddPresetName(const char* name, LPARAM data)
{
    LRESULT at = ::SendMessageA(m_hwndCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    // The combo's search ignores case; the preset names do not.
    if (at != CB_ERR)
    {
        // CB_GETLBTEXT takes no buffer size, so the length is checked first. Adding "hall" when
        // the combo holds only "Hall" finds that item, fails the exact comparison and adds a
        // second one.
        char text[256] = "";
        if (::SendMessageA(m_hwndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof text))
            ::SendMessageA(m_hwndCombo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        if (std::strcmp(text, name) != 0)
            at = CB_ERR;
    }
    if (at == CB_ERR)
        at = ::SendMessageA(m_hwndCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Covers both CB_ERR (-1) and CB_ERRSPACE (-2).
    if (at < 0)
        return 0;
    ::SendMessageA(m_hwndCombo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    ::SendMessageA(m_hwndCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    return 1;
}

int CPresetBar::FillPresetCombo(int restore)
{
    if (!m_pPersist)
        return 0;
    ::SendMessageA(m_hwndCombo, CB_RESETCONTENT, 0, 0);
    m_nBuiltIn = 0;
    IPlugInPresetList* list = nullptr;
    // The interface is optional; a filter without it simply contributes no built-in presets.
    if (m_pFilter &&
        SUCCEEDED(m_pFilter->QueryInterface(IID_IPlugInPresetList, reinterpret_cast<void**>(&list))) && list)
    {
        // The filter reports no count here, so indices are tried until one fails. The limit of
        // 1024 ends the loop even for a filter that accepts every index.
        for (int index = 0; index < 1024; ++index)
        {
            wchar_t wide[256] = L"";
            char name[256] = "";
            // Compared with S_OK itself, because S_FALSE is a success code too and would otherwise
            // be taken for a name. A name that cannot be converted also ends the list.
            if (list->GetPresetName(index, wide, 256) != S_OK ||
                !::WideCharToMultiByte(CP_ACP, 0, wide, -1, name, sizeof name, nullptr, nullptr))
                break;
            AddPresetName(name, index);
            ++m_nBuiltIn;
        }
        list->Release();
    }
    ::SendMessageA(m_hwndCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Opened without creating it, so merely showing the combo leaves no empty key behind. The
    // selection was cleared just before because AddPresetName selects what it adds.
    CRegKeyBase presets(kPresetsKey, nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser, 0);
    if (!presets.IsOpen())
        return 0;
    CRegKeyBase key(PresetClassText(m_clsid).c_str(), CRegKeyBase::OpenExisting, presets, 0);
    for (unsigned long i = 0; key.IsOpen(); ++i)
    {
        char name[128] = "";
        unsigned long size = sizeof name;
        if (key.EnumValue(i, name, &size, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // An empty name is the key's default value, not a preset.
        if (name[0])
            AddPresetName(name, -1);
    }
    // The remembered index fits only while the combo is filled in the same order as before. With
    // -1 nothing is selected, and LoadSelectedPreset returns at once without touching the filter.
    const int selected = restore && m_pState ? m_pState->preset : -1;
    ::SendMessageA(m_hwndCombo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    LoadSelectedPreset();
    return 1;
}

int CPresetBar::loadFromBlock(HGLOBAL block)
{
    // FALSE leaves the block with the caller, which frees it after the stream is released.
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, FALSE, &stream)) || !stream)
        return 0;
    // While this is set OnPageChanged ignores reports, so changes caused by the load do not forget
    // the remembered preset.
    m_bLoading = 1;
    m_pPersist->Load(stream);
    // The owner reads on from where the filter's Load stopped in the stream, matching the order in
    // which SavePreset wrote.
    if (m_pOwner)
        m_pOwner->LoadPresetData(stream);
    stream->Release();
    m_bLoading = 0;
    return 1;
}

int CPresetBar::afterLoad()
{
    // Passing the filter to the page again makes it take up the state just loaded.
    if (m_pFilter && m_pPage)
    {
        IUnknown* objects[] = {m_pFilter};
        m_pPage->SetObjects(1, objects);
    }
    if (m_pOwner)
        m_pOwner->AfterLoad();
    // Has to come last. m_bLoading is already 0 here, so a change reported during SetObjects or
    // AfterLoad sets the remembered preset to -1, and this line puts the selection back.
    if (m_pState)
        m_pState->preset = static_cast<int>(::SendMessageA(m_hwndCombo, CB_GETCURSEL, 0, 0));
    return 1;
}

int CPresetBar::LoadSelectedPreset()
{
    const LRESULT selected = ::SendMessageA(m_hwndCombo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR || !m_pPersist)
        return 0;
    const LRESULT data = ::SendMessageA(m_hwndCombo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    // Anything but -1 is an index for the filter's own LoadPreset; no registry key or stream is
    // involved.
    if (data != -1)
    {
        IPlugInPresetList* list = nullptr;
        if (!m_pFilter || FAILED(m_pFilter->QueryInterface(IID_IPlugInPresetList, reinterpret_cast<void**>(&list))) ||
            !list)
            return 0;
        m_bLoading = 1;
        const HRESULT loaded = list->LoadPreset(static_cast<int>(data));
        m_bLoading = 0;
        list->Release();
        return SUCCEEDED(loaded) ? afterLoad() : 0;
    }
    char name[256] = "";
    if (::SendMessageA(m_hwndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) >= static_cast<LRESULT>(sizeof name))
        return 0;
    ::SendMessageA(m_hwndCombo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
    CRegKeyBase key(PresetClassKeyPath(m_clsid).c_str(), nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::CurrentUser,
                    0);
    if (!key.IsOpen())
        return 0;
    // This first query fetches only the type and size, which decide where the preset's bytes are.
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return 0;
    HGLOBAL block = nullptr;
    // A string value holds the path of a file with the bytes; with other types the value is the
    // bytes themselves.
    if (type == REG_SZ)
    {
        char path[MAX_PATH + 1] = "";
        // One byte less than the buffer, which starts zeroed, so the path stays terminated even if
        // the stored string has no terminator.
        DWORD pathSize = MAX_PATH;
        if (::RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &pathSize) != ERROR_SUCCESS ||
            !path[0])
            return 0;
        HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        const DWORD length = ::GetFileSize(file, nullptr);
        DWORD read = 0;
        // An empty file gets no block, which leaves ok false and ends in the failure path below.
        if (length != INVALID_FILE_SIZE && length > 0)
            block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
        bool ok = false;
        if (block)
        {
            void* bytes = ::GlobalLock(block);
            // A short read counts as a failure, so a partly filled block never reaches the filter.
            ok = bytes && ::ReadFile(file, bytes, length, &read, nullptr) && read == length;
            ::GlobalUnlock(block);
        }
        ::CloseHandle(file);
        if (!ok)
        {
            if (block)
                ::GlobalFree(block);
            return 0;
        }
    }
    else
    {
        if (size == 0 || !(block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)))
            return 0;
        void* bytes = ::GlobalLock(block);
        DWORD read = size;
        // The value may change between the two queries: a larger one fails with ERROR_MORE_DATA, a
        // smaller one is caught by the size comparison.
        const bool ok = bytes && ::RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(bytes), &read) ==
                                     ERROR_SUCCESS &&
                        read == size;
        ::GlobalUnlock(block);
        if (!ok)
        {
            ::GlobalFree(block);
            return 0;
        }
    }
    const int loaded = loadFromBlock(block);
    ::GlobalFree(block);
    return loaded ? afterLoad() : 0;
}

std::string CPresetBar::editText() const
{
    char text[256] = "";
    ::GetWindowTextA(m_hwndCombo, text, sizeof text);
    return text;
}

// Compares with case, unlike the combo's own search, and returns the first match. Items too long
// for the buffer are skipped, since editText could not return such a name in full either.
int CPresetBar::findExact(const std::string& name) const
{
    const int count = static_cast<int>(::SendMessageA(m_hwndCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = "";
        if (::SendMessageA(m_hwndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text))
            continue;
        ::SendMessageA(m_hwndCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (name == text)
            return i;
    }
    return -1;
}

int CPresetBar::SavePreset()
{
    const std::string name = editText();
    if (!m_pPersist || !IsSafePresetName(name))
        return 0;
    // The first preset saved for a class creates its key.
    CRegKeyBase key(PresetClassKeyPath(m_clsid).c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser,
                    0);
    if (!key.IsOpen())
        return 0;
    // Asked only for a name already in the combo. Cancelling returns before anything is written
    // and leaves the remembered preset as it was.
    if (findExact(name) >= 0 &&
        ShellMessageBox(QuestionOwner(), LoadProgramString(kOverwriteQuestion).c_str(), kFrameCaption,
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    // TRUE makes the stream own its block, which goes away with the last Release. So the block is
    // not freed here and must be unlocked before that.
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || !stream)
        return 0;
    int written = 0;
    HGLOBAL block = nullptr;
    STATSTG stat = {};
    // The filter writes first and the owner appends, and an owner that writes nothing makes the
    // save fail. The size comes from Stat because the block itself may be larger than what was
    // written.
    if (SUCCEEDED(m_pPersist->Save(stream, TRUE)) && (!m_pOwner || m_pOwner->SavePresetData(stream) > 0) &&
        SUCCEEDED(::GetHGlobalFromStream(stream, &block)) && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) &&
        stat.cbSize.QuadPart > 0)
    {
        const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
        const BYTE* bytes = static_cast<const BYTE*>(::GlobalLock(block));
        // 1023 bytes still go into the registry; 1024 go to a file.
        if (bytes && size <= kLargestRegistryPreset)
        {
            written = ::RegSetValueExA(key, name.c_str(), 0, REG_BINARY, bytes, static_cast<DWORD>(size)) ==
                      ERROR_SUCCESS;
        }
        else if (bytes)
        {
            // CreateDirectory makes one level at a time, so the parent comes first. Its results
            // are not needed: an existing folder also reports failure, and a missing one shows up
            // when the file is created.
            const std::string folder = PresetFolder() + PresetClassText(m_clsid);
            ::CreateDirectoryA(PresetFolder().c_str(), nullptr);
            ::CreateDirectoryA(folder.c_str(), nullptr);
            const std::string path = folder + "\\" + name;
            // The preset's file replaces an older one of that name only
            // once written whole; a failure shows the box of every save.
            const auto write = [bytes, size](const char* writePath) {
                HANDLE file = ::CreateFileA(writePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    return false;
                DWORD done = 0;
                const bool ok = ::WriteFile(file, bytes, static_cast<DWORD>(size), &done, nullptr) && done == size;
                // CloseHandle stands first so that the handle is closed even after a failed write.
                return ::CloseHandle(file) && ok;
            };
            // The value is set only once the file is in place, so a failed write does not leave
            // the registry pointing at a file that was not made. The extra byte is the string's
            // terminator.
            if (SaveReplacing(path.c_str(), write) == ReplacingSaveDone)
                written = ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                           static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS;
        }
        if (bytes)
            ::GlobalUnlock(block);
        // This also selects the item, so the index recorded below is that of the preset just
        // saved.
        if (written)
            AddPresetName(name.c_str(), -1);
    }
    stream->Release();
    if (m_pState)
        m_pState->preset = static_cast<int>(::SendMessageA(m_hwndCombo, CB_GETCURSEL, 0, 0));
    return written;
}

int CPresetBar::DeletePreset()
{
    const std::string name = editText();
    const int at = findExact(name);
    if (at < 0)
        return 0;
    // Built-in presets belong to the filter and have nothing stored to delete, so this only beeps.
    if (::SendMessageA(m_hwndCombo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) != -1)
    {
        ::MessageBeep(MB_OK);
        return 0;
    }
    if (ShellMessageBox(QuestionOwner(), LoadProgramString(kDeleteQuestion).c_str(), kFrameCaption,
                        MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return 0;
    ::SendMessageA(m_hwndCombo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
    ::SendMessageA(m_hwndCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    CRegKeyBase key(PresetClassKeyPath(m_clsid).c_str(), nullptr, CRegKeyBase::OpenOrCreate, CRegKeyBase::CurrentUser,
                    0);
    // Removing an item shifts the ones after it, so a remembered index could now mean another
    // preset: after deleting item 2, the old item 5 is item 4.
    if (m_pState)
        m_pState->preset = -1;
    DWORD type = 0;
    if (!key.IsOpen() || ::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    // Only a string value has a file beside it; for binary values removing the value is enough.
    if (type == REG_SZ)
    {
        char path[MAX_PATH + 1] = "";
        DWORD size = MAX_PATH;
        // Only a file of the program's own preset folder is deleted: the
        // value's path is data of the registry, not a file to trust.
        if (::RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size) ==
                ERROR_SUCCESS &&
            path[0] && SameFolderPrefix(path, PresetFolder()) && std::strstr(path, "..") == nullptr &&
            std::strchr(path + PresetFolder().size(), '/') == nullptr)
            ::DeleteFileA(path);
    }
    ::RegDeleteValueA(key, name.c_str());
    return 1;
}

void CPresetBar::OnPageChanged()
{
    // Called for page changes. Once the user alters a setting the filter no longer matches the
    // preset, so nothing is restored the next time.
    if (m_pState && !m_bLoading)
        m_pState->preset = -1;
}
