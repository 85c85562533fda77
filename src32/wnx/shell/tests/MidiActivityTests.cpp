// The MIDI activity monitor on the real engine: the state its icon shows
// while the engine really sends (a song playing to the capture port) and
// receives (messages injected at "VLW Test In 1"), and idle again after;
// the registry's "Enabled" and "Residue" and command 323. The notification
// area's call is recorded in place of the shell's.
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

std::mutex s_lock;
std::vector<DWORD> s_messages;
std::set<HICON> s_iconsShown;

BOOL WINAPI recordNotify(DWORD message, PNOTIFYICONDATAA data)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_messages.push_back(message);
    if (message != NIM_DELETE)
        s_iconsShown.insert(data->hIcon);
    return TRUE;
}

class MidiActivity : public TransportFixture
{
protected:
    void SetUp() override
    {
        TransportFixture::SetUp();
        m_oldNotify = MidiActivityNotify;
        MidiActivityNotify = recordNotify;
        std::lock_guard<std::mutex> hold(s_lock);
        s_messages.clear();
        s_iconsShown.clear();
    }
    void TearDown() override
    {
        MidiActivityShutdown();
        MidiActivityNotify = m_oldNotify;
        TransportFixture::TearDown();
    }
    static std::string KeyPath() { return std::string(kProductKey) + "\\MIDI Activity Monitor"; }
    DWORD Value(const char* name) { return DwordValue(HKEY_CURRENT_USER, KeyPath(), name); }

    BOOL(WINAPI* m_oldNotify)(DWORD, PNOTIFYICONDATAA) = nullptr;
};

TEST_F(MidiActivity, EnabledZeroStartsNothingAndTheCommandShowsItAndWritesOne)
{
    SetDwordValue(HKEY_CURRENT_USER, KeyPath(), "Enabled", 0);
    MidiActivityInit();
    EXPECT_FALSE(IsMidiActivityOn());
    EXPECT_EQ(-1, GetMidiActivityShownState());
    EXPECT_TRUE(s_messages.empty());

    const CommandEntry* entry = FindCommandEntry(CMD_MIDI_ACTIVITY);
    ASSERT_TRUE(entry && entry->run);
    entry->run(nullptr, CMD_MIDI_ACTIVITY);
    EXPECT_TRUE(IsMidiActivityOn());
    EXPECT_EQ(1u, Value("Enabled"));
    ASSERT_FALSE(s_messages.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), s_messages.front());

    ToggleMidiActivity();
    EXPECT_FALSE(IsMidiActivityOn());
    EXPECT_EQ(0u, Value("Enabled"));
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), s_messages.back());
    EXPECT_EQ(0, MidiActivityStop()) << "not running";
}

TEST_F(MidiActivity, ResidueZeroIsPassedOn)
{
    SetDwordValue(HKEY_CURRENT_USER, KeyPath(), "Residue", 0);
    MidiActivityInit();
    ASSERT_TRUE(IsMidiActivityOn()) << "Enabled defaults to 1";
    EXPECT_EQ(0u, GetMidiActivityResidue());
    EXPECT_EQ(0, MidiActivityStart()) << "already running";
}

TEST_F(MidiActivity, OutputInputBothAndIdleAgainAsTheEngineSendsAndReceives)
{
    std::vector<CEvent> notes;
    for (long t = 0; t < 4000; t += 5)
        notes.push_back(TestNote(t, 60 + (t / 5) % 12, 4));
    AddTrack(1, 0, notes);
    // What comes in is not echoed out: input alone must show alone.
    m_song->GetMidiEcho()->SetMode(CMidiEcho::ModeNone);
    HMIDIIN inject = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL));
    auto receive = [&] { midiInMessage(inject, vlwmidi::kInjectShort, 0xB0u | (1u << 8) | (64u << 16), 0); };
    ASSERT_EQ(1, MidiActivityStart());
    EXPECT_EQ(0, GetMidiActivityShownState());

    auto wait = [&](int state, bool receiving) {
        return IdleUntil([&] {
            if (receiving)
                receive();
            return GetMidiActivityShownState() == state;
        });
    };
    ASSERT_EQ(1, PlaySong());
    EXPECT_TRUE(wait(2, false)) << "output only";
    EXPECT_TRUE(wait(3, true)) << "both";
    StopPlayback();
    EXPECT_TRUE(wait(1, true)) << "input only";
    EXPECT_TRUE(wait(0, false)) << "idle again";
    midiInClose(inject);

    // The icon followed: each state's own icon was handed to the tray.
    std::set<HICON> expected;
    for (const char* name : {"IN0_OUT0", "IN1_OUT0", "IN0_OUT1", "IN1_OUT1"})
    {
        HICON icon = ::LoadIconA(g_hInstance, name);
        ASSERT_NE(nullptr, icon) << name;
        expected.insert(icon);
    }
    std::lock_guard<std::mutex> hold(s_lock);
    EXPECT_EQ(expected, s_iconsShown);
}

} // namespace
