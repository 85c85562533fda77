// The playlist's edits: one table of cases, each a list, the steps of an
// edit and the list and selection they leave.
#include "playlist/tests/SrkSandbox.h"

#include <functional>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkRegKey.h"

namespace {

// The end line closes the list; the cases leave it out of their expected lists and the test
// appends it.
const char kEnd[] = "----- End -----";
const std::vector<std::string> kFive = {"C:\\m\\a.wav", "C:\\m\\b.wav", "C:\\m\\c.wav", "C:\\m\\d.wav", "C:\\m\\e.wav"};

struct EditCase
{
    const char* name;
    std::vector<std::string> lines;
    std::function<void(CPlaylist&)> steps;
    std::vector<std::string> expected;   // without the end line
    int selection;
};

void Select(CPlaylist& p, int line)
{
    ::SendMessageA(p.m_hList, LB_SETCURSEL, line, 0);
}

void SetSearch(bool path, bool caseSensitive, bool backwards)
{
    CRegKey key("Search", CRegKeyBase::OpenOrCreate);
    key.SetDword("IncludePath", path);
    key.SetDword("CaseSensitive", caseSensitive);
    key.SetDword("Backwards", backwards);
}

const EditCase kCases[] = {
    {"CutThenCopyThenUndoBringsTheCutEntryBackAtItsIndex", kFive,
     [](CPlaylist& p) {
         p.RecordUndo(UndoCut, 3, -1);
         p.CutEntry(3);
         // The copy puts another entry on the clip between the cut and the undo, so the undo
         // brings d.wav back only if it does not rely on the clip.
         p.CopyEntry(1);
         p.Undo();
     },
     kFive, 3},
    {"RedoCutsAgain", kFive,
     [](CPlaylist& p) {
         p.RecordUndo(UndoCut, 3, -1);
         p.CutEntry(3);
         p.Undo();
         p.Redo();
     },
     {kFive[0], kFive[1], kFive[2], kFive[4]}, 3},
    {"UndoOfADeleteInsertsTheEntryAgain", kFive,
     [](CPlaylist& p) {
         Select(p, 0);
         p.RecordUndo(UndoDelete, 0, -1);
         p.DeleteSelected();
         p.Undo();
     },
     kFive, 0},
    {"PasteInsertsTheClipBeforeTheLineAndUndoTakesItOut", kFive,
     [](CPlaylist& p) {
         p.CopyEntry(4);
         p.RecordUndo(UndoPaste, 1, -1);
         p.PasteEntry(1);
     },
     {kFive[0], kFive[4], kFive[1], kFive[2], kFive[3], kFive[4]}, 1},
    {"UndoOfAPaste", kFive,
     [](CPlaylist& p) {
         p.CopyEntry(4);
         p.RecordUndo(UndoPaste, 1, -1);
         p.PasteEntry(1);
         p.Undo();
     },
     kFive, 1},
    {"DragMoveOntoTheNextLineChangesNothing", kFive, [](CPlaylist& p) { p.MoveEntry(0, 1); }, kFive, 0},
    {"DragMoveOfLineZeroOntoLineThreeLeavesItAtTwo", kFive, [](CPlaylist& p) { p.MoveEntry(0, 3); },
     {kFive[1], kFive[2], kFive[0], kFive[3], kFive[4]}, 2},
    {"DragMoveUpAndUndo", kFive,
     [](CPlaylist& p) {
         p.MoveEntry(3, 0);
         // No RecordUndo comes before this: MoveEntry records its own undo step.
         p.Undo();
     },
     kFive, 3},
    {"DragMoveDownUndoAndRedo", kFive,
     [](CPlaylist& p) {
         p.MoveEntry(0, 3);
         p.Undo();
         p.Redo();
     },
     {kFive[1], kFive[2], kFive[0], kFive[3], kFive[4]}, 2},
    {"DragCopyInsertsACopyBeforeTheTarget", kFive, [](CPlaylist& p) { p.CopyEntryTo(4, 1); },
     {kFive[0], kFive[4], kFive[1], kFive[2], kFive[3], kFive[4]}, 1},
    {"SortingByNameAloneIgnoresFolderAndCase",
     {"C:\\a\\C.wav", "C:\\z\\b.wav", "C:\\m\\A.mid 5"}, [](CPlaylist& p) { p.Sort(); },
     {"C:\\m\\A.mid 5", "C:\\z\\b.wav", "C:\\a\\C.wav"}, 0},
};

class PlaylistEdits : public SrkSandbox, public testing::WithParamInterface<EditCase>
{
};

} // namespace

TEST_P(PlaylistEdits, LeaveTheListAndSelectionExpected)
{
    const EditCase& c = GetParam();
    MakeListPlaylist();
    SetLines(c.lines);
    c.steps(*m_playlist);
    std::vector<std::string> expected = c.expected;
    expected.push_back(kEnd);
    EXPECT_EQ(expected, Lines());
    EXPECT_EQ(c.selection, m_playlist->Selection());
}

// Googletest takes only letters, digits and underscores in these names and needs them to be
// unique, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, PlaylistEdits, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

namespace {

struct SearchCase
{
    const char* name;
    bool path, caseSensitive, backwards;
    int from;
    const char* text;
    int found;
};

const SearchCase kSearches[] = {
    {"ByNameForward", false, false, false, 0, "d", 3},
    {"TheEndLineIsACandidate", false, false, false, 0, "End", 5},
    {"WithoutPathTheFolderIsNotSearched", false, false, false, 0, "m/", -1},
    {"WithPathTheFolderIsSearched", true, false, false, 0, "C:/M/C", 2},
    {"CaseSensitiveMisses", false, true, false, 0, "D", -1},
    {"BackwardsFromLineZeroWrapsToTheEnd", true, false, true, 0, "e.wav", 4},
    {"TheSelectedLineIsNeverTested", false, false, false, 2, "c", -1},
    {"NoSelectionEndsAfterOnePass", false, false, false, -1, "zzz", -1},
};

class PlaylistSearch : public SrkSandbox, public testing::WithParamInterface<SearchCase>
{
};

} // namespace

TEST_P(PlaylistSearch, FindsTheLineExpected)
{
    const SearchCase& c = GetParam();
    MakeListPlaylist();
    SetLines(kFive);
    // Find takes these options from the registry, not as arguments, so they are set before it
    // runs.
    SetSearch(c.path, c.caseSensitive, c.backwards);
    Select(*m_playlist, c.from);
    EXPECT_EQ(c.found, m_playlist->Find(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, PlaylistSearch, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(SrkSandbox, FindNextWithoutALastSearchTextAnswersMinusOne)
{
    MakeListPlaylist();
    SetLines(kFive);
    EXPECT_EQ(-1, m_playlist->FindNext());
    m_playlist->Find("c");
    Select(*m_playlist, 0);
    EXPECT_EQ(2, m_playlist->FindNext());
}

TEST_F(SrkSandbox, ParseEntryGivesKindAndStartModeAndTurnsBackslashesIntoSlashes)
{
    struct
    {
        const char* text;
        int kind, mode;
        const char* parsed;
    } cases[] = {
        {"C:\\m\\a.WRK 5", KindWork, 5, "C:/m/a.WRK"},
        {"C:\\m\\a.mid -1", KindMidi, -1, "C:/m/a.mid"},
        {"C:\\m\\a.rmi", KindMidi, 0, "C:/m/a.rmi"},
        {"C:\\m\\a.wa~ 0", KindWave, 0, "C:/m/a.wa~"},
        {"C:\\m\\a.bun", KindBundle, 0, "C:/m/a.bun"},
        {"C:\\m\\a.txt 3", KindNone, 3, "C:/m/a.txt"},
    };
    for (const auto& c : cases)
    {
        // ParseEntry cuts off the start mode and changes the slashes in the buffer itself, so each
        // case gets a writable copy.
        char text[300];
        strcpy(text, c.text);
        int mode = 99;
        EXPECT_EQ(c.kind, CPlaylist::ParseEntry(text, &mode)) << c.text;
        EXPECT_EQ(c.mode, mode) << c.text;
        EXPECT_STREQ(c.parsed, text);
    }
    // Without a dot ParseEntry gives KindNone and leaves both mode and text as they were, while
    // the unknown .txt above still has its mode read.
    char none[] = "C:\\nodot 5";
    int mode = 99;
    EXPECT_EQ(KindNone, CPlaylist::ParseEntry(none, &mode));
    EXPECT_EQ(99, mode);
    EXPECT_STREQ("C:\\nodot 5", none);
}

TEST_F(SrkSandbox, StartModesGoToEveryEntryOrTheSelectedOne)
{
    MakeListPlaylist();
    SetLines({"C:\\m\\a.wav", "C:\\m\\b.wav 5"});
    Select(*m_playlist, 1);
    // False changes only the selected line, where -1 replaces the 5; true below also gives a.wav a
    // mode it did not have.
    m_playlist->SetStartMode(-1, false);
    EXPECT_EQ((std::vector<std::string>{"C:\\m\\a.wav", "C:\\m\\b.wav -1", kEnd}), Lines());
    m_playlist->SetStartMode(7, true);
    EXPECT_EQ((std::vector<std::string>{"C:\\m\\a.wav 7", "C:\\m\\b.wav 7", kEnd}), Lines());
    EXPECT_EQ(1, m_playlist->Selection());
    EXPECT_TRUE(m_playlist->m_bModified);
}

TEST_F(SrkSandbox, AddingStopsAtAThousandLinesButPastingDoesNot)
{
    MakeListPlaylist();
    SetLines({});
    // The end line counts too: with it 999 entries make 1000 lines, so the next AddFile answers 0
    // and adds nothing.
    for (int i = 0; i < 999; ++i)
        m_playlist->AddFile("C:\\m\\a.wav");
    EXPECT_EQ(1000, m_playlist->LineCount());
    EXPECT_EQ(0, m_playlist->AddFile("C:\\m\\b.wav"));
    EXPECT_EQ(1000, m_playlist->LineCount());
    m_playlist->CopyEntry(0);
    m_playlist->PasteEntry(0);
    EXPECT_EQ(1001, m_playlist->LineCount());
}
