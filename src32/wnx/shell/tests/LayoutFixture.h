// The fixture of the window-data and layout tests: three test view types
// registered, a test frame, layout and panel folders of the test's own,
// and the switches of how layouts load put back afterwards.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/tests/TestViews.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/layouts/WindowDataFormat.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/SongViewHooks.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "tests/support/files/RemoveTestFolder.h"

using Bytes = std::vector<unsigned char>;

// The current track the views read and the one a song set.
inline int s_trackSet = -1;
// The track number that GiveTrack reports. A test sets it to choose what the code under test takes
// for the current track.
inline int s_trackNumber = 0;
// RecordTrack and GiveTrack are free functions because the track hooks are plain function
// pointers, so what they exchange is kept in globals.
inline void RecordTrack(int number)
{
    s_trackSet = number;
}
inline int GiveTrack()
{
    return s_trackNumber;
}

class LayoutFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_frame = new TestFrame;
        for (int i = 0; i < 3; ++i)
        {
            // Each factory gets a GUID of its own. Window records name their view type by GUID, so
            // equal ones could not be told apart.
            m_factories[i].m_guid.Data1 += static_cast<unsigned long>(i);
            RegisterViewFactory(kFirstId + i, &m_factories[i]);
        }
        // The old values have to be saved before the lines below overwrite them, as TearDown puts
        // these back.
        m_oldOnLoadCloseOld = OnLoadCloseOld;
        m_oldLoadFromWrk = LoadFromWrkFiles;
        m_oldTrackGetter = CurrentTrackNumber;
        OnLoadCloseOld = 1;
        LoadFromWrkFiles = 1;
        CurrentTrackNumber = GiveTrack;
        SetCurrentTrackNumber = RecordTrack;
        // -1 means that no track has been set, so a call with track 0 can still be noticed.
        s_trackSet = -1;
        char folder[MAX_PATH] = "";
        ::GetTempPathA(sizeof folder, folder);
        // Process id and test name keep parallel runs and different tests off each other's files.
        m_path = std::string(folder) + "LayoutTest" + std::to_string(::GetCurrentProcessId()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".NorvantaWindowLayout";
        ::DeleteFileA(m_path.c_str());
    }
    void TearDown() override
    {
        ::DeleteFileA(m_path.c_str());
        // m_base is empty unless useFolders ran. Without this check the user's own layout folders
        // would be removed, because Settings would still point to them.
        if (!m_base.empty())
        {
            // The folders are found through Settings, so they are removed before the old paths are
            // put back, and the inner two before the one around them.
            RemoveTestFolder(Settings.layoutFileDir);
            RemoveTestFolder(Settings.panorixFileDir);
            RemoveTestFolder(m_base);
            Settings.layoutFileDir = m_oldLayouts;
            Settings.panorixFileDir = m_oldPanels;
        }
        // The factories are members of the fixture, so the registry must not keep pointers to them
        // after the test.
        for (int i = 0; i < 3; ++i)
            UnregisterViewFactory(kFirstId + i);
        delete m_frame;
        OnLoadCloseOld = m_oldOnLoadCloseOld;
        LoadFromWrkFiles = m_oldLoadFromWrk;
        CurrentTrackNumber = m_oldTrackGetter;
        SetCurrentTrackNumber = nullptr;
        ShellSandbox::TearDown();
    }

    // Layout and panel folders of the test's own, emptied and removed
    // afterwards.
    void useFolders()
    {
        // Call this once per test at most: a second call would save the test folders as the old
        // ones, and TearDown could not restore the real paths.
        m_oldLayouts = Settings.layoutFileDir;
        m_oldPanels = Settings.panorixFileDir;
        m_base = m_path + ".dir";
        // The outer folder is created first below, because CreateDirectoryA makes only the last
        // part of a path.
        Settings.layoutFileDir = m_base + "\\layouts";
        Settings.panorixFileDir = m_base + "\\panels";
        ::CreateDirectoryA(m_base.c_str(), nullptr);
        ::CreateDirectoryA(Settings.layoutFileDir.c_str(), nullptr);
        ::CreateDirectoryA(Settings.panorixFileDir.c_str(), nullptr);
    }
    // Sets the state the view will save, not the one it has loaded, so a view opened here is told
    // apart from one a layout brought. Returns null if the view could not be opened.
    CTestView* open(int type, long state)
    {
        CTestView* view = m_frame->open(&m_factories[type]);
        if (view)
            view->m_state = state;
        return view;
    }
    // (type, loaded state) of each view from the top.
    std::vector<std::pair<int, long>> shown() const
    {
        std::vector<std::pair<int, long>> list;
        for (HWND child : m_frame->children())
        {
            auto* view = static_cast<CTestView*>(GetAppView(child));
            if (!view)
                continue;
            // The type is the index of the view's factory, and -1 stands for a view of some other
            // factory.
            int type = -1;
            for (int i = 0; i < 3; ++i)
                if (view->GetFactory() == &m_factories[i])
                    type = i;
            list.emplace_back(type, view->m_loadedState);
        }
        return list;
    }
    Bytes fileBytes() const
    {
        std::ifstream in(m_path, std::ios::binary);
        // These iterators copy the raw bytes, whereas formatted reading would skip white space. A
        // missing file gives an empty vector.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const Bytes& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Appends a header with the GUID and the data size, then the data itself. Calls in a row build
    // a stream record by record.
    static void addRecord(Bytes* bytes, const GUID& guid, const Bytes& data)
    {
        unsigned char header[kWindowRecordHeaderSize];
        PackWindowRecordHeader({guid, static_cast<unsigned long>(data.size())}, header);
        bytes->insert(bytes->end(), header, header + kWindowRecordHeaderSize);
        bytes->insert(bytes->end(), data.begin(), data.end());
    }
    // The stream GUID and the current-track record of track.
    static Bytes streamStart(unsigned char track)
    {
        // A GUID is 16 bytes and is copied as it lies in memory.
        Bytes bytes(reinterpret_cast<const unsigned char*>(&kWindowStreamGuid),
                    reinterpret_cast<const unsigned char*>(&kWindowStreamGuid) + 16);
        // The track is four bytes with the lowest first, so track 5 becomes 5, 0, 0, 0.
        addRecord(&bytes, kCurrentTrackGuid, {track, 0, 0, 0});
        return bytes;
    }

    // The three types take the ids 303, 304 and 305.
    static const int kFirstId = 303;
    CTestViewFactory m_factories[3];
    TestFrame* m_frame = nullptr;
    std::string m_path, m_base, m_oldLayouts, m_oldPanels;
    int m_oldOnLoadCloseOld = 1, m_oldLoadFromWrk = 1;
    int (*m_oldTrackGetter)() = nullptr;
};
