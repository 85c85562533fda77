// A shell sandbox with the audio engine open on the tests' driver (wave
// files on the disk, a data folder of the test's own) and a fresh current
// song with an empty undo history.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

// Gives each test its own current song and data folder by swapping two globals, CurrentSeq and the
// folder in theAudCfg, whose old values wait in members until TearDown puts them back. The driver
// is configured before the engine opens on it, and m_opened tells TearDown whether there is a swap
// to undo.
class AudioSongSandbox : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_TRUE(m_driver.IsLoaded()) << AudTestDriverPath();
        TestDriverSetup setup;
        TestDriverDefaultSetup(&setup);
        setup.diskFiles = 1;
        m_driver.Setup(setup);
        ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
        std::memcpy(m_savedDataDir, theAudCfg.m_szDataDir, sizeof m_savedDataDir);
        // Copies at most FolderSize - 1 characters plus the ending null, so a longer path is cut.
        lstrcpynA(theAudCfg.m_szDataDir, m_data.Path().c_str(), CAudConfig::FolderSize);
        ClearUndoHistory();
        m_song = CSeq::Create();
        ASSERT_NE(nullptr, m_song);
        m_oldSong = CurrentSeq;
        CurrentSeq = m_song;
        // Set last, since a failed ASSERT above returns from SetUp at once and TearDown must not
        // restore values that were never saved.
        m_opened = true;
    }
    void TearDown() override
    {
        if (m_opened)
        {
            // Cleared while the song still exists, so that no undo entry outlives it.
            ClearUndoHistory();
            CurrentSeq = m_oldSong;
            CSeq::Destroy(m_song);
            std::memcpy(theAudCfg.m_szDataDir, m_savedDataDir, sizeof m_savedDataDir);
            // Runs until the count is 0, which also covers opens a test added itself.
            while (CAudEngine::GetOpenCount() > 0)
                AudClose();
        }
        ShellSandbox::TearDown();
    }

    // The samples of a clip.
    static std::vector<int16_t> Samples(const CAudEvent* clip)
    {
        std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
        // A clip of duration 0 gives an empty vector, whose data() may be null, so nothing is
        // read.
        if (!samples.empty())
        {
            EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
        }
        return samples;
    }

    CTestDriverLibrary m_driver;
    // Destroyed only after TearDown, so the folder object outlives the engine's closing.
    CAudTestFolder m_data{"audiosong-data"};
    char m_savedDataDir[CAudConfig::FolderSize] = "";
    CSeq* m_song = nullptr;
    CSeq* m_oldSong = nullptr;
    bool m_opened = false;
};
