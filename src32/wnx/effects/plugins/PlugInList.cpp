/*
 * Finds registered audio filters and keeps the accepted ones in a sorted list that commands index
 * into. DiscoverPlugIns asks the DirectShow filter mapper for filters with PCM input and output
 * and passes them to AddPlugInCandidates, which selects, names and sorts them. A command id is an
 * offset into that list, so adding an entry can shift the ids after it. InitPlugInSupport must
 * come before discovery, and TermPlugInSupport before UninitializePlugInCom.
 */
#include "src32/wnx/effects/plugins/PlugInList.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <objbase.h>
#include <strmif.h>

#include "audio/engine/plugins/PlugInMediaType.h"
#include "src32/wnx/effects/plugins/GuidText.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "util/settings/RegKeyBase.h"

// {56A86895-0AD4-11CE-B03A-0020AF0BA770}
const IID kPlugInFilterIid = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
// {851392E0-DB55-11D0-835E-00609779959B}
const CLSID kAcceptedPlugInClsid = {0x851392E0, 0xDB55, 0x11D0, {0x83, 0x5E, 0x00, 0x60, 0x97, 0x79, 0x95, 0x9B}};

namespace {

// Filters of the system that take and give PCM audio but are no effects.
const CLSID kSkipped[] = {
    {0x52B63860, 0xDC93, 0x11CE, {0xA0, 0x99, 0x00, 0xAA, 0x00, 0x47, 0x9A, 0x58}},
    {0x08AF6540, 0x4F21, 0x11CF, {0xAA, 0xCB, 0x00, 0x20, 0xAF, 0x0B, 0x99, 0xA3}},
    {0x022B8142, 0x0946, 0x11CF, {0xBC, 0xB1, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}},
    {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}},
};

// {73647561-0000-0010-8000-00AA00389B71}
const GUID kAudioMajorType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// {E436EBB2-524F-11CE-9F53-0020AF0BA770}
const CLSID kFilterMapperClsid = {0xE436EBB2, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
// {56A868A3-0AD4-11CE-B03A-0020AF0BA770}
const IID kFilterMapperIid = {0x56A868A3, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
// The system device enumerator and the category of filter categories: a
// registry that lists no category holds no filter either.
const CLSID kSystemDeviceEnumClsid = {0x62BE5D10, 0x60EB, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const IID kCreateDevEnumIid = {0x29840822, 0x5B84, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const CLSID kFilterCategoriesClsid = {0xDA4E3DA0, 0xD07D, 0x11D0, {0xBD, 0x50, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};

// Whether any filter category is registered. Wine's filter mapper walks the
// categories without checking that there are any, and faults on a registry
// that has none (a fresh or private class registry); with none there is
// nothing to find.
bool AnyFilterCategory()
{
    ICreateDevEnum* devices = nullptr;
    if (FAILED(::CoCreateInstance(kSystemDeviceEnumClsid, nullptr, CLSCTX_INPROC_SERVER, kCreateDevEnumIid,
                                  reinterpret_cast<void**>(&devices))) ||
        !devices)
        return false;
    IEnumMoniker* categories = nullptr;
    const HRESULT listed = devices->CreateClassEnumerator(kFilterCategoriesClsid, &categories, 0);
    devices->Release();
    if (categories)
        categories->Release();
    // An empty category gives S_FALSE and a null enumerator, and S_FALSE would pass a SUCCEEDED
    // test. The pointer has been released by now and is only compared with null.
    return listed == S_OK && categories;
}

// The size of the one batch that DiscoverPlugIns fetches.
const ULONG kFetchAtOnce = 128;

std::vector<std::unique_ptr<CPlugIn>>& PlugIns()
{
    // Built on first use, so it does not depend on the order in which static objects are set up.
    // Holding entries by pointer keeps a CPlugIn at its address when the vector grows.
    static std::vector<std::unique_ptr<CPlugIn>> list;
    return list;
}

bool IsSkipped(REFCLSID clsid)
{
    for (const CLSID& skipped : kSkipped)
        if (std::memcmp(&clsid, &skipped, sizeof clsid) == 0)
            return true;
    return false;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    for (size_t i = 0;; ++i)
    {
        // The end of a string counts as zero, so a name sorts before any longer one that begins
        // with it. The added "..." takes part: "delay 2..." comes before "Delay..." because a
        // space is lower than a dot.
        const char x = i < a.size() ? AsciiLower(a[i]) : '\0';
        const char y = i < b.size() ? AsciiLower(b[i]) : '\0';
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        // Both characters are equal here, so a zero means that both strings have ended.
        if (!x)
            return 0;
    }
}

// Fills in the help data from the subkey named by the filter's class id. If the parent key or the
// subkey is absent the entry stays as it was, and a missing help topic becomes -1.
void ReadDescription(CRegKeyBase& plugIns, CPlugIn& entry)
{
    if (!plugIns.IsOpen())
        return;
    CRegKeyBase key(GuidRegistryText(entry.m_clsid).c_str(), CRegKeyBase::OpenExisting, plugIns, 0);
    if (!key.IsOpen())
        return;
    char text[MAX_PATH];
    key.GetString("Description", "", text, sizeof text);
    entry.m_strDescription = text;
    key.GetString("HelpFilePath", "", text, sizeof text);
    entry.m_strHelpFile = text;
    entry.m_nHelpTopic = static_cast<long>(key.GetDword("HelpFileTopic", static_cast<unsigned long>(-1)));
}

} // namespace

namespace {
// COM initialisations of InitPlugInSupport not yet undone: shut-down
// uninitialises only what start-up initialised.
int g_comInitialised = 0;
} // namespace

int InitPlugInSupport()
{
    // CoInitialize also succeeds, with S_FALSE, when COM is already running on the thread. That
    // call must be balanced as well, so it is counted like the first.
    if (FAILED(::CoInitialize(nullptr)))
        return 0;
    ++g_comInitialised;
    return 1;
}

void TermPlugInSupport()
{
    // The filters must be released while COM is still initialised, and before the entries that
    // hold them are destroyed.
    for (auto& entry : PlugIns())
        if (entry->m_pFilter)
            entry->m_pFilter->Release();
    PlugIns().clear();
}

void UninitializePlugInCom()
{
    // Each call undoes one successful start-up, and further calls do nothing.
    if (g_comInitialised > 0)
    {
        --g_comInitialised;
        ::CoUninitialize();
    }
}

void AddPlugInCandidates(const std::vector<PlugInCandidate>& candidates)
{
    auto& list = PlugIns();
    CRegKeyBase plugIns("NorvantaPlugIns", nullptr, CRegKeyBase::OpenExisting, CRegKeyBase::ClassesRoot, 0);
    for (const PlugInCandidate& candidate : candidates)
    {
        // The limit covers the whole list, including entries from earlier calls.
        if (static_cast<int>(list.size()) >= kMaxPlugIns)
            break;
        // Only a filter whose class id equals kAcceptedPlugInClsid gets past this test.
        if (IsSkipped(candidate.clsid) || std::memcmp(&candidate.clsid, &kAcceptedPlugInClsid, sizeof(CLSID)) != 0)
            continue;
        char name[128];
        // The conversion returns 0 when the name and its terminator do not fit in 128 bytes, and
        // the filter is then left out. An empty name still converts and is listed as "...".
        if (::WideCharToMultiByte(CP_ACP, 0, candidate.name.c_str(), -1, name, sizeof name, nullptr, nullptr) == 0)
            continue;
        std::unique_ptr<CPlugIn> entry;
        try
        {
            entry.reset(new CPlugIn);
            entry->m_clsid = candidate.clsid;
            entry->m_iid = kPlugInFilterIid;
            entry->m_strName = std::string(name) + "...";
            ReadDescription(plugIns, *entry);
            // Stops at the first entry that is not lower: "echo..." goes between "Chorus..." and
            // "Flanger...", and a name equal to a listed one goes in front of it.
            size_t at = 0;
            while (at < list.size() && CompareIgnoringAsciiCase(list[at]->m_strName, entry->m_strName) < 0)
                ++at;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        }
        catch (...)
        {
            // Out of memory: this filter is passed over.
        }
    }
}

int DiscoverPlugIns()
{
    // Finding nothing is not an error: this function returns 1 on every path.
    if (!AnyFilterCategory())
        return 1;
    IFilterMapper* mapper = nullptr;
    if (FAILED(::CoCreateInstance(kFilterMapperClsid, nullptr, CLSCTX_INPROC_SERVER, kFilterMapperIid,
                                  reinterpret_cast<void**>(&mapper))) ||
        !mapper)
        return 1;
    IEnumRegFilters* filters = nullptr;
    // Merit 0 admits even filters that Windows would not pick by itself. The filter must have both
    // an input and an output pin for PCM audio, but need not be a renderer.
    const HRESULT asked = mapper->EnumMatchingFilters(&filters, 0, TRUE, kAudioMajorType, kAudPlugInPcmSubtype, FALSE,
                                                      TRUE, kAudioMajorType, kAudPlugInPcmSubtype);
    if (FAILED(asked) || !filters)
    {
        mapper->Release();
        return 1;
    }
    REGFILTER* found[kFetchAtOnce] = {};
    ULONG fetched = 0;
    const HRESULT got = filters->Next(kFetchAtOnce, found, &fetched);
    filters->Release();
    std::vector<PlugInCandidate> candidates;
    // Next returns S_FALSE when it delivers fewer than asked for, which is the usual case here and
    // still a success.
    if (SUCCEEDED(got))
    {
        for (ULONG i = 0; i < fetched && i < kFetchAtOnce; ++i)
        {
            if (!found[i])
                continue;
            try
            {
                candidates.push_back({found[i]->Clsid, found[i]->Name ? found[i]->Name : L""});
            }
            catch (...)
            {
            }
        }
        AddPlugInCandidates(candidates);
    }
    // The mapper allocates each record and the caller must free it. This waits until the
    // candidates have been built from the names in the records.
    for (ULONG i = 0; i < fetched && i < kFetchAtOnce; ++i)
        ::CoTaskMemFree(found[i]);
    mapper->Release();
    return 1;
}

int GetPlugInCount()
{
    return static_cast<int>(PlugIns().size());
}

CPlugIn* GetPlugInOfCommand(UINT id)
{
    // The range check comes first, as the subtraction is only a valid index for ids inside the
    // list: the first id plus 2 gives entry 2.
    return IsPlugInCommand(id) ? PlugIns()[id - kFirstPlugInCommand].get() : nullptr;
}

int IsPlugInCommand(UINT id)
{
    // The upper bound follows the list's size, so with an empty list no id matches.
    return id >= kFirstPlugInCommand && id < kFirstPlugInCommand + PlugIns().size() ? 1 : 0;
}

int IsPlugInCommandEnabled(UINT id, CSelection* selection)
{
    const CPlugIn* entry = GetPlugInOfCommand(id);
    if (!entry || !IsEqualIID(entry->m_iid, kPlugInFilterIid))
        return 0;
    // The command needs something to work on, so a null or empty selection disables it.
    return selection && !selection->IsEmpty() ? 1 : 0;
}

std::string GetPlugInDescription(UINT id)
{
    const CPlugIn* entry = GetPlugInOfCommand(id);
    // An id outside the list gives an empty text.
    return entry ? entry->m_strDescription : std::string();
}
