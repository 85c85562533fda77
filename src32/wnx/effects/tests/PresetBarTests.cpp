// Presets: small ones as registry values, large ones as files of the
// program's "Presets" folder, both read back into the object they came
// from; deletion of value and file; names that cannot be file names;
// safe mode; a plug-in's own presets; a large preset's file that another
// program holds stays as it was. The registry is the sandbox's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plugins/effectrix/Effect/PlugInParams.h"
#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/effects/presets/PlugInPresetList.h"
#include "src32/wnx/effects/presets/PresetBar.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/HasPresetUI.h"
#include "util/settings/RegKeyBase.h"

namespace {

// A persisted object of a chosen number of bytes, with presets of its own
// when asked to.
class StubPlugIn : public IPersistStream, public IPlugInPresetList
{
public:
    // IUnknown is answered with the IPersistStream part, since a class with two COM bases has two
    // of them and one must be chosen. The preset list is offered only while builtIn has names, so
    // fill builtIn before giving the object to a bar that should see them.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersistStream) || IsEqualIID(iid, IID_IPersist))
            *object = static_cast<IPersistStream*>(this);
        else if (IsEqualIID(iid, IID_IPlugInPresetList) && !builtIn.empty())
            *object = static_cast<IPlugInPresetList*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts and never deletes, because the tests keep this object on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = CLSID();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // Reads as many bytes as the state holds at the moment, so a test must give the state the
    // preset's size before loading: 1024 zeros for a preset of 1024 bytes. A shorter stream
    // shrinks the state to what was read, and an empty state reads nothing.
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override
    {
        std::vector<BYTE> read(state.size());
        ULONG got = 0;
        stream->Read(read.data(), static_cast<ULONG>(read.size()), &got);
        read.resize(got);
        state = read;
        ++loads;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL) override
    {
        ULONG written = 0;
        return stream->Write(state.data(), static_cast<ULONG>(state.size()), &written);
    }
    // Exactly the number of bytes Save writes, so the size a test gives the state is the size of
    // the preset.
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override
    {
        size->QuadPart = state.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPresetCount(int* count) override
    {
        *count = static_cast<int>(builtIn.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPresetName(int index, wchar_t* name, int length) override
    {
        if (index < 0 || index >= static_cast<int>(builtIn.size()))
            return S_FALSE;
        // Copies at most length - 1 characters and always adds the closing zero, so a long name is
        // cut.
        lstrcpynW(name, builtIn[static_cast<size_t>(index)].c_str(), length);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LoadPreset(int index) override
    {
        // Records the index and leaves the state alone. Together with loads this tells a built-in
        // preset from one read out of a stream.
        loadedBuiltIn = index;
        return S_OK;
    }

    std::vector<BYTE> state;
    std::vector<std::wstring> builtIn;
    int loadedBuiltIn = -1;
    int loads = 0;
    ULONG refs = 1;
};

// Byte i is i * 7 + seed, cut to eight bits: seed 1 gives 1, 8, 15 and seed 2 gives 2, 9, 16.
// States of different small seeds differ in every byte, so a preset loaded under the wrong name is
// noticed.
std::vector<BYTE> Pattern(size_t size, int seed)
{
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + static_cast<size_t>(seed));
    return bytes;
}

// The combo box is both input and output of the bar under test: the name to save or delete is
// typed into it, and the presets are listed in it.
class PresetBarTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        // A class of this test's own, so that its preset folder is its own.
        ASSERT_EQ(S_OK, ::CoCreateGuid(&m_clsid));
        // The drop-down style has an edit field, which Save fills with the name. The sorted style
        // means that a preset's position does not follow the order of saving, so tests select by
        // name.
        m_combo = ::CreateWindowA("COMBOBOX", "", WS_POPUP | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL, 0, 0, 200, 200,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_combo);
    }
    void TearDown() override
    {
        ::DestroyWindow(m_combo);
        // The order matters: RemoveDirectory takes only empty folders, so the files go first, then
        // the folder of the class, then "Presets". A file that was not noted in m_files would keep
        // both folders alive.
        for (const std::string& file : m_files)
            ::DeleteFileA(file.c_str());
        ::RemoveDirectoryA((PresetFolder() + PresetClassText(m_clsid)).c_str());
        // The "Presets" folder goes only when nothing else is in it.
        ::RemoveDirectoryA(PresetFolder().c_str());
        CRegKeyBase::EnableAll();
        ::CoUninitialize();
        ShellSandbox::TearDown();
    }

    // Also notes the path for TearDown. Call it for each large preset a test saves, even if the
    // path itself is not needed; a file that is already gone by then does no harm.
    std::string FileOf(const std::string& name)
    {
        const std::string path = PresetFolder() + PresetClassText(m_clsid) + "\\" + name;
        m_files.push_back(path);
        return path;
    }
    // REG_NONE stands for a missing key as well as a missing value. The text is filled in only for
    // a REG_SZ value, which for a large preset is the path of its file.
    DWORD ValueType(const std::string& name, std::string* text = nullptr)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyA(HKEY_CURRENT_USER, PresetClassKeyPath(m_clsid).c_str(), &key) != ERROR_SUCCESS)
            return REG_NONE;
        DWORD type = REG_NONE;
        char data[MAX_PATH] = "";
        DWORD size = sizeof data;
        // A value larger than the buffer also makes the query fail, but it still reports its type
        // and sets size to the bytes needed. So 1023 bytes of REG_BINARY give size 1023, above the
        // buffer's 260, and the type is kept. Only a failure with a size that fits counts as a
        // missing value.
        if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS &&
            size <= sizeof data)
            type = REG_NONE;
        ::RegCloseKey(key);
        if (text && type == REG_SZ)
            *text = data;
        return type;
    }
    int Save(CPresetBar& bar, const char* name)
    {
        ::SetWindowTextA(m_combo, name);
        return bar.SavePreset();
    }
    // A name that is not listed gives CB_ERR, which is -1, and selecting -1 clears the selection.
    // A wrong name therefore leaves nothing chosen rather than the previous preset.
    void Choose(const char* name)
    {
        ::SendMessageA(m_combo, CB_SETCURSEL,
                       ::SendMessageA(m_combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(name)),
                       0);
    }

    GUID m_clsid = {};
    HWND m_combo = nullptr;
    std::vector<std::string> m_files;
};

} // namespace

TEST_F(PresetBarTest, SmallStatesAreRegistryValuesAndLargeOnesFilesAndBothLoadBack)
{
    const struct
    {
        size_t size;
        // The sizes lie on both sides of the limit: 1023 bytes are still a registry value, and
        // from 1024 on the value is a string that names a file.
        DWORD type;
    } cases[] = {{40, REG_BINARY}, {1023, REG_BINARY}, {1024, REG_SZ}, {5000, REG_SZ}};
    StubPlugIn plugIn;
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    ASSERT_EQ(1, bar.InitPresetState());
    int seed = 0;
    for (const auto& c : cases)
    {
        const std::string name = "Size " + std::to_string(c.size);
        const std::vector<BYTE> saved = Pattern(c.size, ++seed);
        plugIn.state = saved;
        ASSERT_EQ(1, Save(bar, name.c_str())) << name;
        std::string path;
        EXPECT_EQ(c.type, ValueType(name, &path)) << name;
        if (c.type == REG_SZ)
        {
            // The registry value must hold the full path of the file. The call to FileOf also puts
            // the file on the list for TearDown.
            EXPECT_EQ(FileOf(name), path);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str()));
        }
        plugIn.state.assign(c.size, 0);
    }
    // A second bar on the same class has to find the presets through the registry, not through
    // anything the first one remembers.
    CPresetBar reopened(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    ASSERT_EQ(1, reopened.InitPresetState());
    ASSERT_EQ(1, reopened.FillPresetCombo(0));
    EXPECT_EQ(4, ::SendMessageA(m_combo, CB_GETCOUNT, 0, 0));
    // The seeds start again, so that each size is compared with the pattern it was saved with: 40
    // bytes with seed 1 up to 5000 bytes with seed 4.
    seed = 0;
    for (const auto& c : cases)
    {
        const std::string name = "Size " + std::to_string(c.size);
        // Sets the size that the stub's Load will read and wipes the contents, so a match can come
        // only from the preset.
        plugIn.state.assign(c.size, 0);
        Choose(name.c_str());
        ASSERT_EQ(1, reopened.LoadSelectedPreset()) << name;
        EXPECT_EQ(Pattern(c.size, ++seed), plugIn.state) << name;
    }
}

TEST_F(PresetBarTest, DeletingALargePresetRemovesItsValueAndFile)
{
    StubPlugIn plugIn;
    // 3000 bytes are above the limit of 1023 for registry values, so this preset has both a value
    // and a file.
    plugIn.state = Pattern(3000, 1);
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    bar.InitPresetState();
    ASSERT_EQ(1, Save(bar, "Hall"));
    const std::string file = FileOf("Hall");
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));

    ::SetWindowTextA(m_combo, "Hall");
    ASSERT_EQ(1, bar.DeletePreset());
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), ValueType("Hall"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));
    EXPECT_EQ(CB_ERR, ::SendMessageA(m_combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("Hall")));
}

TEST_F(PresetBarTest, AValuePointingOutsideThePresetFolderDeletesOnlyTheValue)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test runs that go on at the same time from using the same file.
    const std::string outside = std::string(temp) + "preset-outside-" + std::to_string(::GetCurrentProcessId());
    HANDLE file = ::CreateFileA(outside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::CloseHandle(file);
    m_files.push_back(outside);
    // This path begins with the preset folder, so comparing the beginning alone would accept it.
    // The two steps up leave the class folder and then the preset folder.
    const std::string sneaky = PresetFolder() + PresetClassText(m_clsid) + "\\..\\..\\x";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, PresetClassKeyPath(m_clsid).c_str(), &key));
    ::RegSetValueExA(key, "Elsewhere", 0, REG_SZ, reinterpret_cast<const BYTE*>(outside.c_str()),
                     static_cast<DWORD>(outside.size() + 1));
    ::RegSetValueExA(key, "Climbing", 0, REG_SZ, reinterpret_cast<const BYTE*>(sneaky.c_str()),
                     static_cast<DWORD>(sneaky.size() + 1));
    ::RegCloseKey(key);
    StubPlugIn plugIn;
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    bar.InitPresetState();
    // The values were put in the registry behind the bar's back, and this fill brings their names
    // into the combo box.
    ASSERT_EQ(1, bar.FillPresetCombo(0));

    for (const char* name : {"Elsewhere", "Climbing"})
    {
        ::SetWindowTextA(m_combo, name);
        // The deletion still counts as done: the value goes, and just the file it points to is
        // left alone.
        EXPECT_EQ(1, bar.DeletePreset()) << name;
        EXPECT_EQ(static_cast<DWORD>(REG_NONE), ValueType(name)) << name;
    }
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(outside.c_str()));
}

TEST_F(PresetBarTest, NamesThatCannotBeFileNamesAreRefused)
{
    StubPlugIn plugIn;
    // Large enough to need a file, which is where a name with a separator or ".." would lead out
    // of the folder.
    plugIn.state = Pattern(2000, 3);
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    bar.InitPresetState();
    for (const char* name : {"..\\..\\evil", "a/b", "c:d", "..", "x\\y", ""})
    {
        EXPECT_EQ(0, Save(bar, name)) << name;
        // The refusal has to come before anything is written: no registry value may be left, and
        // the combo box stays empty.
        EXPECT_EQ(static_cast<DWORD>(REG_NONE), ValueType(name)) << name;
    }
    EXPECT_EQ(0, ::SendMessageA(m_combo, CB_GETCOUNT, 0, 0));
}

TEST_F(PresetBarTest, OverwritingAsksAndCancelKeepsTheOldPreset)
{
    StubPlugIn plugIn;
    plugIn.state = Pattern(10, 1);
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    bar.InitPresetState();
    ASSERT_EQ(1, Save(bar, "Room"));
    plugIn.state = Pattern(10, 2);
    // The answer the sandbox gives to the question. The first save above needed none, as "Room"
    // did not exist yet.
    s_okCancelAnswer = IDCANCEL;
    EXPECT_EQ(0, Save(bar, "Room"));
    // Makes sure that the 0 came from the cancelled question and not from a save that failed for
    // another reason.
    EXPECT_TRUE(Shown(1900));
    plugIn.state.assign(10, 0);
    Choose("Room");
    ASSERT_EQ(1, bar.LoadSelectedPreset());
    // The stored bytes are still those of seed 1, although the object held seed 2 when the second
    // save was tried.
    EXPECT_EQ(Pattern(10, 1), plugIn.state);
}

TEST_F(PresetBarTest, ALargePresetWhoseFileAnotherProgramHoldsIsNotReplacedAndTheBoxSaysWhy)
{
    StubPlugIn plugIn;
    plugIn.state = Pattern(5000, 1);
    CPresetBar bar(m_combo, m_clsid, nullptr, &plugIn, nullptr);
    bar.InitPresetState();
    ASSERT_EQ(1, Save(bar, "Hall"));
    const std::string path = FileOf("Hall");
    // Share mode 0 keeps others from opening, replacing or deleting the file until the handle is
    // closed.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    plugIn.state = Pattern(6000, 2);
    // The overwriting is agreed to, so that only the held file can stop the save. The boxes are
    // cleared so that the text checked below belongs to this attempt.
    s_okCancelAnswer = IDOK;
    s_boxes.clear();
    EXPECT_EQ(0, Save(bar, "Hall"));
    ::CloseHandle(held);
    char kept[MAX_PATH + 256] = "";
    // The string resource is a format that takes the path of the file. The box shows the reason
    // first, then a blank line, then this sentence.
    std::snprintf(kept, sizeof kept, Text(IDS_SAVE_OLD_FILE_KEPT).c_str(), path.c_str());
    ASSERT_FALSE(s_boxes.empty());
    EXPECT_EQ(Text(IDS_FILE_IN_USE) + "\n\n" + kept, s_boxes.back().text);
    // The earlier preset still loads whole.
    plugIn.state.assign(5000, 0);
    Choose("Hall");
    ASSERT_EQ(1, bar.LoadSelectedPreset());
    EXPECT_EQ(Pattern(5000, 1), plugIn.state);
}

TEST_F(PresetBarTest, SafeModeListsNoUserPresetsWhileBuiltInOnesStay)
{
    StubPlugIn plugIn;
    plugIn.state = Pattern(10, 1);
    plugIn.builtIn = {L"Small Room", L"Cathedral"};
    // The third argument is the object the bar asks for built-in presets; the tests that pass null
    // there have none. The cast picks one of the stub's two IUnknown bases, without which the
    // conversion would be ambiguous.
    CPresetBar bar(m_combo, m_clsid, static_cast<IPersistStream*>(&plugIn), &plugIn, nullptr);
    bar.InitPresetState();
    ASSERT_EQ(1, Save(bar, "Mine"));

    CRegKeyBase::DisableAll();
    // The result 0 speaks of the user's presets, which cannot be read now. The two built-in ones
    // are listed all the same.
    EXPECT_EQ(0, bar.FillPresetCombo(0));
    EXPECT_EQ(2, ::SendMessageA(m_combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(2, bar.GetBuiltInCount());
    CRegKeyBase::EnableAll();

    ASSERT_EQ(1, bar.FillPresetCombo(0));
    // The two built-in presets and "Mine", which was only hidden by safe mode and not lost.
    EXPECT_EQ(3, ::SendMessageA(m_combo, CB_GETCOUNT, 0, 0));
    Choose("Cathedral");
    ASSERT_EQ(1, bar.LoadSelectedPreset());
    // The plug-in must get its own index: "Cathedral" is 1 in builtIn, whatever its place in the
    // sorted combo box. Its stream is not used, so loads stays 0.
    EXPECT_EQ(1, plugIn.loadedBuiltIn);
    EXPECT_EQ(0, plugIn.loads);
    // The remembered choice comes back with the next fill.
    EXPECT_EQ(static_cast<int>(::SendMessageA(m_combo, CB_GETCURSEL, 0, 0)), bar.GetState()->preset);
    plugIn.loadedBuiltIn = -1;
    // With 1 the fill also loads the remembered preset again. The index was set back to -1 just
    // before, so the 1 can come only from this call.
    ASSERT_EQ(1, bar.FillPresetCombo(1));
    EXPECT_EQ(1, plugIn.loadedBuiltIn);
    // A built-in preset cannot be deleted.
    ::SetWindowTextA(m_combo, "Small Room");
    EXPECT_EQ(0, bar.DeletePreset());
    EXPECT_NE(CB_ERR, ::SendMessageA(m_combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("Small Room")));
}

// The effect module's filter itself, outside the sandbox (its classes are
// registered in the prefix): a small preset, and one made large by the
// owner's extra bytes, reload into the filter. The preset class is a GUID of
// this test's own, whose key and folder it removes.
namespace {

// An owner that adds its own bytes to each preset saved, which makes the size of a preset a matter
// of the test's choice. It allows each save and load by returning 1.
class LargeExtra : public IHasPresetUI
{
public:
    const char* GetPresetClassId() override { return ""; }
    int BeforeSave() override { return 1; }
    int AfterLoad() override { return 1; }
    int SavePresetData(IStream* stream) override
    {
        ULONG written = 0;
        return SUCCEEDED(stream->Write(extra.data(), static_cast<ULONG>(extra.size()), &written)) ? 1 : -1;
    }
    // Empty while "Small" is saved. With 1500 bytes the preset passes the limit of 1023 whatever
    // the filter itself writes, and becomes a file.
    std::vector<BYTE> extra;
};

} // namespace

TEST(PresetFilterState, SmallAndLargePresetsReloadIntoTheFilter)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        // The inner block ends the registration, and with it the last use of COM, before
        // CoUninitialize runs.
        CEffectrixRegistration registration;
        ASSERT_EQ(S_OK, registration.GetResult());
        IUnknown* filter = nullptr;
        ASSERT_EQ(S_OK, ::CoCreateInstance(kAcceptedPlugInClsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                           reinterpret_cast<void**>(&filter)));
        IPersistStream* persist = nullptr;
        IPlugInParams* params = nullptr;
        ASSERT_EQ(S_OK, filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)));
        // Two views of one filter: the bar saves and loads through persist, while the test sets
        // and reads the decay through params.
        ASSERT_EQ(S_OK, filter->QueryInterface(IID_IPlugInParams, reinterpret_cast<void**>(&params)));
        GUID presetClass = {};
        ASSERT_EQ(S_OK, ::CoCreateGuid(&presetClass));
        HWND combo = ::CreateWindowA("COMBOBOX", "", WS_POPUP | CBS_DROPDOWN | CBS_SORT, 0, 0, 200, 200, nullptr,
                                     nullptr, nullptr, nullptr);
        LargeExtra owner;
        {
            // The bar has a block of its own, so that it is gone before the combo box is destroyed
            // and the interfaces it was given are released.
            CPresetBar bar(combo, presetClass, filter, persist, &owner);
            bar.InitPresetState();
            params->put_ReverbDecay(2.5);
            ::SetWindowTextA(combo, "Small");
            EXPECT_EQ(1, bar.SavePreset());
            owner.extra.assign(1500, 0x5A);
            params->put_ReverbDecay(4.0);
            ::SetWindowTextA(combo, "Large");
            EXPECT_EQ(1, bar.SavePreset());

            const struct
            {
                const char* name;
                double decay;
            } cases[] = {{"Small", 2.5}, {"Large", 4.0}};
            for (const auto& c : cases)
            {
                // Differs from both saved values, 2.5 and 4.0, so a load that did nothing would be
                // noticed.
                params->put_ReverbDecay(1.0);
                ::SendMessageA(combo, CB_SETCURSEL,
                               ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(c.name)),
                               0);
                EXPECT_EQ(1, bar.LoadSelectedPreset()) << c.name;
                double decay = 0;
                params->get_ReverbDecay(&decay);
                // For "Large" this also shows that the owner's extra bytes do not disturb the
                // filter's own state.
                EXPECT_NEAR(c.decay, decay, 1e-6) << c.name;
            }
            // The deletion's question answered OK.
            const ShellMessageBoxFn previous =
                SetShellMessageBoxFunction([](HWND, const char*, const char*, UINT) { return IDOK; });
            ::SetWindowTextA(combo, "Large");
            // Removes the one file this test made, so that the folder of the class is empty and
            // can be removed below. "Small" is only a registry value and goes with the key.
            EXPECT_EQ(1, bar.DeletePreset());
            SetShellMessageBoxFunction(previous);
        }
        ::DestroyWindow(combo);
        ::RemoveDirectoryA((PresetFolder() + PresetClassText(presetClass)).c_str());
        ::RemoveDirectoryA(PresetFolder().c_str());
        CRegKeyBase::RegDeleteKeyAll(HKEY_CURRENT_USER, PresetClassKeyPath(presetClass).c_str());
        // Creation and the two queries each gave a reference of their own, so each pointer is
        // released once, while COM is still initialised.
        params->Release();
        persist->Release();
        filter->Release();
    }
    ::CoUninitialize();
}
