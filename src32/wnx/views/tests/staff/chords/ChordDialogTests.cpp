// The chord dialog as the event list opens it: a new grid saved under a
// typed name lands in the library file and OK hands the chord back; Cancel
// leaves the chord as it was; a chord picked from the library brings its
// grid and keeps the event's time (pictured); importing a damaged library
// file says so and changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <dlgs.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/eventlist/ChordDialog.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "src32/wnx/views/staff/chords/ChordGrid.h"
#include "src32/wnx/views/staff/chords/ChordLibrary.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// The script steps below name the window they act on by its caption, so this text has to equal the
// title of the chord dialog.
const char* const kCaption = "Chord Properties";

// The library in a folder of the test's own; its files are removed by
// their full paths.
class StaffChordDialog : public GridTestFrame
{
protected:
    // Each test starts with an empty folder of its own, the library path pointing into it, and a
    // chord "E" at time 960 without a grid. The tests check their results against these values.
    void SetUp() override
    {
        GridTestFrame::SetUp();
        // The grid editor's window class.
        ASSERT_TRUE(GetStaffViewFactory().RegisterClasses());
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps two test programs running at the same time out of each other's
        // folder. Tests of one process reuse the name one after the other, so TearDown has to
        // leave nothing behind.
        folder = std::string(temp) + "staff-chord-dialog-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder.c_str(), nullptr);
        library = folder + "\\CHORDS.LIW";
        damaged = folder + "\\damaged.liw";
        // This has to come before the first GetChordLibrary of a test, or the test would work on
        // whatever library the path named before.
        SetChordLibraryPath(library.c_str());
        track = CTrack::Create(Song(), 0);
        chord.SetText("E");
        chord.SetTime(960);
    }
    // RemoveDirectoryA removes only an empty folder. A test that puts more there than the library,
    // its .bak and the damaged file has to delete that itself, as the test with import.liw and the
    // blocked folder does.
    void TearDown() override
    {
        // The path is given up before the files are deleted, so the library code is not left
        // pointing into a folder that is gone.
        SetChordLibraryPath(nullptr);
        ::DeleteFileA(library.c_str());
        ::DeleteFileA((library + ".bak").c_str());
        ::DeleteFileA(damaged.c_str());
        ::RemoveDirectoryA(folder.c_str());
        GridTestFrame::TearDown();
    }
    // The library as its file holds it now.
    static CStream* GroupFromFile(const char* name)
    {
        // Without the discard the library in memory would answer, and a chord that was never
        // written would pass for a saved one. Each call also drops the library that an earlier
        // result came from, so finish with one returned stream before asking for the next.
        DiscardChordLibrary();
        CSeq* read = GetChordLibrary();
        // Null when there is no library or no such group. The deletion test relies on the second
        // case to show that a group has left the file.
        return read ? ChordGroupStream(FindChordGroup(read, name)) : nullptr;
    }
    // The lines of combo box id.
    static std::vector<std::string> ComboItems(HWND dialog, int id)
    {
        std::vector<std::string> items;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            char text[64] = "";
            // CB_GETLBTEXTLEN does not count the closing zero, so at most 63 characters fit the
            // buffer. A longer line is not fetched and goes into the result as an empty string,
            // which keeps the count and the positions of the others right.
            if (::SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
                ::SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    static void Type(HWND dialog, int id, const char* text)
    {
        ::SetDlgItemTextA(dialog, id, text);
        // Setting the text from code does not make a combo box send CBN_EDITCHANGE, as a user's
        // typing does. Without this line the dialog would not learn of the new text.
        DialogScript::Command(dialog, id, CBN_EDITCHANGE);
    }

    static std::string ReadBytes(const std::string& path)
    {
        // Binary mode keeps line ends as they are, so two results can be compared byte for byte. A
        // file that cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A group of the library file holding chords of these names (each with
    // an empty grid).
    static void StoreGroup(const char* group, const std::vector<const char*>& names)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to be void,
        // and a failure here ends the helper, not the calling test.
        CSeq* held = GetChordLibrary();
        ASSERT_NE(nullptr, held);
        // A group that exists already is added to, so calls with the same group name do not make a
        // second group.
        CTrack* made = FindChordGroup(held, group);
        if (!made)
            made = CreateChordGroup(held, group);
        for (const char* name : names)
        {
            CEvent entry(CEvent::Chord);
            entry.SetText(name);
            entry.SetGridStringCount(ChordGridStrings);
            ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(made), entry));
        }
        // Save first, then discard: the other way round the new chords would be lost. After the
        // discard the dialog has to read the library from the file, as it would in a new session.
        ASSERT_EQ(1, SaveChordLibraryFile());
        DiscardChordLibrary();
    }
    static std::string NameBoxText(HWND dialog)
    {
        char text[64] = "";
        ::GetDlgItemTextA(dialog, IDC_CHORD_NAME, text, sizeof text);
        return text;
    }
    // The edit field of the name box being drawn.
    static void DrawNameEdit(HWND dialog)
    {
        // The edit field is a child window of the combo box, not of the dialog, so it has no
        // control id to ask the dialog for and is found by its class. WM_CTLCOLOREDIT is the
        // message sent before an edit field is drawn; sending it straight to the dialog runs that
        // handler without waiting for a real paint.
        HWND edit = ::FindWindowExA(::GetDlgItem(dialog, IDC_CHORD_NAME), nullptr, "Edit", nullptr);
        HDC dc = ::GetDC(edit);
        ::SendMessageA(dialog, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
        ::ReleaseDC(edit, dc);
    }

    std::string folder;
    std::string library;
    std::string damaged;
    CTrack* track = nullptr;
    // The dialog gets a pointer to this event, so after OK the tests read the result here, and
    // after Cancel they check that it is unchanged.
    CEvent chord{CEvent::Chord};
};

// The dialog is modal: DoChordDialog returns only once the last step has ended it, so the steps
// are set up before the call and the results checked after it. The first step makes the group, the
// second stores the chord in it, the third reads the name list and presses OK.
TEST_F(StaffChordDialog, ANewGridSavedUnderItsNameIsInTheLibraryFileAndOkReturnsIt)
{
    std::vector<std::string> names;
    DialogScript script({{kCaption,
                          [](HWND dialog) {
                              // A group named in the group box is made by Save.
                              DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SETFOCUS);
                              Type(dialog, IDC_CHORD_GROUP, "Guitar");
                              // Save works on the box that had the focus last. Here that is the
                              // group box, so a group is made; in the next step it is the name
                              // box, so the chord is stored. The CBN_SETFOCUS notifications are
                              // what tells the dialog which.
                              DialogScript::Command(dialog, IDC_CHORD_SAVE);
                          }},
                         {kCaption,
                          [](HWND dialog) {
                              DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_SETFOCUS);
                              Type(dialog, IDC_CHORD_NAME, "Em7");
                              DialogScript::Command(dialog, IDC_CHORD_NEW_GRID);
                              DialogScript::Command(dialog, IDC_CHORD_SAVE);
                          }},
                         {kCaption, [&](HWND dialog) {
                              names = ComboItems(dialog, IDC_CHORD_NAME);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoChordDialog(FrameWindow, &chord, track));
    EXPECT_EQ(3u, script.Done());
    EXPECT_TRUE(s_boxes.empty());
    // The fresh group lists just the one chord, so Save added it once.
    EXPECT_EQ(std::vector<std::string>{"Em7"}, names);
    EXPECT_STREQ("Em7", chord.GetText());
    EXPECT_EQ(ChordGridStrings, chord.GetGridStringCount());
    // Name and grid were replaced, but the chord keeps its place in the song.
    EXPECT_EQ(960, chord.GetTime());
    // Read again from the file, so this checks what Save wrote and not what the dialog still held
    // in memory.
    const CStream* group = GroupFromFile("Guitar");
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(1, group->GetLength());
    EXPECT_STREQ("Em7", group->GetAt(0).GetText());
    EXPECT_EQ(ChordGridStrings, group->GetAt(0).GetGridStringCount());
}

// Both the name and the grid are changed before Cancel, so the test fails if either edit goes
// straight into the caller's chord.
TEST_F(StaffChordDialog, CancelLeavesTheChordAsItWas)
{
    DialogScript script({{kCaption, [](HWND dialog) {
                              Type(dialog, IDC_CHORD_NAME, "Am");
                              DialogScript::Command(dialog, IDC_CHORD_NEW_GRID);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, DoChordDialog(FrameWindow, &chord, track));
    EXPECT_EQ(1u, script.Done());
    EXPECT_STREQ("E", chord.GetText());
    EXPECT_EQ(0, chord.GetGridStringCount());
    EXPECT_EQ(960, chord.GetTime());
}

TEST_F(StaffChordDialog, AChordPickedFromTheLibraryBringsItsGridAndKeepsTheTime)
{
    // D major in the library: x 0 0 2 3 2.
    CEvent d(CEvent::Chord);
    d.SetText("D");
    d.SetGridStringCount(ChordGridStrings);
    const int frets[ChordGridStrings] = {0, 0, 0, 2, 3, 2};
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        d.SetFret(i, frets[i]);
        // A string that is not played and an open one both have fret 0; only the finger tells them
        // apart. String 0 gets FingerUnset (the x), string 1 with fret 0 gets FingerOpen, and
        // string 3 with fret 2 gets Finger1.
        d.SetFinger(i, i == 0 ? CEvent::FingerUnset : frets[i] ? CEvent::Finger1 : CEvent::FingerOpen);
    }
    CSeq* held = GetChordLibrary();
    ASSERT_NE(nullptr, held);
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(held, "Guitar")), d));
    ASSERT_EQ(1, SaveChordLibraryFile());
    DiscardChordLibrary();

    std::vector<std::string> groups, names;
    DialogScript script({{kCaption,
                          [](HWND dialog) {
                              DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SETFOCUS);
                              // A start of -1 searches the whole list from the top. If the name is
                              // missing the result is CB_ERR, which is -1 too, and CB_SETCURSEL
                              // then clears the selection, so the later checks fail instead of
                              // picking a wrong item.
                              const LRESULT at = ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_FINDSTRINGEXACT,
                                                                       static_cast<WPARAM>(-1),
                                                                       reinterpret_cast<LPARAM>("Guitar"));
                              ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_SETCURSEL, at, 0);
                              // CB_SETCURSEL sends no notification of its own. The dialog fills
                              // the name list for the group only when told of the change, and the
                              // next step reads that list.
                              DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SELCHANGE);
                          }},
                         {kCaption, [&](HWND dialog) {
                              groups = ComboItems(dialog, IDC_CHORD_GROUP);
                              names = ComboItems(dialog, IDC_CHORD_NAME);
                              const LRESULT at = ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_FINDSTRINGEXACT,
                                                                       static_cast<WPARAM>(-1),
                                                                       reinterpret_cast<LPARAM>("D"));
                              ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_SETCURSEL, at, 0);
                              DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_SELCHANGE);
                          }},
                         {kCaption, [](HWND dialog) {
                              // The picture has to be taken before OK, while the dialog is still
                              // up with the picked chord.
                              vlwtest::SaveWindowShot(dialog, L"staff-chord-dialog");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoChordDialog(FrameWindow, &chord, track));
    EXPECT_EQ(3u, script.Done());
    EXPECT_EQ(std::vector<std::string>{"Guitar"}, groups);
    EXPECT_EQ(std::vector<std::string>{"D"}, names);
    EXPECT_STREQ("D", chord.GetText());
    EXPECT_EQ(960, chord.GetTime());
    ASSERT_EQ(ChordGridStrings, chord.GetGridStringCount());
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        EXPECT_EQ(frets[i], chord.GetFret(i)) << i;
        // The frets alone would not show a lost x, since it has the same fret as an open string.
        EXPECT_EQ(d.GetFinger(i), chord.GetFinger(i)) << i;
    }
}

TEST_F(StaffChordDialog, ADamagedImportIsNamedInAMessageAndTheDialogGoesOnUnchanged)
{
    CEvent a(CEvent::Chord);
    a.SetText("A");
    a.SetGridStringCount(ChordGridStrings);
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(GetChordLibrary(), "Guitar")), a));
    ASSERT_EQ(1, SaveChordLibraryFile());
    DiscardChordLibrary();
    // Taken after the save, so that any later write by the dialog shows up as a difference at the
    // end of the test.
    const std::string before = ReadBytes(library);
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the dialog opens it. The text begins with the MThd of a MIDI file header, so a
    // look at the first four bytes alone would not reject it.
    std::ofstream(damaged, std::ios::binary) << "MThd but not a library";

    std::vector<std::string> names;
    DialogScript script({{kCaption, [](HWND dialog) { DialogScript::Command(dialog, IDC_CHORD_IMPORT); }},
                         {"Import Chord Library",
                          [&](HWND files) {
                              // The file name box: a combo box in the explorer-style dialog.
                              ::SetDlgItemTextA(files, ::GetDlgItem(files, cmb13) ? cmb13 : edt1, damaged.c_str());
                              DialogScript::Command(files, IDOK);
                          }},
                         {kCaption, [&](HWND dialog) {
                              names = ComboItems(dialog, IDC_CHORD_NAME);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // OK after the failed import: the dialog was still there.
    EXPECT_EQ(1, DoChordDialog(FrameWindow, &chord, track));
    // The steps are the import command, the file dialog and the final OK. The error message is not
    // one of them: it is caught in s_boxes.
    EXPECT_EQ(3u, script.Done());
    EXPECT_FALSE(script.Stalled());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("Cannot read the chord library")) << s_boxes[0].text;
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("damaged.liw")) << s_boxes[0].text;
    // The chord stored before the import is still the only one listed, so nothing of the damaged
    // file got in and nothing was lost.
    EXPECT_EQ(std::vector<std::string>{"A"}, names);
    EXPECT_EQ(before, ReadBytes(library));
}

TEST_F(StaffChordDialog, AnImportThatCannotBeSavedSaysSoAndKeepsTheChords)
{
    // The file to import: group Guitar with a D.
    const std::string import = folder + "\\import.liw";
    // The import file is made with the library's own functions: while the path points at it,
    // saving the library writes it.
    SetChordLibraryPath(import.c_str());
    CEvent d(CEvent::Chord);
    d.SetText("D");
    d.SetGridStringCount(ChordGridStrings);
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(GetChordLibrary(), "Guitar")), d));
    ASSERT_EQ(1, SaveChordLibraryFile());
    // The library's own file cannot be written: its name is a folder's.
    const std::string blocked = folder + "\\blocked";
    // A folder already has this name, so no file can be created under it and the save after the
    // import has to fail.
    ASSERT_TRUE(::CreateDirectoryA(blocked.c_str(), nullptr));
    SetChordLibraryPath(blocked.c_str());

    std::vector<std::string> names;
    DialogScript script({{kCaption,
                          [](HWND dialog) {
                              DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SETFOCUS);
                              DialogScript::Command(dialog, IDC_CHORD_IMPORT);
                          }},
                         {"Import Chord Library",
                          [&](HWND files) {
                              ::SetDlgItemTextA(files, ::GetDlgItem(files, cmb13) ? cmb13 : edt1, import.c_str());
                              DialogScript::Command(files, IDOK);
                          }},
                         {kCaption, [&](HWND dialog) {
                              names = ComboItems(dialog, IDC_CHORD_NAME);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // The dialog goes on after the message: OK ends it.
    EXPECT_EQ(1, DoChordDialog(FrameWindow, &chord, track));
    EXPECT_EQ(3u, script.Done());
    EXPECT_FALSE(script.Stalled());
    ASSERT_EQ(1u, s_boxes.size());
    char notSaved[MAX_PATH + 256] = "";
    // The expected text is built from the program's own string with the path filled in, so
    // rewording that string does not break the test. The heading before it is spelled out in the
    // comparison below.
    std::snprintf(notSaved, sizeof notSaved, LoadProgramString(IDS_SAVE_NOT_SAVED).c_str(), blocked.c_str());
    EXPECT_EQ(std::string("Cannot save file.\n\n") + notSaved, s_boxes[0].text);
    // The imported chord stays in the library in memory.
    EXPECT_EQ(std::vector<std::string>{"D"}, names);
    // GroupFromFile would not do here: it discards the library in memory, and that is the only
    // place where the imported chord exists.
    CStream* group = ChordGroupStream(FindChordGroup(GetChordLibrary(), "Guitar"));
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(1, group->GetLength());
    // The path is given up before the folder it names is removed. Both the folder and the import
    // file have to go here, because TearDown does not know their names and could not remove the
    // folder around them.
    SetChordLibraryPath(nullptr);
    ::RemoveDirectoryA(blocked.c_str());
    ::DeleteFileA(import.c_str());
}

TEST_F(StaffChordDialog, AOneLetterNameIsCompletedFromTheListOnceItHasBeenDroppedDown)
{
    // The typed "g" differs from the item "G" only in case, so the text in the box shows whether
    // the item was taken.
    StoreGroup("Guitar", {"Am", "G", "G7"});
    using Act = std::function<void(HWND)>;
    const Act typeG = [](HWND dialog) { Type(dialog, IDC_CHORD_NAME, "g"); };
    const struct
    {
        const char* name;
        // An act goes into a step of its own, so the dialog can deal with one before the next
        // begins.
        std::vector<Act> acts; // one dialog step each
        const char* expected;
    } cases[] = {
        // Typing alone only scrolls the list: the typed text stays.
        {"typed", {typeG}, "g"},
        {"typed and the edit drawn", {typeG, DrawNameEdit}, "g"},
        // Dropping the list down takes the item's text.
        {"dropped down",
         {typeG, [](HWND dialog) { DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_DROPDOWN); }},
         "G"},
        // Closing the list takes it too.
        {"closed up",
         {typeG, [](HWND dialog) { DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_CLOSEUP); }},
         "G"},
    };
    for (const auto& c : cases)
    {
        // The group, picked whatever an earlier dialog left chosen.
        std::vector<DialogScript::Step> steps = {{kCaption, [](HWND dialog) {
                                                      const LRESULT at = ::SendDlgItemMessageA(
                                                          dialog, IDC_CHORD_GROUP, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Guitar"));
                                                      ::SendDlgItemMessageA(dialog, IDC_CHORD_GROUP, CB_SETCURSEL, at, 0);
                                                      DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SELCHANGE);
                                                  }}};
        // The case "typed" makes three steps: pick the group, type, read and press OK. The cases
        // with a second act make four. The count is therefore compared with steps.size() and not
        // with a fixed number.
        for (const Act& act : c.acts)
            steps.push_back({kCaption, act});
        std::string shown;
        steps.push_back({kCaption, [&](HWND dialog) {
                             shown = NameBoxText(dialog);
                             DialogScript::Command(dialog, IDOK);
                         }});
        DialogScript script(steps);
        // A copy for each case, so that each starts from the chord "E" without a grid and not from
        // the result of the case before.
        CEvent edited = chord;
        EXPECT_EQ(1, DoChordDialog(FrameWindow, &edited, track)) << c.name;
        EXPECT_EQ(steps.size(), script.Done()) << c.name;
        EXPECT_EQ(c.expected, shown) << c.name;
        // The box and the chord are both checked: OK has to store the text as shown, without
        // completing it on the way.
        EXPECT_STREQ(c.expected, edited.GetText()) << c.name;
        // A typed name keeps the chord's grid.
        EXPECT_EQ(0, edited.GetGridStringCount()) << c.name;
    }
}

TEST_F(StaffChordDialog, DeletingTheLastItemSelectsTheOneBeforeIt)
{
    StoreGroup("Bass", {"E"});
    StoreGroup("Guitar", {"A", "C", "D"});
    // The question before each deletion, answered OK.
    int asked = 0;
    // Used twice in the script, once for the chord and once for the group, so the count has to end
    // at 2. A deletion that did not ask would leave a step undone.
    const DialogScript::Step confirm = {"Norvanta Zelta Brix", [&](HWND box) {
                                            ++asked;
                                            DialogScript::Command(box, IDOK);
                                        }};
    std::vector<std::string> groupsLeft, namesAfterGroup, namesLeft;
    std::string groupShown, nameShown;
    DialogScript script({{kCaption,
                          [](HWND dialog) {
                              // The last chord of Guitar, deleted.
                              DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_SETFOCUS);
                              ::SendDlgItemMessageA(dialog, IDC_CHORD_NAME, CB_SETCURSEL, 2, 0);
                              // The items are A, C and D at 0, 1 and 2, so the selection made
                              // above is D, the last one. The dialog has to be told of it before
                              // Delete.
                              DialogScript::Command(dialog, IDC_CHORD_NAME, CBN_SELCHANGE);
                              DialogScript::Command(dialog, IDC_CHORD_DELETE);
                          }},
                         confirm,
                         {kCaption,
                          [&](HWND dialog) {
                              namesLeft = ComboItems(dialog, IDC_CHORD_NAME);
                              nameShown = NameBoxText(dialog);
                              // Guitar, the last group of the sorted list, deleted.
                              DialogScript::Command(dialog, IDC_CHORD_GROUP, CBN_SETFOCUS);
                              // With the focus on the group box, Delete removes the whole group,
                              // including the chords A and C still in it.
                              DialogScript::Command(dialog, IDC_CHORD_DELETE);
                          }},
                         confirm,
                         {kCaption, [&](HWND dialog) {
                              groupsLeft = ComboItems(dialog, IDC_CHORD_GROUP);
                              namesAfterGroup = ComboItems(dialog, IDC_CHORD_NAME);
                              char text[64] = "";
                              ::GetDlgItemTextA(dialog, IDC_CHORD_GROUP, text, sizeof text);
                              groupShown = text;
                              DialogScript::Command(dialog, IDOK);
                          }}});
    EXPECT_EQ(1, DoChordDialog(FrameWindow, &chord, track));
    // Three steps in the chord dialog and two questions.
    EXPECT_EQ(5u, script.Done());
    EXPECT_EQ(2, asked);
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), namesLeft);
    EXPECT_EQ("C", nameShown);
    EXPECT_EQ(std::vector<std::string>{"Bass"}, groupsLeft);
    EXPECT_EQ("Bass", groupShown);
    // Selecting Bass after the deletion also has to refill the name list; otherwise the chords of
    // the deleted group would still be shown.
    EXPECT_EQ(std::vector<std::string>{"E"}, namesAfterGroup);
    const CStream* bass = GroupFromFile("Bass");
    ASSERT_NE(nullptr, bass);
    EXPECT_EQ(1, bass->GetLength());
    // This call discards the library again, so it comes after the last use of bass.
    EXPECT_EQ(nullptr, GroupFromFile("Guitar"));
}

TEST_F(StaffChordDialog, AfterADropDownTheNextDrawingOfTheNameWithTheButtonUpCompletesIt)
{
    StoreGroup("Guitar", {"Am", "G", "G7"});
    // Only the completion requests are handled between the steps here, so
    // that no drawing of the edit field comes in between.
    const auto handleCompletions = [](HWND dialog) {
        // Both ends of the range are the same number, so only that one message is taken, and only
        // for the dialog. A paint waiting in the queue stays there. The number has to be the one
        // the dialog uses for its completion requests.
        MSG msg;
        while (::PeekMessageA(&msg, dialog, WM_USER + 100, WM_USER + 100, PM_REMOVE))
            ::DispatchMessageA(&msg);
    };
    // Sent directly, not through DialogScript::Command as Type does, so the dialog has handled the
    // change when this returns and no other queued message is let in.
    const auto typeNow = [](HWND dialog, const char* text) {
        ::SetDlgItemTextA(dialog, IDC_CHORD_NAME, text);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_NAME, CBN_EDITCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CHORD_NAME)));
    };
    std::string beforeDrawing, afterDrawing, afterSecondDrawing;
    // Everything happens in one step, because between steps the dialog's message loop would run
    // and could draw the edit field at a moment the test does not control.
    DialogScript script({{kCaption, [&](HWND dialog) {
                              HWND groups = ::GetDlgItem(dialog, IDC_CHORD_GROUP);
                              ::SendMessageA(groups, CB_SETCURSEL,
                                             ::SendMessageA(groups, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                            reinterpret_cast<LPARAM>("Guitar")),
                                             0);
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_GROUP, CBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(groups));
                              typeNow(dialog, "Gm");
                              ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHORD_NAME, CBN_DROPDOWN),
                                             reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_CHORD_NAME)));
                              // Any request from the drop down is dealt with while "Gm" is in the
                              // box, which no item begins with, so none is left over to act on the
                              // "g" typed next.
                              handleCompletions(dialog);
                              typeNow(dialog, "g");
                              handleCompletions(dialog);
                              beforeDrawing = NameBoxText(dialog);
                              // The drop down before has armed the completion, and this drawing
                              // sets it off: "g" is still in the box before it and has become "G"
                              // once the request is handled.
                              DrawNameEdit(dialog);
                              handleCompletions(dialog);
                              afterDrawing = NameBoxText(dialog);
                              // Once only: the flag is gone.
                              typeNow(dialog, "a");
                              // The group has an "Am" that "a" could be completed to, so the text
                              // staying "a" shows that a second drawing without a new drop down
                              // does nothing.
                              DrawNameEdit(dialog);
                              handleCompletions(dialog);
                              afterSecondDrawing = NameBoxText(dialog);
                              DialogScript::Command(dialog, IDCANCEL);
                          }}});
    EXPECT_EQ(0, DoChordDialog(FrameWindow, &chord, track));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ("g", beforeDrawing);
    EXPECT_EQ("G", afterDrawing);
    EXPECT_EQ("a", afterSecondDrawing);
}

} // namespace
