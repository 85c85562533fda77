// Effectrix.DLL registered in the test prefix by its own DllRegisterServer,
// called by the test and by the prefix's regsvr32 as a person registers it:
// the class keys of the filter and both pages, the filter's description
// for the program's list, its type library and its filter-mapper entry, read
// back; the sound-card driver lists it among the installed plug-ins; COM
// makes its classes by their ids; its DllUnregisterServer takes the classes
// and the mapper entry away again and leaves the description.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <strmif.h>
#include <uuids.h>

#include <memory>
#include <string>

#include "audio/mmdriver/effects/FxPlugInList.h"
#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/Effect/ReverbChorusEffect.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "tests/support/registry/ClassesRootValues.h"

namespace {

const char kFilterKey[] = "CLSID\\{851392E0-DB55-11D0-835E-00609779959B}";
const char kReverbPageKey[] = "CLSID\\{85AC2960-DB55-11D0-835E-00609779959B}";
const char kChorusPageKey[] = "CLSID\\{70DE0700-DC14-11D0-835E-00609779959B}";

class EffectrixRegistration : public testing::TestWithParam<CEffectrixRegistration::Way>
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override
    {
        m_registration.reset();
        CoUninitialize();
    }

    std::unique_ptr<CEffectrixRegistration> m_registration;
};

TEST_P(EffectrixRegistration, WritesItsClassesDescriptionTypeLibraryAndMapperEntryAndRemovesThem)
{
    m_registration.reset(new CEffectrixRegistration(GetParam()));
    ASSERT_EQ(S_OK, m_registration->GetResult());
    const std::string module = CEffectrixRegistration::ModulePath();

    // The class keys: the filter and both pages, served from the module.
    const struct
    {
        const char* key;
        const char* name;
    } classes[] = {{kFilterKey, "QFX Audio Effects Pack"}, {kReverbPageKey, "Reverb"}, {kChorusPageKey, "Chorus"}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.name, vlwtest::ClassesRootString(c.key, nullptr));
        EXPECT_EQ(module, vlwtest::ClassesRootString(std::string(c.key) + "\\InprocServer32", nullptr));
        EXPECT_EQ("Both", vlwtest::ClassesRootString(std::string(c.key) + "\\InprocServer32", "ThreadingModel"));
    }
    // The description the program's plug-in list reads; none for a page.
    const std::string description = CEffectrixRegistration::DescriptionKey();
    EXPECT_EQ("Apply a reverb or chorus to the selected audio.", vlwtest::ClassesRootString(description, "Description"));
    EXPECT_EQ("Effectrix.hlp", vlwtest::ClassesRootString(description, "HelpFilePath"));
    EXPECT_EQ(1u, vlwtest::ClassesRootDword(description, "HelpFileTopic"));
    EXPECT_FALSE(vlwtest::ClassesRootKeyExists("NorvantaPlugIns\\{85AC2960-DB55-11D0-835E-00609779959B}"));
    EXPECT_FALSE(vlwtest::ClassesRootKeyExists("NorvantaPlugIns\\{70DE0700-DC14-11D0-835E-00609779959B}"));
    // The type library, registered from the module's own resource.
    EXPECT_EQ("Effectrix 1.0 Type Library", vlwtest::ClassesRootString("TypeLib\\{689B25A0-DDBD-11D0-835E-00609779959B}\\1.0", nullptr));
    ITypeLib* library = nullptr;
    EXPECT_EQ(S_OK, LoadRegTypeLib(LIBID_PlugInTypeLibrary, 1, 0, 0, &library));
    if (library)
        library->Release();

    // The mapper's entry: audio in and out at normal merit (0x00600000),
    // by its name.
    const SMapperEntry entry = MapperEntry(CLSID_ReverbChorusFilter);
    ASSERT_TRUE(entry.found);
    EXPECT_TRUE(entry.name == L"QFX Audio Effects Pack");
    EXPECT_TRUE(MapperEntry(CLSID_ReverbChorusFilter, 0x00600000).found);
    EXPECT_FALSE(MapperEntry(CLSID_ReverbChorusFilter, 0x00600001).found);
    // The sound-card driver's list of installed plug-ins has it by name.
    CFxPlugInList list;
    EXPECT_EQ(S_OK, list.Build());
    const int index = list.Find(CLSID_ReverbChorusFilter);
    ASSERT_GE(index, 0);
    FxPlugInInfo info = {};
    ASSERT_EQ(1, list.GetInfo(index, &info));
    EXPECT_STREQ("QFX Audio Effects Pack", info.szName);

    // COM makes the filter and the pages by their class ids alone.
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ReverbChorusFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&filter)));
    IPlugInParams* params = nullptr;
    EXPECT_EQ(S_OK, filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
    if (params)
        params->Release();
    filter->Release();
    for (const CLSID* page : {&CLSID_ReverbPage, &CLSID_ChorusPage}) {
        IPropertyPage* object = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(*page, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                         reinterpret_cast<void**>(&object)));
        if (object)
            object->Release();
    }

    // Unregistration: classes and mapper entry gone, the description kept.
    EXPECT_EQ(S_OK, m_registration->Unregister());
    for (const auto& c : classes)
        EXPECT_FALSE(vlwtest::ClassesRootKeyExists(c.key)) << c.key;
    EXPECT_FALSE(MapperEntry(CLSID_ReverbChorusFilter).found);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_ReverbChorusFilter, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_IBaseFilter, reinterpret_cast<void**>(&filter)));
    EXPECT_EQ("Apply a reverb or chorus to the selected audio.", vlwtest::ClassesRootString(description, "Description"));
    m_registration.reset();
    // The registration's end cleans what unregistering leaves.
    EXPECT_FALSE(vlwtest::ClassesRootKeyExists(description));
}

INSTANTIATE_TEST_SUITE_P(Ways, EffectrixRegistration,
                         testing::Values(CEffectrixRegistration::ThroughOwnEntries,
                                         CEffectrixRegistration::ThroughRegsvr32),
                         [](const testing::TestParamInfo<CEffectrixRegistration::Way>& info) {
                             return info.param == CEffectrixRegistration::ThroughRegsvr32 ? "Regsvr32"
                                                                                          : "OwnEntries";
                         });

}  // namespace
