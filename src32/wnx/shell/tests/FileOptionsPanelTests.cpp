// The save dialog's "Options..." panel driven as a user would: the song's
// MIDI-file mark set or cleared through the "FileOptions" dialog, a change
// counted only on OK, the file dialog's Cancel then reading "Close", and
// the mark reaching a MIDI file saved afterwards.
#include "src32/wnx/shell/tests/SongFileFixture.h"
#include "src32/wnx/shell/tests/DialogScript.h"

#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"

namespace {

// Each step of a script names the dialog it acts on by one of these captions, so they have to
// match the titles the program shows.
const char kSaveCaption[] = "Save As";
const char kOptionsCaption[] = "File Options";

// The dialog steps run while SaveSongFileAs is still inside its dialog, so they leave what they
// saw in the fixture's fields, and the tests check those once the call has returned. A test runs
// its whole table on one fixture, so each case's steps write the fields afresh.
class FileOptionsPanel : public SongFileFixture
{
protected:
    // The save dialog's child panel: the dialog child holding the button.
    static HWND panelOf(HWND dialog)
    {
        // GetDlgItem looks only at a window's direct children, so the button is sought one level
        // down, in each child of the dialog in turn; null when none holds it.
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, IDC_SAVE_OPTIONS))
                return child;
        return nullptr;
    }
    // The steps that press "Options...", set the mark as wanted and leave
    // the options with OK or Cancel; what they saw is kept.
    std::vector<DialogScript::Step> optionSteps(bool clickMark, bool ok)
    {
        // The steps run after this function has returned: its parameters are captured by value,
        // and the fixture, captured by pointer, has to outlive the script.
        return {
            {kSaveCaption,
             [this](HWND dialog) {
                 HWND panel = panelOf(dialog);
                 // Without a panel the text stays empty and nothing is pressed, so the test fails
                 // on its comparisons.
                 m_buttonText = panel ? DialogScript::WindowText(::GetDlgItem(panel, IDC_SAVE_OPTIONS)) : "";
                 m_panelCheckHidden = panel && !::IsWindowVisible(::GetDlgItem(panel, IDC_SAVE_PANEL_CHECK));
                 m_cancelBefore = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
                 if (panel)
                     DialogScript::Command(panel, IDC_SAVE_OPTIONS);
             }},
            {kOptionsCaption,
             [this, clickMark, ok](HWND options) {
                 // Read before the click, so that it shows the state the dialog took from the
                 // song.
                 m_markShown = ::IsDlgButtonChecked(options, IDC_FILE_OPTIONS_MARK_MIDI) == BST_CHECKED;
                 // The click toggles the box: a song with mark 1 comes out with 0 after OK.
                 if (clickMark)
                     ::SendDlgItemMessageA(options, IDC_FILE_OPTIONS_MARK_MIDI, BM_CLICK, 0, 0);
                 DialogScript::Command(options, ok ? IDOK : IDCANCEL);
             }},
            {kSaveCaption,
             [this](HWND dialog) {
                 // This second step on the save dialog comes after the options have closed, so its
                 // text can differ from m_cancelBefore.
                 m_cancelAfter = DialogScript::WindowText(::GetDlgItem(dialog, IDCANCEL));
                 HWND focus = ::GetFocus();
                 // The list is lst2 where the dialog has one, otherwise lst1; the focus may also
                 // be on a window inside it.
                 HWND files = ::GetDlgItem(dialog, lst2) ? ::GetDlgItem(dialog, lst2) : ::GetDlgItem(dialog, lst1);
                 m_focusInFileList = focus && files && (focus == files || ::IsChild(files, focus));
                 m_savedDialog = dialog;
             }},
        };
    }
    std::vector<unsigned char> fileBytes(const std::string& path) const
    {
        // Binary mode keeps the bytes untranslated; a file that cannot be opened gives an empty
        // vector.
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_buttonText, m_cancelBefore, m_cancelAfter;
    bool m_panelCheckHidden = false, m_markShown = false, m_focusInFileList = false;
    HWND m_savedDialog = nullptr;
};

TEST_F(FileOptionsPanel, OkSetsTheMarkAndCountsAChangeAndCancelChangesNothing)
{
    // The mark is clicked in every row. In the last one Cancel drops the click: the mark stays 0,
    // no change is counted and the button still reads "Cancel".
    const struct
    {
        int markBefore;
        bool ok;
        int markAfter;
        unsigned long changes;
        const char* cancelText;
        // False leaves the focus unchecked; it does not demand that the focus be elsewhere.
        bool focusInFileList;
    } cases[] = {
        {0, true, 1, 1, "Close", true},
        {1, true, 0, 1, "Close", true},
        {0, false, 0, 0, "Cancel", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mark " << c.markBefore << (c.ok ? ", OK" : ", Cancel"));
        CurrentSeq->SetMarkMIDI(c.markBefore);
        // Zeroed after the mark is set, so that only what the dialogs do is counted.
        ChangeCounter = 0;
        std::vector<DialogScript::Step> steps = optionSteps(true, c.ok);
        steps.push_back({kSaveCaption, [](HWND dialog) { DialogScript::Command(dialog, IDCANCEL); }});
        // The script has to exist before the save call, which returns only once the steps have
        // left the dialog.
        DialogScript script(std::move(steps));
        EXPECT_FALSE(SaveSongFileAs(true, nullptr)) << "the save dialog was left with Cancel";
        // Three steps from optionSteps and the one added here.
        EXPECT_EQ(4u, script.Done());
        EXPECT_FALSE(script.Stalled());

        EXPECT_EQ("&Options...", m_buttonText);
        EXPECT_TRUE(m_panelCheckHidden);
        EXPECT_EQ("Cancel", m_cancelBefore);
        EXPECT_EQ(c.markBefore != 0, m_markShown);
        EXPECT_EQ(c.markAfter, CurrentSeq->GetMarkMIDI());
        EXPECT_EQ(c.changes, ChangeCounter);
        EXPECT_EQ(c.cancelText, m_cancelAfter);
        if (c.focusInFileList)
            EXPECT_TRUE(m_focusInFileList) << "the focus moves to the file list";
    }
}

TEST_F(FileOptionsPanel, AMidiFileSavedAfterCheckingTheMarkCarriesIt)
{
    // The writer's sequencer-specific event with the mark: FF 7F 03 00 00 41.
    const std::vector<unsigned char> mark = {0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41};
    // Both cases start unmarked and leave the options with OK; only the click differs, so the
    // plain file shows that the event comes from the mark.
    const struct
    {
        bool clickMark;
        const char* name;
        bool marked;
    } cases[] = {{true, "marked.mid", true}, {false, "plain.mid", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CurrentSeq->SetMarkMIDI(0);
        ChangeCounter = 0;
        std::vector<DialogScript::Step> steps = optionSteps(c.clickMark, true);
        // The step keeps its own copy of the name, whose characters must last until the message is
        // sent.
        const std::string name = c.name;
        steps.push_back({kSaveCaption, [name](HWND dialog) {
                             // As typed: the field tells the dialog, whose
                             // type follows the extension.
                             ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0,
                                            reinterpret_cast<LPARAM>(name.c_str()));
                             DialogScript::Command(dialog, IDOK);
                         }});
        DialogScript script(std::move(steps));
        EXPECT_TRUE(SaveSongFileAs(true, nullptr));
        EXPECT_EQ(4u, script.Done());
        EXPECT_FALSE(script.Stalled());

        // The name was typed without a folder, so the save has to land in the fixture's folder to
        // be found here.
        const std::vector<unsigned char> bytes = fileBytes(m_folder + "\\" + c.name);
        // A MIDI file's header chunk takes 14 bytes (4 of type, 4 of length, 6 of data), so more
        // means something follows it; stopping here also keeps memcmp within the buffer.
        ASSERT_GT(bytes.size(), 14u);
        EXPECT_EQ(0, std::memcmp(bytes.data(), "MThd", 4));
        const bool found = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end()) != bytes.end();
        EXPECT_EQ(c.marked, found);
        EXPECT_EQ(0u, ChangeCounter) << "the save clears the counted change";
    }
}

} // namespace
