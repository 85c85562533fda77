// Instrument definition files: reading, writing, titles, import and export,
// the file's own edge cases, names and lines of any length, and damaged
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "InsFileSample.h"
#include "InstrTestEngine.h"
#include "seqeng/model/instruments/InsFile.h"
#include "seqeng/model/instruments/SeqStringSet.h"
#include "util/tests/FileTestFolder.h"

using namespace InstrTest;

namespace
{
// The semicolon makes the dashes a comment line of the file format, which the reader skips. The
// leading line break ends the preceding block with a blank line, and the exact bytes matter
// because whole written files are compared with it.
const std::string kRule = "\r\n; " + std::string(70, '-') + "\r\n\r\n";

// Gives the text expected ahead of one section's entries: the rule, the dotted header and a blank
// line. Lists and instruments bring a line break of their own before the title, so two blank lines
// stand between a header and its first "[title]".
std::string SectionStart(const char* name)
{
    return kRule + "." + name + "\r\n\r\n";
}

// Joins the opened engine of InstrFixture with a folder for files. Tests put text or objects into
// the engine, then compare either the state as text or the bytes of a written file.
class InsFile : public InstrFixture
{
protected:
    // A failed write is recorded as a test failure but does not stop the test, and the path is
    // returned either way. The text goes through std::string, so it may hold NUL bytes.
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = folder.Path(name);
        EXPECT_TRUE(CTestFolder::WriteBytes(path, text));
        return path;
    }
    // Reads text as a file of its own; the function's result.
    int Read(const std::string& text)
    {
        // Calls share one file name, so a new text takes the place of the previous one. What
        // earlier reads put into the engine stays there until it is deleted, which the tests that
        // read in a loop have to allow for.
        const std::string path = Write("read.ins", text);
        return SeqReadInstrumentFile(path.c_str());
    }
    // Writes the engine's whole current state and gives back the raw bytes, so that line endings
    // take part in comparisons. It uses another file than Read, which leaves the input untouched.
    std::string Written()
    {
        const std::string path = folder.Path("written.ins");
        EXPECT_TRUE(SeqWriteInstrumentFile(path.c_str()));
        return CTestFolder::ReadBytes(path);
    }

    CTestFolder folder{"insfile"};
};
} // namespace

// Compares twice because each check covers what the other misses: equal state shows that nothing
// was lost between writing and reading, and equal bytes show that writing the reread state is
// stable.
TEST_F(InsFile, ReadWrittenAndReadAgainGivesIdenticalSets)
{
    ASSERT_TRUE(Read(kInsFileSample));
    const std::string state = DescribeInstrumentState();
    const std::string first = Written();

    // Needed before the second read. Otherwise a list or instrument missing from the written text
    // would still be present from the first read, and the states would match anyway.
    RemoveEverythingAdded();
    ASSERT_TRUE(Read(first));
    EXPECT_EQ(state, DescribeInstrumentState());
    EXPECT_EQ(first, Written());
}

TEST_F(InsFile, ReadingFillsListsInstrumentsAndDefaults)
{
    ASSERT_TRUE(Read(kInsFileSample));
    CNameList* gm = ListIn(SeqGetThePatchNames(), "General MIDI");
    CNameList* variations = ListIn(SeqGetThePatchNames(), "Variations");
    CNameList* bank8 = ListIn(SeqGetThePatchNames(), "Bank 8");
    ASSERT_TRUE(gm && variations && bank8);
    EXPECT_EQ(128, gm->GetMaxNames());
    // "Bank 8" names a base defined further down the same section.
    EXPECT_EQ(variations, bank8->GetBasedOn());
    // Follows the chain of bases. Entry 3 is Bank 8's own, entry 0 comes from Variations one step
    // up, and entry 1, which neither of them defines, comes from General MIDI two steps up.
    EXPECT_STREQ("Honky-tonk 2", bank8->Get(3));
    EXPECT_STREQ("Piano 2", bank8->Get(0));
    EXPECT_STREQ("Bright Acoustic Piano", bank8->Get(1));
    EXPECT_EQ(16384, ListIn(SeqGetTheNrpnNames(), "Synth NRPN")->GetMaxNames());

    // Reading a whole file also moves defaults: here the patch, controller and RPN defaults leave
    // the generated lists for lists of the sample. The default instrument's controller list
    // follows, as the last of these checks shows.
    EXPECT_EQ(gm, CInstrument::GetDefaultPatchNames());
    EXPECT_EQ(ListIn(SeqGetTheCtrlNames(), "Standard"), CInstrument::GetDefaultCtrlNames());
    EXPECT_EQ(ListIn(SeqGetTheRpnNames(), "Standard"), CInstrument::GetDefaultRpnNames());
    EXPECT_EQ(ListIn(SeqGetTheCtrlNames(), "Standard"), SeqGetTheDefaultInstrument()->GetControllerNameList());

    CInstrument* synth = InstrumentNamed("Synth");
    ASSERT_NE(nullptr, synth);
    EXPECT_EQ(CInstrument::BankSelCtrl32, synth->GetBankSelectMethod());
    EXPECT_TRUE(synth->GetUsesNotesLikeControllers());
    EXPECT_EQ(ListIn(SeqGetTheCtrlNames(), "Synth Controllers"), synth->GetControllerNameList());
    EXPECT_EQ(ListIn(SeqGetTheRpnNames(), "Standard"), synth->GetRpnNameList());
    EXPECT_EQ(ListIn(SeqGetTheNrpnNames(), "Synth NRPN"), synth->GetNrpnNameList());
    // Bank 8 has an entry of its own, while bank 9 has none and falls back to the instrument's
    // "Patch[*]" entry.
    EXPECT_EQ(bank8, synth->GetPatchNameList(8));
    EXPECT_EQ(variations, synth->GetPatchNameList(9));
    EXPECT_EQ(ListIn(SeqGetTheNoteNames(), "GM Drums"), synth->GetNoteNameList(128, 40));
    // The sample has "Key[*,5]", yet bank 0, patch 5 gets the default list. A lookup tries bank
    // and patch, then the bank with any patch, then any bank with any patch, so an entry for any
    // bank with one particular patch is not consulted.
    EXPECT_EQ(GeneratedDiatonic(), synth->GetNoteNameList(0, 5));
    // "Drum[128,*]=1" makes the bank's patches drums, and the more exact "Drum[128,1]=0" takes
    // patch 1 out again. A stored 0 therefore differs from having no entry.
    EXPECT_EQ(1, synth->GetIsDrum(128, 0));
    EXPECT_EQ(0, synth->GetIsDrum(128, 1));
}

// Pins the writer's output byte for byte. Lists come out by title, so Custom precedes General MIDI
// although it was added later, while instruments keep the order in which they were added. A
// section without entries still gets its header here.
TEST_F(InsFile, WrittenTextHasTheHeaderAndSeparatorLinesOfTheFormat)
{
    // Index 200 lies beyond the list's maximum of 128. The list holds it, but the expected text
    // has no line for it.
    CRealNameList* gm = AddList(0, "General MIDI", {{0, "Piano"}, {127, "Gunshot"}, {200, "Beyond"}});
    CRealNameList* custom = AddList(0, "Custom", {{5, "Five"}});
    custom->SetBasedOn(gm);
    // Dynamic lists are kept out of the file, and so is the dynamic instrument added at the end of
    // this setup.
    AddList(0, "Scratch", {{1, "dynamic"}})->SetIsDynamic(1);
    AddList(4, "NRPN list", {{16383, "Top"}});
    CInstrument* plain = AddInstrument("Plain");
    plain->SetPatchNameList(0, gm);
    // Any is -1 and is written as "*". Other negative numbers are not: the bank -2 used further
    // down appears as "-2" in its Key line.
    plain->SetPatchNameList(CInstrument::Any, custom);
    CInstrument* full = AddInstrument("Full");
    full->SetBankSelectMethod(CInstrument::BankSelPatch100);
    full->SetUsesNotesLikeControllers(1);
    full->SetNrpnNameList(ListIn(SeqGetTheNrpnNames(), "NRPN list"));
    // A generated list is not written as a list of its own, but an instrument can still refer to
    // it by its title, here "0..127".
    full->SetNoteNameList(-2, CInstrument::Any, Generated0to127());
    full->SetIsDrum(0, 9, 1);
    full->SetIsDrum(0, 10, 0); // nothing wider to mask: left out
    // Drum lines come out in ascending order of their signed dictionary key, not in the order of
    // these calls. The patch is in the key's upper half, so any patch (-1) makes the key negative
    // and "Drum[1,*]" precedes "Drum[0,9]" and "Drum[1,10]".
    full->SetIsDrum(1, CInstrument::Any, 1);
    full->SetIsDrum(1, 10, 0); // masks the bank-wide flag: written
    AddInstrument("Temporary")->SetIsDynamic(1);

    const std::string expected = SectionStart("Patch Names") + "\r\n[Custom]\r\nBasedOn=General MIDI\r\n5=Five\r\n"
                                 + "\r\n[General MIDI]\r\n0=Piano\r\n127=Gunshot\r\n" + SectionStart("Note Names")
                                 + SectionStart("Controller Names") + SectionStart("RPN Names")
                                 + SectionStart("NRPN Names") + "\r\n[NRPN list]\r\n16383=Top\r\n"
                                 + SectionStart("Instrument Definitions")
                                 + "\r\n[Plain]\r\nPatch[0]=General MIDI\r\nPatch[*]=Custom\r\n"
                                   "\r\n[Full]\r\nBankSelMethod=3\r\nUsesNotesAsControllers=1\r\nNRPN=NRPN list\r\n"
                                   "Key[-2,*]=0..127\r\nDrum[1,*]=1\r\nDrum[0,9]=1\r\nDrum[1,10]=0\r\n";
    EXPECT_EQ(expected, Written());
}

// One text puts many rules side by side, and the checks below take them apart. Letter case is
// ignored in section names, list titles and the BasedOn key.
TEST_F(InsFile, SectionHeadersAndListLinesFollowTheFileRules)
{
    // Gives the list both an old name and an old base, so the checks can tell a refill from a
    // merge: neither may survive the read.
    CRealNameList* existing = AddList(0, "Existing", {{1, "old name"}});
    existing->SetBasedOn(AddList(0, "Old base"));
    // "7=" with nothing after it removes the name set a line earlier, and a line is split at its
    // first "=", so "8=Eight=8" keeps the rest. ". Patch Names" with a blank after the dot ends
    // the current section without opening one, so Skipped is not created. The last line has no
    // line break.
    ASSERT_TRUE(Read(".PATCH NAMES\n"
                     "[EXISTING]\n"
                     "2=new name\n"
                     "[Own]\n"
                     "basedon=0..127\n"
                     "7=Seven\n"
                     "7=\n"
                     "8=Eight=8\n"
                     "x9=not a name\n"
                     ". Patch Names\n"
                     "[Skipped]\n"
                     "1=one\n"
                     ".Note Names"));
    // Refilled in place: the same object, emptied, without its old base.
    EXPECT_EQ(existing, ListIn(SeqGetThePatchNames(), "Existing"));
    // The file says "[EXISTING]", but a refilled list keeps the title it already had.
    EXPECT_STREQ("Existing", existing->GetTitle());
    EXPECT_FALSE(existing->IsNameDefined(1));
    EXPECT_STREQ("new name", existing->Get(2));
    EXPECT_EQ(nullptr, existing->GetBasedOn());
    CNameList* own = ListIn(SeqGetThePatchNames(), "Own");
    ASSERT_NE(nullptr, own);
    // "0..127" is the title of a generated list in this very set, yet naming it in the file does
    // not make it a base.
    EXPECT_EQ(nullptr, own->GetBasedOn());
    EXPECT_FALSE(own->IsNameDefined(7));
    EXPECT_STREQ("Eight=8", own->Get(8));
    EXPECT_FALSE(own->IsNameDefined(9));
    EXPECT_EQ(nullptr, ListIn(SeqGetThePatchNames(), "Skipped"));
}

// The maximum limits what is written, not what is held. For a list of 128, index 127 is the last
// one written, while index 128 is read and can be looked up but stays out of the file.
TEST_F(InsFile, ListsOfEachSectionHoldTheirMaximumAndWriteOnlyBelowIt)
{
    const struct
    {
        const char* section;
        int kind;
        int maxNames;
    } cases[] = {
        {"Patch Names", 0, 128}, {"Note Names", 1, 128},     {"Controller Names", 2, 128},
        {"RPN Names", 3, 16384}, {"NRPN Names", 4, 16384},
    };
    for (const auto& c : cases)
    {
        const std::string last = std::to_string(c.maxNames - 1);
        const std::string beyond = std::to_string(c.maxNames);
        ASSERT_TRUE(Read(std::string(".") + c.section + "\n[Limits]\n0=first\n" + last + "=last\n" + beyond
                         + "=beyond\n"));
        CNameList* list = ListIn(SetOfKind(c.kind), "Limits");
        ASSERT_NE(nullptr, list) << c.section;
        EXPECT_EQ(c.maxNames, list->GetMaxNames()) << c.section;
        EXPECT_STREQ("beyond", list->Get(c.maxNames)) << c.section;
        const std::string written = Written();
        // The line break in front pins the whole line, so that the match cannot be the tail of a
        // longer index such as 5127.
        EXPECT_NE(std::string::npos, written.find("\r\n" + last + "=last\r\n")) << c.section;
        EXPECT_EQ(std::string::npos, written.find("=beyond")) << c.section;
        // Deleting the list takes it out of its set. If it stayed, its "127=last" line would still
        // be in the next case's file and could satisfy that check in place of the new list.
        delete list;
    }
}

// Each line is read into an instrument of its own definition, and the part of the state text that
// belongs to it is compared. An expected "" means the line left no entry.
TEST_F(InsFile, InstrumentKeyLinesFollowTheFileRules)
{
    AddList(0, "Bank list");
    AddList(0, "Any list");
    // A bystander that the file does not mention. It must still be the same object after all the
    // reads below.
    CInstrument* survivor = AddInstrument("Other");
    survivor->SetBankSelectMethod(CInstrument::BankSelCtrl0);
    // Patch takes one index and Key and Drum take two, so "Patch[1,2]" is dropped, as are lines
    // without "=" or with an unknown list. For Drum, "Yes" and "true" count as 1, while "no" and
    // an empty value store an entry of 0 instead of leaving it out.
    const struct
    {
        const char* line;
        const char* state; // the instrument's lines in DescribeInstrumentState
    } cases[] = {
        {"Patch[*]=Any list", "  patch -1 Any list\n"},
        {"patch[3]=bank LIST", "  patch 3 Bank list\n"},
        {"  Patch[3]=Bank list", "  patch 3 Bank list\n"},
        {"Patch[1,2]=Bank list", ""},
        {"Patch[3]Bank list", ""},
        {"Patch[3]=No such list", ""},
        {"Patch=Bank list", ""},
        {"Drum[0,9]=Yes", "  drum 0,9 1\n"},
        {"Drum[0,9]=true", "  drum 0,9 1\n"},
        {"Drum[0,9]=no", "  drum 0,9 0\n"},
        {"Drum[0,9]=", "  drum 0,9 0\n"},
        {"Drum[*,*]=1", "  drum -1,-1 1\n"},
        {"Unknown[1]=2", ""},
        {"; Patch[3]=Bank list", ""},
        {"no key at all", ""},
    };
    for (const auto& c : cases)
    {
        // Nothing has to be cleaned up between cases, since reading "[Piano]" again replaces the
        // earlier instrument together with its entries.
        ASSERT_TRUE(Read(std::string(".Instrument Definitions\n[Piano]\n") + c.line + "\n"));
        const std::string state = DescribeInstrumentState();
        const size_t start = state.find("instrument [Piano]");
        ASSERT_NE(std::string::npos, start) << c.line;
        const size_t body = state.find('\n', start) + 1;
        // The instrument's lines end at the next instrument or at the defaults, whichever comes
        // first. When Piano is the last instrument, the first search gives npos, the largest
        // value, and the minimum picks the defaults line.
        const size_t end = std::min(state.find("instrument [", body), state.find("defaults ", body));
        EXPECT_EQ(c.state, state.substr(body, end - body)) << c.line;
    }

    // Methods run from 0 to 3. A number outside that range, such as 4 or -1, leaves the new
    // instrument at 0.
    const struct
    {
        const char* line;
        int method;
    } methods[] = {{"BankSelMethod=3", 3}, {"BANKSELMETHOD=1", 1}, {"BankSelMethod=4", 0}, {"BankSelMethod=-1", 0}};
    for (const auto& c : methods)
    {
        ASSERT_TRUE(Read(std::string(".Instrument Definitions\n[Piano]\n") + c.line + "\n"));
        EXPECT_EQ(c.method, InstrumentNamed("Piano")->GetBankSelectMethod()) << c.line;
    }
    EXPECT_EQ(survivor, InstrumentNamed("Other"));
}

// The second title has blanks inside its brackets and still counts as the default instrument's
// name. The lines below either title must have no effect.
TEST_F(InsFile, TheDefaultInstrumentIsNeverChangedByAFile)
{
    CInstrument* defaultInstrument = SeqGetTheDefaultInstrument();
    AddList(0, "Bank list");
    ASSERT_TRUE(Read(".Instrument Definitions\n"
                     "[<default>]\n"
                     "BankSelMethod=2\n"
                     "Patch[0]=Bank list\n"
                     "[ <default> ]\n"
                     "BankSelMethod=3\n"));
    EXPECT_EQ(defaultInstrument, SeqGetTheDefaultInstrument());
    EXPECT_EQ(defaultInstrument, InstrumentNamed("<default>"));
    EXPECT_EQ(CInstrument::BankSelNormal, defaultInstrument->GetBankSelectMethod());
    EXPECT_TRUE(defaultInstrument->GetPatchNameDict()->IsEmpty());
    // Shows that neither title produced a second instrument beside the default one.
    EXPECT_EQ(1, SeqGetTheInstruments()->GetCount());
}

TEST_F(InsFile, ReadingAnInstrumentAgainReplacesItAndItsAssignmentsFallBack)
{
    const std::string text = ".Instrument Definitions\n[Piano]\nBankSelMethod=1\n";
    ASSERT_TRUE(Read(text));
    CInstrument* first = InstrumentNamed("Piano");
    // Map entries hold the instrument itself and not its name, which is why they cannot carry over
    // to the replacement.
    CTheInstrMap::Set(0, 1, first);
    CTheInstrMap::Set(2, 3, first);
    const std::string before = DescribeInstrumentState();

    ASSERT_TRUE(Read(text));
    CInstrument* second = InstrumentNamed("Piano");
    ASSERT_NE(nullptr, second);
    // The state text does not cover the assignment map, so it matches although the assignments
    // have changed. Those are checked separately below.
    EXPECT_EQ(before, DescribeInstrumentState());
    // The fall-back shows that the first object was deleted. Comparing the two pointers would
    // prove nothing, because a new object may get the address just freed.
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(0, 1));
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(2, 3));
    EXPECT_EQ(2, SeqGetTheInstruments()->GetCount());
}

// Titles are appended to what the set already holds, in file order, with repeats and inner blanks
// kept. Two come from the sample and two from the added section, which with "kept" makes five; the
// title under Patch Names does not count.
TEST_F(InsFile, TitlesListOnlyTheInstrumentsOfTheFile)
{
    const std::string path = Write("titles.ins", std::string(kInsFileSample) + ".Patch Names\n[Not an instrument]\n"
                                                 ".instrument definitions\n[General MIDI]\n[ Spaced ]\n");
    CSeqStringSet titles;
    titles.Add("kept");
    ASSERT_TRUE(SeqReadInstrumentTitles(path.c_str(), &titles));
    ASSERT_EQ(5, titles.GetCount());
    const char* expected[] = {"kept", "General MIDI", "Synth", "General MIDI", " Spaced "};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(expected[i], titles[i]) << i;
    // Collecting titles creates no instruments in the engine.
    EXPECT_EQ(1, SeqGetTheInstruments()->GetCount());
    EXPECT_FALSE(SeqReadInstrumentTitles(folder.Path("missing.ins").c_str(), &titles));
}

// Importing differs from reading the whole file in that the chosen titles decide which instruments
// arrive, and these decide which lists come with them.
TEST_F(InsFile, ImportReadsTheChosenInstrumentsAndTheListsTheyUse)
{
    const std::string path = Write("import.ins", kInsFileSample);
    CSeqStringSet titles;
    titles.Add("Synth");
    ASSERT_TRUE(SeqImportInstruments(path.c_str(), titles));

    ASSERT_NE(nullptr, InstrumentNamed("Synth"));
    // The sample uses this title for an instrument as well as for a patch list. The instrument was
    // not chosen and stays out, while the list of that name is imported.
    EXPECT_EQ(nullptr, InstrumentNamed("General MIDI"));
    // The lists Synth names, "General MIDI" and the controllers' "Standard";
    // a base ("Variations" of "Bank 8") only when Synth uses it as well.
    const struct
    {
        CNameListSet* set;
        const char* title;
        bool imported;
    } lists[] = {
        {SeqGetThePatchNames(), "General MIDI", true},  {SeqGetThePatchNames(), "Bank 8", true},
        {SeqGetThePatchNames(), "Variations", true},    {SeqGetTheNoteNames(), "GM Drums", true},
        {SeqGetTheCtrlNames(), "Synth Controllers", true}, {SeqGetTheCtrlNames(), "Standard", true},
        {SeqGetTheRpnNames(), "Standard", false},       {SeqGetTheNrpnNames(), "Synth NRPN", true},
    };
    for (const auto& c : lists)
        EXPECT_EQ(c.imported, ListIn(c.set, c.title) != nullptr) << c.title;
    // Bases are linked between the imported lists themselves, so a lookup in Bank 8 can go on into
    // Variations.
    EXPECT_EQ(ListIn(SeqGetThePatchNames(), "Variations"), ListIn(SeqGetThePatchNames(), "Bank 8")->GetBasedOn());
    EXPECT_EQ(ListIn(SeqGetTheCtrlNames(), "Standard"),
              ListIn(SeqGetTheCtrlNames(), "Synth Controllers")->GetBasedOn());
    // An import leaves the defaults alone.
    EXPECT_EQ(Generated0to127(), CInstrument::GetDefaultPatchNames());
    // The controller list Standard did arrive, and reading the same file whole makes it the
    // default, so this would fail if an import took that step too.
    EXPECT_EQ(Generated0to127(), CInstrument::GetDefaultCtrlNames());
    EXPECT_FALSE(SeqImportInstruments(folder.Path("missing.ins").c_str(), titles));
}

// Synth names Child but not its base, so the first import brings Child alone and leaves it without
// a base.
TEST_F(InsFile, ImportedListFindsItsBaseOnlyWhenThatIsPresent)
{
    const std::string path = Write("import.ins", ".Patch Names\n[Base]\n1=one\n[Child]\nBasedOn=Base\n"
                                                 ".Instrument Definitions\n[Synth]\nPatch[0]=Child\n");
    CSeqStringSet titles;
    titles.Add("Synth");
    ASSERT_TRUE(SeqImportInstruments(path.c_str(), titles));
    EXPECT_EQ(nullptr, ListIn(SeqGetThePatchNames(), "Base"));
    EXPECT_EQ(nullptr, ListIn(SeqGetThePatchNames(), "Child")->GetBasedOn());

    // With a list of that title now in the set, importing the same file again refills Child and
    // links it to this very object, although the file's own Base was not brought in.
    CRealNameList* base = AddList(0, "Base");
    ASSERT_TRUE(SeqImportInstruments(path.c_str(), titles));
    EXPECT_EQ(base, ListIn(SeqGetThePatchNames(), "Child")->GetBasedOn());
}

// Unlike the file of the whole engine, an export leaves out a section that has no list to write:
// there is no RPN header in the expected text.
TEST_F(InsFile, ExportWritesOneInstrumentWithTheListsItUses)
{
    // Reading the sample first matters for the result, because it makes General MIDI the default
    // patch list. The instrument's "Patch[0]" line still names that list although its contents are
    // not exported.
    ASSERT_TRUE(Read(kInsFileSample));
    const std::string path = folder.Path("export.ins");
    ASSERT_TRUE(SeqExportInstrument(path.c_str(), "Synth"));
    // "General MIDI" is the default patch list now: left out. Bases are not
    // written with the lists ("Standard" of "Synth Controllers");
    // "Variations" is written because Synth names it itself.
    const std::string expected =
        SectionStart("Patch Names") + "\r\n[Bank 8]\r\nBasedOn=Variations\r\n3=Honky-tonk 2\r\n"
        + "\r\n[Variations]\r\nBasedOn=General MIDI\r\n0=Piano 2\r\n" + SectionStart("Note Names")
        + "\r\n[GM Drums]\r\n35=Acoustic Bass Drum\r\n36=Bass Drum 1\r\n" + SectionStart("Controller Names")
        + "\r\n[Synth Controllers]\r\nBasedOn=Standard\r\n74=Brightness\r\n" + SectionStart("NRPN Names")
        + "\r\n[Synth NRPN]\r\n8=Vibrato Rate\r\n16383=Last\r\n" + SectionStart("Instrument Definitions")
        + "\r\n[Synth]\r\nBankSelMethod=2\r\nUsesNotesAsControllers=1\r\nControl=Synth Controllers\r\n"
          "NRPN=Synth NRPN\r\nPatch[0]=General MIDI\r\nPatch[8]=Bank 8\r\nPatch[*]=Variations\r\n"
          "Key[128,*]=GM Drums\r\nKey[*,5]=GM Drums\r\nDrum[128,*]=1\r\nDrum[128,1]=0\r\n";
    EXPECT_EQ(expected, CTestFolder::ReadBytes(path));

    // Instrument names are matched with their letter case, so "synth" is not found. The call must
    // fail before it creates a file, which the next line checks.
    EXPECT_FALSE(SeqExportInstrument(folder.Path("none.ins").c_str(), "synth"));
    EXPECT_FALSE(CTestFolder::Exists(folder.Path("none.ins")));
    EXPECT_FALSE(SeqExportInstrument(folder.Path("no folder\\x.ins").c_str(), "Synth"));
}

TEST_F(InsFile, FilesThatCannotBeOpenedOrCreatedGiveZero)
{
    EXPECT_FALSE(SeqReadInstrumentFile(folder.Path("missing.ins").c_str()));
    EXPECT_FALSE(SeqReadInstrumentFile(folder.Path("").c_str()));
    EXPECT_FALSE(SeqWriteInstrumentFile(folder.Path("no folder\\all.ins").c_str()));
    // Just the default instrument is left, so the failed reads added nothing.
    EXPECT_EQ(1, SeqGetTheInstruments()->GetCount());
}

TEST_F(InsFile, NamesAndLinesOfAnyLengthTravelWhole)
{
    // Each far beyond the 255 characters a line piece would hold. The long
    // name carries text at the cut that would read as a name line of its own.
    const std::string longTitle = "Title " + std::string(400, 't');
    // The line starts with "5=", so 2 + 253 = 255 characters precede "7=Oops". A reader that took
    // 255 characters at a time would begin its next piece exactly there and define a name 7.
    const std::string longName = std::string(253, 'n') + "7=Oops" + std::string(10000, 'm');
    const std::string longInstrument = "Instrument " + std::string(600, 'i');
    CRealNameList* list = AddList(0, longTitle.c_str(), {{5, longName.c_str()}, {6, "Six"}});
    CInstrument* instrument = AddInstrument(longInstrument.c_str());
    instrument->SetPatchNameList(0, list);
    const std::string state = DescribeInstrumentState();
    const std::string first = Written();

    RemoveEverythingAdded();
    ASSERT_TRUE(Read(first));
    EXPECT_EQ(state, DescribeInstrumentState());
    CNameList* read = ListIn(SeqGetThePatchNames(), longTitle.c_str());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(longName, read->Get(5));
    // Fails if the long line was read in pieces, even if entry 5 had somehow come out right.
    EXPECT_FALSE(read->IsNameDefined(7));
    // The instrument refers to its list by the long title, so a title shortened on one side alone
    // would break the link.
    EXPECT_EQ(read, InstrumentNamed(longInstrument.c_str())->GetPatchNameList(0));
}

// Damage is not an error: the read still returns 1, lines that make no sense are skipped and the
// rest is used. Lists based on each other are a hazard of their own, since a lookup that follows
// bases must end even for an index that neither defines.
TEST_F(InsFile, DamagedFilesAreReadAsFarAsTheyMakeSenseWithoutHarm)
{
    std::string garbage;
    // 7919 is odd, so any 256 steps in a row produce each byte value once, and 4096 bytes go
    // through all of them 16 times. The bytes are the same on each run, so a failure can be
    // repeated.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    // The NUL case passes its length, 39, because a plain literal would end at the first NUL.
    // There a line counts up to its NUL: "[Nul" lacks its bracket and opens no list, and "1=a"
    // keeps just "a". An index too large for int becomes 2147483647, and a carriage return by
    // itself does not end a line.
    const struct
    {
        const char* what;
        std::string text;
        const char* expected; // a part of the state afterwards; "" for no change
    } cases[] = {
        {"empty", "", ""},
        {"only a header", ".Patch Names", ""},
        {"truncated in a name", ".Patch Names\n[Cut]\n1=Piano\n2=Orga", "  2=Orga\n"},
        {"truncated in a title", ".Patch Names\n[Cut", ""},
        {"truncated in a key line", ".Patch Names\n[GM]\n.Instrument Definitions\n[Synth]\nPatch[0]=G",
         "instrument [Synth] method 0"},
        {"truncated header", ".Patch Na\n[Lost]\n1=x\n", ""},
        {"unknown section", ".Drum Maps\n[Lost]\n1=x\n.Patch Names\n[Found]\n1=y\n", "patch [Found]"},
        {"lines before any header", "[Lost]\n1=x\n", ""},
        {"two lists based on each other", ".Patch Names\n[A]\nBasedOn=B\n1=a\n[B]\nBasedOn=A\n2=b\n",
         "patch [A] max 128 base B\n  1=a\npatch [B] max 128 base A\n  2=b\n"},
        {"a list based on itself", ".Patch Names\n[A]\nBasedOn=a\n1=a\n", "patch [A] max 128 base (none)\n"},
        {"a base that is missing", ".Patch Names\n[A]\nBasedOn=Nowhere\n", "patch [A] max 128 base (none)\n"},
        {"a base of another kind", ".Note Names\n[Notes]\n.Patch Names\n[A]\nBasedOn=Notes\n",
         "patch [A] max 128 base (none)\n"},
        {"missing lists", ".Instrument Definitions\n[Synth]\nPatch[0]=Nowhere\nKey[0,0]=Nowhere\nControl=Nowhere\n",
         "instrument [Synth] method 0 notesAsCtrls 0 ctrl 0..127 rpn 0..16383 nrpn 0..16383\n"},
        {"huge numbers", ".Patch Names\n[Big]\n99999999999999999999=big\n.Instrument Definitions\n[S]\n"
                         "BankSelMethod=99999999999\nPatch[99999999999]=Big\n",
         "  2147483647=big\n"},
        {"no closing brackets", ".Patch Names\n[Open\n1=x\n.Instrument Definitions\n[Open\nBankSelMethod=1\n", ""},
        {"NUL bytes", std::string(".Patch Names\n[Nul\0led]\n1=x\n[Nul]\n1=a\0b\n", 39), "patch [Nul] max 128 base (none)\n  1=a\n"},
        {"bytes of every value", ".Patch Names\n[Noise]\n" + garbage, "patch [Noise]"},
        {"carriage returns alone", ".Patch Names\r[A]\r1=x\r", ""},
        {"a title equal to another once cleaned", ".Patch Names\n[Foo]\n1=a\n[ Foo ]\n1=b\n",
         "patch [Foo] max 128 base (none)\n  1=a\n"},
    };
    // Taken before any case is read. Each pass ends by removing what it added, so this one text
    // serves as the reference for all of them.
    const std::string untouched = DescribeInstrumentState();
    for (const auto& c : cases)
    {
        EXPECT_EQ(1, Read(c.text)) << c.what;
        const std::string state = DescribeInstrumentState();
        if (*c.expected)
            EXPECT_NE(std::string::npos, state.find(c.expected)) << c.what << "\n" << state;
        else
            EXPECT_EQ(untouched, state) << c.what;
        // Whatever was read shows and writes without harm.
        for (int kind = 0; kind < 5; ++kind)
            for (int i = 0; i < SetOfKind(kind)->GetCount(); ++i)
                for (int index = -1; index < 130; ++index)
                    SetOfKind(kind)->GetAt(i)->Get(index);
        // The text is not looked at. The call checks that writing succeeds even with odd titles,
        // huge indexes or circular bases in the sets.
        Written();
        RemoveEverythingAdded();
    }
}
