// The chord library: name order, grids that count as equal, saving and
// reading the library file, a damaged library file kept as a backup before
// the next save, and imports (merged, damaged, cancelled).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/staff/chords/ChordLibrary.h"

namespace {

// Gives the chord one grid string per entry of frets, index 0 first. Frets above 0 take the given
// finger and 0 means an open string, so {0, 3, 2, 0, 1, 0} with finger 3 puts finger 3 on strings
// 1, 2 and 4. An empty list makes a chord with a string count of 0, which stands for no grid.
CEvent Chord(const char* name, std::vector<int> frets, int finger = 1)
{
    CEvent chord(CEvent::Chord);
    chord.SetText(name);
    chord.SetGridStringCount(static_cast<int>(frets.size()));
    for (size_t i = 0; i < frets.size(); ++i)
    {
        chord.SetFret(static_cast<int>(i), frets[i]);
        chord.SetFinger(static_cast<int>(i), frets[i] > 0 ? static_cast<CEvent::Finger>(finger) : CEvent::FingerOpen);
    }
    return chord;
}

// Names come in stream order, so comparing the result checks each chord's place as well as its
// presence. The group must not be null.
std::vector<std::string> Names(const CStream* group)
{
    std::vector<std::string> names;
    for (int i = 0; i < group->GetLength(); ++i)
        names.push_back(group->GetAt(i).GetText());
    return names;
}

// A folder of the test's own under the temporary folder; the files the
// test makes are removed by their full paths.
class StaffChordLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so each has to leave the folder removed.
        folder = std::string(temp) + "staff-chord-library-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder.c_str(), nullptr);
        library = folder + "\\CHORDS.LIW";
        // Must come before the first GetChordLibrary of a test, so that loading and saving use the
        // test's own file.
        SetChordLibraryPath(library.c_str());
        // The undo count checked after library edits must start from 0, whatever ran earlier.
        ClearUndoHistory();
    }
    void TearDown() override
    {
        SetChordLibraryPath(nullptr);
        // RemoveDirectory only removes an empty folder, so a test that writes a file under a new
        // name must add it here. Deleting a name the test never made just fails, and the result is
        // ignored.
        for (const std::string& name : {std::string("CHORDS.LIW"), std::string("CHORDS.LIW.bak"),
                                        std::string("import.liw"), std::string("damaged.liw")})
            ::DeleteFileA((folder + "\\" + name).c_str());
        ::RemoveDirectoryA(folder.c_str());
    }
    std::string Path(const char* name) const { return folder + "\\" + name; }
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps line ends untranslated. The temporary stream closes at the end of this
        // statement, so the file is complete before anyone reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path)
    {
        // A file that can't be opened reads as an empty string, so a missing backup fails the
        // comparison with the damaged text.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A library file with one group of chords.
    void WriteLibrary(const std::string& path, const char* group, const std::vector<CEvent>& chords)
    {
        // A separate song, so the import file is made without touching the library under test. The
        // function returns void because the ASSERT macros need that.
        CSeq* song = CSeq::Create();
        ASSERT_NE(nullptr, song);
        CStream* stream = ChordGroupStream(CreateChordGroup(song, group));
        ASSERT_NE(nullptr, stream);
        for (const CEvent& chord : chords)
            ASSERT_EQ(1, PutChordInGroup(stream, chord));
        ASSERT_EQ(1, SaveChordLibrary(song, path.c_str()));
        CSeq::Destroy(song);
    }

    std::string folder;
    std::string library;
};

TEST(ChordNames, FlatsComeFirstAndSharpsLast)
{
    const std::vector<std::vector<std::string>> orders = {
        {"Db", "D", "D7", "Dm", "D#"},
        {"Bb", "B", "B7", "Bm", "B#"},
    };
    for (const auto& expected : orders)
    {
        std::vector<std::string> names = expected;
        // Starting from the reverse order makes the sort depend on the comparison; names already
        // in order could pass without it.
        std::reverse(names.begin(), names.end());
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return CompareChordNames(a.c_str(), b.c_str()) < 0; });
        EXPECT_EQ(expected, names);
    }
    EXPECT_EQ(0, CompareChordNames("Cmaj7", "Cmaj7"));
    // Case counts in chord names, unlike in the group lookup, where "guitar" finds "Guitar".
    EXPECT_NE(0, CompareChordNames("cm", "Cm"));
}

TEST_F(StaffChordLibrary, EqualGridsReplaceAndOtherGridsJoinAfter)
{
    CSeq* lib = GetChordLibrary();
    ASSERT_NE(nullptr, lib);
    CStream* group = ChordGroupStream(CreateChordGroup(lib, "Guitar"));
    ASSERT_NE(nullptr, group);
    // Added out of order and all with the same frets: the name alone keeps them apart, and each
    // put has to find its sorted place.
    for (const char* name : {"D#", "D", "Db", "D7", "Dm"})
        ASSERT_EQ(1, PutChordInGroup(group, Chord(name, {0, 2, 3, 2})));
    EXPECT_EQ((std::vector<std::string>{"Db", "D", "D7", "Dm", "D#"}), Names(group));

    ASSERT_EQ(1, PutChordInGroup(group, Chord("C", {0, 3, 2, 0, 1, 0}, 1)));
    // Other fingers (all above 0): the same grid, the entry is replaced.
    ASSERT_EQ(1, PutChordInGroup(group, Chord("C", {0, 3, 2, 0, 1, 0}, 3)));
    // Five D chords and one C: the second put of C added nothing.
    EXPECT_EQ(6, group->GetLength());
    // Another fret: a second C after the first.
    ASSERT_EQ(1, PutChordInGroup(group, Chord("C", {0, 3, 5, 0, 1, 0})));
    EXPECT_EQ((std::vector<std::string>{"C", "C", "Db", "D", "D7", "Dm", "D#"}), Names(group));
    // Finger 3 in the first C shows that the later chord took the entry over; the first put had
    // finger 1. The C with fret 5 follows it.
    EXPECT_EQ(2, group->GetAt(0).GetFret(2));
    EXPECT_EQ(3, group->GetAt(0).GetFinger(1));
    EXPECT_EQ(5, group->GetAt(1).GetFret(2));
    // A chord without a grid is not a library chord.
    EXPECT_EQ(0, PutChordInGroup(group, Chord("E", {})));
    // Library edits are not steps of the song's undo history.
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(StaffChordLibrary, ASavedChordIsThereWhenTheLibraryIsReadAgain)
{
    CStream* group = ChordGroupStream(CreateChordGroup(GetChordLibrary(), "Guitar"));
    ASSERT_EQ(1, PutChordInGroup(group, Chord("Am", {0, 0, 2, 2, 1, 0})));
    ASSERT_EQ(1, SaveChordLibraryFile());
    // Drops the library in memory, so the next GetChordLibrary has to read the saved file. The
    // group is looked up afresh for that reason.
    DiscardChordLibrary();

    CTrack* again = FindChordGroup(GetChordLibrary(), "guitar");
    ASSERT_NE(nullptr, again);
    CStream* stream = ChordGroupStream(again);
    ASSERT_NE(nullptr, stream);
    ASSERT_EQ(1, stream->GetLength());
    EXPECT_STREQ("Am", stream->GetAt(0).GetText());
    EXPECT_EQ(6, stream->GetAt(0).GetGridStringCount());
    EXPECT_EQ(1, stream->GetAt(0).GetFret(4));
}

TEST_F(StaffChordLibrary, ADamagedLibraryFileIsKeptBesideBeforeItIsReplaced)
{
    const std::string damaged = "MThd this is not a library";
    WriteBytes(library, damaged);
    CSeq* lib = GetChordLibrary();
    // A file that can't be read still gives a usable library, only without the groups.
    ASSERT_NE(nullptr, lib);
    EXPECT_EQ(nullptr, FindChordGroup(lib, "Guitar"));
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(lib, "Guitar")), Chord("G", {3, 2, 0, 0, 0, 3})));
    ASSERT_EQ(1, SaveChordLibraryFile());
    // Compared byte for byte: the backup is the damaged file itself, not a repaired copy.
    EXPECT_EQ(damaged, ReadBytes(Path("CHORDS.LIW.bak")));
    DiscardChordLibrary();
    EXPECT_NE(nullptr, ChordGroupStream(FindChordGroup(GetChordLibrary(), "Guitar")));
}

TEST_F(StaffChordLibrary, ImportMergesGroupsAndADamagedFileChangesNothing)
{
    CSeq* lib = GetChordLibrary();
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(lib, "Guitar")), Chord("A", {0, 0, 2, 2, 2, 0})));
    ASSERT_EQ(1, SaveChordLibraryFile());
    WriteLibrary(Path("import.liw"), "Guitar", {Chord("E", {0, 2, 2, 1, 0, 0})});

    ASSERT_EQ(ChordImportDone, ImportChordLibrary(Path("import.liw").c_str(), nullptr, nullptr));
    // Fetched again instead of going through lib, so the check doesn't depend on the import
    // keeping the same song object.
    CStream* guitar = ChordGroupStream(FindChordGroup(GetChordLibrary(), "Guitar"));
    ASSERT_NE(nullptr, guitar);
    EXPECT_EQ((std::vector<std::string>{"A", "E"}), Names(guitar));

    // Taken after the good import, so it already holds both A and E; the failed import must leave
    // exactly these bytes.
    const std::string saved = ReadBytes(library);
    WriteBytes(Path("damaged.liw"), "RIFF????garbage");
    EXPECT_EQ(ChordImportUnreadable, ImportChordLibrary(Path("damaged.liw").c_str(), nullptr, nullptr));
    EXPECT_EQ(saved, ReadBytes(library));
    guitar = ChordGroupStream(FindChordGroup(GetChordLibrary(), "Guitar"));
    ASSERT_NE(nullptr, guitar);
    EXPECT_EQ(2, guitar->GetLength());
}

TEST_F(StaffChordLibrary, AMissingGroupIsCreatedAndACancelledImportLeavesTheFile)
{
    CSeq* lib = GetChordLibrary();
    ASSERT_EQ(1, PutChordInGroup(ChordGroupStream(CreateChordGroup(lib, "Guitar")), Chord("A", {0, 0, 2, 2, 2, 0})));
    ASSERT_EQ(1, SaveChordLibraryFile());
    WriteLibrary(Path("import.liw"), "Ukulele", {Chord("C", {0, 0, 0, 3}), Chord("F", {2, 0, 1, 0})});
    const std::string saved = ReadBytes(library);

    // Returning false from the progress callback stops the import at its first call.
    auto cancel = [](int, int, void*) { return false; };
    EXPECT_EQ(ChordImportCancelled, ImportChordLibrary(Path("import.liw").c_str(), cancel, nullptr));
    EXPECT_EQ(saved, ReadBytes(library));
    // The cancelled import leaves no group in memory either, not just an unchanged file.
    EXPECT_EQ(nullptr, FindChordGroup(GetChordLibrary(), "Ukulele"));

    // The same file again without a callback: the earlier cancel doesn't stand in the way of a
    // later import.
    ASSERT_EQ(ChordImportDone, ImportChordLibrary(Path("import.liw").c_str(), nullptr, nullptr));
    // Guitar, the only group before the import, holds number 0, so the new group gets 1.
    CTrack* ukulele = FindChordGroup(GetChordLibrary(), "Ukulele");
    ASSERT_NE(nullptr, ukulele);
    EXPECT_EQ(1, ukulele->GetTrackNumber()); // the lowest free number
    EXPECT_EQ((std::vector<std::string>{"C", "F"}), Names(ChordGroupStream(ukulele)));
}

} // namespace
