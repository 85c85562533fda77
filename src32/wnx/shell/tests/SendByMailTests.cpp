// File > Send: enabled while stopped for a song with a file or changes,
// where the mail library offers its call; a changed song is saved first,
// after a question whose Cancel sends and saves nothing.
#include "src32/wnx/shell/tests/SongFileFixture.h"
#include "src32/wnx/shell/tests/TestFiles.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/commands/SendByMail.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

class SendByMail : public SongFileFixture
{
protected:
    void TearDown() override
    {
        g_bPlaying = 0;
        SongFileFixture::TearDown();
    }
};

TEST_F(SendByMail, IsEnabledWhileStoppedForASongWithAFileOrChangesWhenMailIsThere)
{
    // Wine's mail library offers the call (it reports that no mail client
    // is set up when it is made).
    ASSERT_TRUE(IsMailAvailable());
    struct Case
    {
        const char* name;
        bool named, changed, playing, enabled;
    };
    const Case cases[] = {
        {"new song", false, false, false, false},
        {"changed new song", false, true, false, true},
        {"saved song", true, false, false, true},
        {"saved song while playing", true, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSongFileName(c.named ? Path("song.wrk").c_str() : nullptr);
        ChangeCounter = c.changed ? 1 : 0;
        g_bPlaying = c.playing;
        EXPECT_EQ(c.enabled, IsCommandEnabled(CMD_FILE_SEND) != 0);
    }
}

TEST_F(SendByMail, AChangedSongIsSavedBeforeSendingOnlyWhenTheUserAgrees)
{
    // An empty file opens as a new song under its name.
    ASSERT_TRUE(OpenFileCommand(Write("song.wrk", "", 0).c_str()));
    struct Case
    {
        int answer;
        bool saves;
    };
    for (const Case& c : {Case{IDCANCEL, false}, Case{IDOK, true}})
    {
        SCOPED_TRACE(c.answer == IDOK ? "OK" : "Cancel");
        ::DeleteFileA(Path("song.wrk").c_str());
        ChangeCounter = 3;
        s_boxes.clear();
        s_okCancelAnswer = c.answer;
        EXPECT_EQ(1, OnFrameCommand(FrameWindow, CMD_FILE_SEND, nullptr, 0));
        ASSERT_EQ(1u, s_boxes.size());
        EXPECT_EQ("song.wrk" + Text(IDS_SEND_CHANGED), s_boxes[0].text);
        EXPECT_EQ(c.saves, ::GetFileAttributesA(Path("song.wrk").c_str()) != INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(c.saves ? 0ul : 3ul, ChangeCounter);
    }
    // Unchanged: sent without a question.
    s_boxes.clear();
    EXPECT_EQ(1, OnFrameCommand(FrameWindow, CMD_FILE_SEND, nullptr, 0));
    EXPECT_TRUE(s_boxes.empty());
}

} // namespace
