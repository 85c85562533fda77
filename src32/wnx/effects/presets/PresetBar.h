// CPresetBar: the named presets of one preset class (a plug-in filter's
// CLSID, or a command's settings class) behind a dialog's preset combo box.
// A preset is what the persistence interface saves, followed by what the
// client adds; small ones are REG_BINARY values under HKEY_CURRENT_USER
// "...\ActiveMovie\Presets\{class}", large ones files in the program's
// "Presets\{class}" folder whose path the value holds. A filter may offer
// built-in presets of its own. The choice and page last used for each class
// are remembered while the program runs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ocidl.h>

#include <string>

class IHasPresetUI;

// What the program remembers of a preset class while it runs.
struct PresetClassState
{
    GUID clsid;
    // The combo index of the preset chosen last, -1 none.
    int preset;
    // The page shown last, -1 none.
    int page;
};

// The state of a class, made (with -1 and -1) when it has none yet.
PresetClassState* FindPresetClassState(REFGUID clsid);

// Bytes above this size go to a file.
const size_t kLargestRegistryPreset = 1023;

class CPresetBar
{
public:
    CPresetBar(HWND combo, REFGUID clsid, IUnknown* filter, IPersistStream* persist, IHasPresetUI* owner);
    ~CPresetBar();

    // The page that shows a loaded filter state (the dialog's current one).
    void SetCurrentPage(IPropertyPage* page) { m_pPage = page; }
    int InitPresetState();
    // Built-in presets, then the user's; with restore the remembered one is
    // selected and loaded.
    int FillPresetCombo(int restore);
    int LoadSelectedPreset();
    // Under the name in the combo's edit field; a name that cannot be a
    // file name ("\", "/", ":" or "..") is refused.
    int SavePreset();
    int DeletePreset();
    int AddPresetName(const char* name, LPARAM data);
    // A page's change after a load forgets the remembered preset.
    void OnPageChanged();
    PresetClassState* GetState() const { return m_pState; }
    int GetBuiltInCount() const { return m_nBuiltIn; }

    CPresetBar(const CPresetBar&) = delete;
    CPresetBar& operator=(const CPresetBar&) = delete;

private:
    int loadFromBlock(HGLOBAL block);
    int afterLoad();
    std::string editText() const;
    int findExact(const std::string& name) const;

    HWND m_hwndCombo;
    GUID m_clsid;
    IUnknown* m_pFilter;
    IPropertyPage* m_pPage = nullptr;
    IPersistStream* m_pPersist;
    IHasPresetUI* m_pOwner;
    int m_nBuiltIn = 0;
    int m_bLoading = 0;
    PresetClassState* m_pState = nullptr;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of a GUID.
std::string PresetClassText(REFGUID clsid);
// The registry key of a class below HKEY_CURRENT_USER.
std::string PresetClassKeyPath(REFGUID clsid);
// The program's "Presets" folder with a trailing backslash.
std::string PresetFolder();
// Whether a preset name may become a file name.
bool IsSafePresetName(const std::string& name);
