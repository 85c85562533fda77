// An audio take onto a disk that really fills: the engine opens with the
// sound-card driver, input 0 records into an audio track of a song on the
// audio clock, and its takes are kept in a small disk that the ctest step
// recording.full_disk mounts and names in VLW_REC_SMALL_DISK (the copy of
// this test that runs with the others skips). The end of the pass shows
// message 1526 and keeps what the disk took. The engine opens before the
// sandbox remaps the registry, and the pass runs with the real keys: Wine's
// wave devices and DirectShow are found through them.
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <objbase.h>

#include <cstdio>
#include <ios>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/transport/AudChannels.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

const char kInput[] = "T:\\alsa-in.raw";

void WriteInput(long frames)
{
    std::vector<uint32_t> samples(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i)
        samples[i] = static_cast<uint32_t>((i * 7) & 0x3FFF) * 0x10001u;
    if (FILE* f = std::fopen(kInput, "wb"))
    {
        std::fwrite(samples.data(), sizeof(uint32_t), samples.size(), f);
        std::fclose(f);
    }
}

int s_audioTrack = 1;

// The sandbox's registry keys put aside for a scope, and taken up again.
class RealRegistry
{
public:
    RealRegistry(HKEY user, HKEY machine, HKEY classes) : m_user(user), m_machine(machine), m_classes(classes)
    {
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }
    ~RealRegistry()
    {
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, m_classes);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, m_user);
    }
    RealRegistry(const RealRegistry&) = delete;
    RealRegistry& operator=(const RealRegistry&) = delete;

private:
    HKEY m_user, m_machine, m_classes;
};

class RecordingFullDisk : public TransportFixture
{
protected:
    void SetUp() override
    {
        const char* disk = std::getenv("VLW_REC_SMALL_DISK");
        if (!disk || !*disk)
            GTEST_SKIP() << "VLW_REC_SMALL_DISK is not set: the ctest step recording.full_disk runs this test on a small disk";
        // The driver's effects run on DirectShow, as in the program after its
        // OLE start.
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_com = true;
        // The engine with the sound-card driver (full duplex), opened before
        // the sandbox takes the user key, as the MIDI driver is; the
        // fixture's own open then finds it open.
        ::midiOutGetNumDevs();
        m_driver.reset(new CDriverCopy("shell_full_disk", "[Wave]\r\nHalfDuplex=0\r\n"));
        ASSERT_EQ(SeqOpenOk, SeqOpen(m_driver->Path().c_str(), 4));
        m_opened = true;
        TransportFixture::SetUp();
        m_saveTakes = theAudCfg.m_bSaveTakes;
        std::memcpy(m_takeDir, theAudCfg.m_szTakeDir, sizeof m_takeDir);
        theAudCfg.m_bSaveTakes = 1;
        lstrcpynA(theAudCfg.m_szTakeDir, disk, CAudConfig::FolderSize);
        m_restore = true;
        WriteInput(20 * 44100);
        ClearUndoHistory();
        ResetTakeCounter();
        m_oldCurrent = CurrentTrackNumber;
        CurrentTrackNumber = [] { return s_audioTrack; };
    }
    void TearDown() override
    {
        if (!m_restore)
        {
            if (m_opened)
                SeqClose();
            if (m_com)
                ::CoUninitialize();
            return;
        }
        StopPlayback();
        CAudioRecordMapper::ClearAll();
        CurrentTrackNumber = m_oldCurrent;
        ClearUndoHistory();
        theAudCfg.m_bSaveTakes = m_saveTakes;
        std::memcpy(theAudCfg.m_szTakeDir, m_takeDir, sizeof m_takeDir);
        WriteInput(0);
        TransportFixture::TearDown();
        ::CoUninitialize();
    }

    std::unique_ptr<CDriverCopy> m_driver;
    bool m_restore = false;
    bool m_com = false;
    bool m_opened = false;
    int m_saveTakes = 0;
    char m_takeDir[CAudConfig::FolderSize] = {0};
    int (*m_oldCurrent)() = nullptr;
};

TEST_F(RecordingFullDisk, AnAudioTakeOntoAFullDiskShowsTheMessageAndKeepsWhatWasRecorded)
{
    m_song->SetClockSource(CSeq::ClockAudio);
    CTrack* track = CTrack::Create(m_song, s_audioTrack);
    ASSERT_NE(nullptr, track);
    track->SetPort(-1);
    ASSERT_TRUE(CTransport::SetPlaySeq(m_song));
    CAudioRecordMapper::SetDestinationTrackForInput(0, s_audioTrack);
    ASSERT_TRUE(CAudChannels::IsRecordArmed(0));

    {
        // The wave devices and the driver's effect graph are found through
        // the machine's registry: the pass runs with the real keys.
        RealRegistry real(m_user, m_machine, m_classes);
        RecordCommand();
        ASSERT_EQ(1, g_bRecording);
        ASSERT_EQ(1, CAudTransport::IsRecording()) << std::hex << theAudHR;
        // Seconds of mono input: more than the disk's 128 KB.
        const long until = 16L * m_song->GetPPQ();
        ASSERT_TRUE(IdleUntil([&] { return CTransport::GetPosition() >= until; }, 60000));
        StopPlayback();
    }

    EXPECT_TRUE(Shown(IDS_RECORDING_NOT_SAVED));
    long kept = 0;
    for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
    {
        CStream* stream = track->GetStreams()->GetAt(s);
        for (int i = 0; i < stream->GetLength(); ++i)
            if (stream->GetAt(i).GetType() == CEvent::Wave && stream->GetAt(i).GetAudEvent())
                kept += stream->GetAt(i).GetAudEvent()->GetDuration();
    }
    EXPECT_GT(kept, 0) << "what the disk took stays in the take";
    EXPECT_LT(kept, 128 * 1024 / 2);
}

} // namespace
