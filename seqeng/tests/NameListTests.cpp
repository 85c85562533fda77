// Name lists: what Get shows (own names, the based-on chain and its guards,
// the decimal fallback), the title rule, editable and generated lists, the
// text pool, the name-list sets and the string set.
#include <gtest/gtest.h>

#include <string>

#include "InstrTestEngine.h"
#include "seqeng/model/instruments/SeqStringSet.h"

using namespace InstrTest;

namespace
{
class NameLists : public InstrFixture
{
};

// Spells note 60 in the key given, with the spelling as a suffix.
struct TestSpeller : IDiatonicString
{
    // Writes its arguments into the text, so a test can see which ones arrived: note 61, spelling
    // 2 and key -3 give "N61/2/-3".
    int GetDiatonicString(int note, CEvent::EnharmonicSpelling spelling, int keySignature, char* text) override
    {
        std::snprintf(text, SpellingSize, "N%d/%d/%d", note, static_cast<int>(spelling), keySignature);
        return 1;
    }
};

// Fills every byte it is given, terminator included.
struct OverlongSpeller : IDiatonicString
{
    int GetDiatonicString(int, CEvent::EnharmonicSpelling, int, char* text) override
    {
        // Leaves no zero byte in the buffer, so the caller has to terminate the text itself.
        for (int i = 0; i < SpellingSize; ++i)
            text[i] = 'x';
        return 1;
    }
};
} // namespace

TEST_F(NameLists, GetShowsOwnNameThenBasedOnNameThenDecimal)
{
    CRealNameList base(128, "Base", nullptr);
    base.Set(5, "Five");
    base.Set(6, "Six of base");
    CRealNameList list(128, "List", &base);
    // Index 6 is named in both lists, so the own name has to win; 5 is named only in the base and
    // 7 in neither.
    list.Set(6, "Six");

    EXPECT_STREQ("---", list.Get(-1));
    EXPECT_STREQ("Six", list.Get(6));
    EXPECT_STREQ("Five", list.Get(5));
    // Only own names count as defined, although Get shows an inherited one for 5.
    EXPECT_FALSE(list.IsNameDefined(5));
    EXPECT_TRUE(list.IsNameDefined(6));
    EXPECT_STREQ("7", list.Get(7));
    EXPECT_STREQ("---", Generated0to127()->Get(-1));
}

TEST_F(NameLists, BasedOnChainStopsAfterEightListsBeyondTheFirst)
{
    // Lists 0..9, each based on the next; list 8 names index 2, list 9
    // names index 1.
    std::vector<CRealNameList*> chain;
    for (int i = 0; i < 10; ++i)
        chain.push_back(new CRealNameList(128, ("L" + std::to_string(i)).c_str(), nullptr));
    // Links list 0 to 1 and so on up to 8 to 9; list 9 stays without a base.
    for (int i = 0; i + 1 < 10; ++i)
        chain[i]->SetBasedOn(chain[i + 1]);
    chain[8]->Set(2, "eighth");
    chain[9]->Set(1, "ninth");

    const struct
    {
        int start;
        int index;
        const char* shown;
    } cases[] = {
        {0, 2, "eighth"}, // list 8 is the eighth beyond list 0
        {0, 1, "1"},      // list 9 is the ninth: not asked
        {1, 1, "ninth"},  // from list 1, list 9 is the eighth
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.shown, chain[c.start]->Get(c.index)) << "from L" << c.start << " index " << c.index;
    // Deletes from list 0 upwards, so each list goes while the one it is based on still exists.
    for (CRealNameList* list : chain)
        delete list;
}

TEST_F(NameLists, BasedOnLoopEndsBackAtTheFirstList)
{
    CRealNameList a(128, "A", nullptr), b(128, "B", nullptr), c(128, "C", nullptr);
    // Makes the loop A to B to C and back to A. Asking A for 7 tries B and C, meets A again and
    // falls back to the decimal; without that stop the search would go round.
    a.SetBasedOn(&b);
    b.SetBasedOn(&c);
    c.SetBasedOn(&a);
    c.Set(5, "from C");
    a.Set(6, "from A");
    EXPECT_STREQ("from C", a.Get(5));
    EXPECT_STREQ("from A", b.Get(6));
    EXPECT_STREQ("7", a.Get(7));
    EXPECT_STREQ("7", c.Get(7));

    // Shortens the loop to A and B. C still points into it but is no longer reached from either.
    b.SetBasedOn(&a);
    EXPECT_STREQ("8", a.Get(8));
    EXPECT_STREQ("from A", b.Get(6));
}

TEST_F(NameLists, SetBasedOnRefusesItselfAndReadOnlyLists)
{
    // The constructor refuses a read-only base just as SetBasedOn does.
    CRealNameList list(128, "List", Generated0to127());
    EXPECT_EQ(nullptr, list.GetBasedOn());
    CRealNameList other(128, "Other", nullptr);
    const struct
    {
        CNameList* base;
        CNameList* stored;
    } cases[] = {{&other, &other}, {&list, nullptr}, {Generated0to127(), nullptr}, {GeneratedDiatonic(), nullptr},
                 {nullptr, nullptr}};
    for (const auto& c : cases)
    {
        // Sets a valid base first, so each refused one is seen to clear the old base rather than
        // leave it in place.
        list.SetBasedOn(&other);
        list.SetBasedOn(c.base);
        EXPECT_EQ(c.stored, list.GetBasedOn());
    }
}

TEST_F(NameLists, TitleRuleTrimsWhiteSpaceAndReplacesSeparators)
{
    // White space goes from both ends only, vertical tab and form feed included, while inner
    // blanks stay. Then '=' becomes '-', ';' becomes ',' and a double quote becomes a single one.
    // A title of nothing but blanks ends up empty.
    const struct
    {
        const char* given;
        const char* stored;
    } cases[] = {
        {"  \t Piano = \"Grand\"; soft \r\n", "Piano - 'Grand', soft"},
        {"\v\fA=B\f", "A-B"},
        {"Plain", "Plain"},
        {" \t ", ""},
        {"", ""},
        {"==;;\"\"", "--,,''"},
    };
    for (const auto& c : cases)
    {
        CRealNameList list(128, c.given, nullptr);
        EXPECT_STREQ(c.stored, list.GetTitle()) << "constructed: " << c.given;
        // A different title in between makes sure that SetTitle itself stores the result, not the
        // constructor before it.
        list.SetTitle("x");
        list.SetTitle(c.given);
        EXPECT_STREQ(c.stored, list.GetTitle()) << "set: " << c.given;
        // Instrument names follow the same rule, both when constructed and when renamed.
        CInstrument instrument(c.given);
        EXPECT_STREQ(c.stored, instrument.GetName()) << "instrument: " << c.given;
        instrument.SetName(c.given);
        EXPECT_STREQ(c.stored, instrument.GetName()) << "renamed: " << c.given;
    }
}

TEST_F(NameLists, EditableListStoresRemovesAndWalksItsOwnNames)
{
    CRealNameList list(128, "List", nullptr);
    EXPECT_FALSE(list.IsAnyNameDefined());
    // The maximum of 128 given to the constructor does not limit Set: index 200 is stored and
    // walked like the others.
    list.Set(200, "Beyond the maximum");
    list.Set(3, "Three");
    list.Set(7, "Seven");
    list.Set(7, "Seven again");
    // An empty name removes the entry, so Get falls back to the decimal.
    list.Set(3, "");
    EXPECT_TRUE(list.IsAnyNameDefined());
    EXPECT_FALSE(list.IsNameDefined(3));
    EXPECT_STREQ("3", list.Get(3));

    std::string walked;
    // -1 starts the walk and each call moves the position on. Names come out by rising index, not
    // in the order they were set: 7 before 200. A position below -1 yields nothing.
    int position = -1, index;
    const char* name;
    while (list.GetNextDefined(&position, &index, &name))
        walked += std::to_string(index) + "=" + name + ";";
    EXPECT_EQ("7=Seven again;200=Beyond the maximum;", walked);
    position = -2;
    EXPECT_FALSE(list.GetNextDefined(&position, &index, &name));

    list.Clear();
    EXPECT_FALSE(list.IsAnyNameDefined());
}

TEST_F(NameLists, FindOfAnEditableListSearchesOwnNamesIgnoringAsciiCase)
{
    CRealNameList base(128, "Base", nullptr);
    base.Set(9, "Inherited");
    CRealNameList list(128, "List", &base);
    // Both names match when case is ignored. The lower index, 38, is found although it was set
    // later.
    list.Set(40, "Snare");
    list.Set(38, "snare");
    int index = -7;
    EXPECT_TRUE(list.Find("SNARE", &index));
    EXPECT_EQ(38, index);
    index = -7;
    // A failed search returns false and leaves the index as it was, hence the -7 set beforehand.
    EXPECT_FALSE(list.Find("Inherited", &index));
    EXPECT_FALSE(list.Find("12", &index));
    EXPECT_EQ(-7, index);

    // The base search, which the "Diatonic" list uses, also finds inherited
    // names and the decimal fallback.
    EXPECT_TRUE(list.CNameList::Find("inherited", &index));
    EXPECT_EQ(9, index);
    EXPECT_TRUE(list.CNameList::Find("12", &index));
    EXPECT_EQ(12, index);
}

TEST_F(NameLists, GeneratedListsNameAndFindByNumber)
{
    // The index counts from 0 in every list; "1..128" only shows it one higher, so index 127 reads
    // "128".
    const struct
    {
        CNameList* list;
        int maxNames;
        int index;
        const char* shown;
    } names[] = {
        {Generated0to127(), 128, 0, "0"},          {Generated0to127(), 128, 127, "127"},
        {Generated1to128(), 128, 0, "1"},          {Generated1to128(), 128, 127, "128"},
        {Generated0to16383(), 16384, 16383, "16383"}, {GeneratedDiatonic(), 128, 60, "60"},
    };
    for (const auto& c : names)
    {
        EXPECT_STREQ(c.shown, c.list->Get(c.index)) << c.list->GetTitle();
        EXPECT_EQ(c.maxNames, c.list->GetMaxNames());
        EXPECT_TRUE(c.list->IsReadOnly());
        // A generated list can't be copied, and Set on it does nothing instead of failing.
        EXPECT_EQ(nullptr, c.list->CreateCopy("copy"));
        c.list->Set(c.index, "ignored");
        EXPECT_STREQ(c.shown, c.list->Get(c.index));
    }

    // The text is read as a number, with leading blanks and a plus sign allowed. A word reads as
    // 0, which is index 0 in "0..127" but lies below the first number of "1..128", so it is not
    // found there.
    const struct
    {
        CNameList* list;
        const char* name;
        int found; // -1: not found
    } finds[] = {
        {Generated0to127(), "word", 0},    {Generated0to127(), "  +17", 17}, {Generated0to127(), "128", -1},
        {Generated0to127(), "-1", -1},     {Generated1to128(), "1", 0},      {Generated1to128(), "128", 127},
        {Generated1to128(), "0", -1},      {Generated1to128(), "129", -1},   {Generated1to128(), "word", -1},
        {Generated0to16383(), "16383", 16383}, {Generated0to16383(), "16384", -1}, {GeneratedDiatonic(), "60", 60},
        {GeneratedDiatonic(), "128", -1},
    };
    for (const auto& c : finds)
    {
        // -99 is no possible result, so it shows that a failed search leaves the index alone.
        int index = -99;
        EXPECT_EQ(c.found >= 0, c.list->Find(c.name, &index) != 0) << c.list->GetTitle() << " " << c.name;
        EXPECT_EQ(c.found >= 0 ? c.found : -99, index) << c.list->GetTitle() << " " << c.name;
    }
}

TEST_F(NameLists, DiatonicNamesComeFromTheRegisteredSpeller)
{
    // The Get that takes a spelling and a key is reached through the derived class. The cast
    // checks nothing, so the next line confirms the kind of list.
    CDiatonicNoteNames* diatonic = static_cast<CDiatonicNoteNames*>(GeneratedDiatonic());
    EXPECT_TRUE(diatonic->IsDiatonicNoteNames());
    // With no speller registered the spelling and key have no effect and the number is shown.
    EXPECT_STREQ("61", diatonic->Get(61, CEvent::SpellAlternate2, -3));

    TestSpeller speller;
    SeqSetIDiatonicString(&speller);
    // Get with the note alone asks for spelling 0 in key 0.
    EXPECT_STREQ("N60/0/0", diatonic->Get(60));
    EXPECT_STREQ("N61/2/-3", diatonic->Get(61, CEvent::SpellAlternate2, -3));
    int index = -1;
    // The search compares spelled names, ignoring case, so "n64/0/0" matches the text the speller
    // gives for note 64.
    EXPECT_TRUE(diatonic->Find("n64/0/0", &index));
    EXPECT_EQ(64, index);

    // A speller that fills all 16 bytes still gives a terminated text.
    OverlongSpeller overlong;
    SeqSetIDiatonicString(&overlong);
    // The last of the 16 bytes is given up for the terminator, which leaves 15 letters, in both
    // forms of Get.
    EXPECT_EQ(std::string(15, 'x'), diatonic->Get(60));
    EXPECT_EQ(std::string(15, 'x'), diatonic->Get(60, CEvent::SpellFromKey, 2));

    // The spellers are locals of this test, so the registration must end before they go out of
    // scope.
    SeqSetIDiatonicString(nullptr);
    EXPECT_STREQ("60", diatonic->Get(60));
}

TEST_F(NameLists, CreateCopyCopiesNamesBaseAndMaximumButNotTheDynamicFlag)
{
    CRealNameList base(128, "Base", nullptr);
    CRealNameList list(16384, "List", &base);
    list.SetIsDynamic(1);
    list.Set(1, "One");
    list.Set(9000, "Nine thousand");
    // The new title passes through the title rule: blanks trimmed, '=' turned into '-'.
    CNameList* copy = list.CreateCopy(" Copy=1 ");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("Copy-1", copy->GetTitle());
    EXPECT_EQ(16384, copy->GetMaxNames());
    // The copy points to the same base list; the base is not copied with it.
    EXPECT_EQ(&base, copy->GetBasedOn());
    EXPECT_FALSE(copy->GetIsDynamic());
    EXPECT_STREQ("One", copy->Get(1));
    EXPECT_STREQ("Nine thousand", copy->Get(9000));
    // A later change to the original must not show in the copy, so the names are held separately.
    list.Set(1, "Changed");
    EXPECT_STREQ("One", copy->Get(1));
    // The copy belongs to the caller.
    delete copy;
}

TEST_F(NameLists, TextPoolKeepsManyNamesAndNamesLongerThanABlock)
{
    // Enough names to fill several pool blocks, and names that do not fit
    // one block whole: each must read back exactly, the neighbours intact.
    CRealNameList list(16384, "Many", nullptr);
    // Adds 0 to 49 dots, so the lengths vary and block ends fall at different places within the
    // names.
    auto nameOf = [](int i) { return "Parameter number " + std::to_string(i) + std::string(i % 50, '.'); };
    for (int i = 0; i < 3000; ++i)
        list.Set(i, nameOf(i).c_str());
    const std::string longName(20000, 'L');
    const std::string almostBlock(8186, 'A');
    list.Set(5000, longName.c_str());
    list.Set(5001, almostBlock.c_str());
    // A short name after the long ones shows that the pool goes on storing properly.
    list.Set(5002, "after the long ones");
    // Reads the early names back only after the long ones are in, so damage done by those would
    // show as well.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(nameOf(i), list.Get(i)) << i;
    EXPECT_EQ(longName, list.Get(5000));
    EXPECT_EQ(almostBlock, list.Get(5001));
    EXPECT_STREQ("after the long ones", list.Get(5002));
}

TEST_F(NameLists, SetsKeepTitleOrderAndRefuseTitlesThatDifferOnlyInCase)
{
    // Each set already holds its generated lists, in title order.
    EXPECT_STREQ("0..127", SeqGetThePatchNames()->GetAt(0)->GetTitle());
    EXPECT_STREQ("1..128", SeqGetThePatchNames()->GetAt(1)->GetTitle());
    EXPECT_STREQ("0..127", SeqGetTheNoteNames()->GetAt(0)->GetTitle());
    EXPECT_STREQ("Diatonic", SeqGetTheNoteNames()->GetAt(1)->GetTitle());
    EXPECT_EQ(Generated0to127(), ListIn(SeqGetTheCtrlNames(), "0..127"));
    EXPECT_EQ(Generated0to16383(), ListIn(SeqGetTheNrpnNames(), "0..16383"));

    CNameListSet set;
    CRealNameList b(128, "beta", nullptr), a(128, "Alpha", nullptr), c(128, "Gamma", nullptr), dup(128, "ALPHA", nullptr);
    EXPECT_TRUE(set.Add(&b));
    EXPECT_TRUE(set.Add(&c));
    // Added as beta, Gamma, Alpha, the lists stand as Alpha, beta, Gamma. Plain byte order would
    // put "beta" last, as small letters sort after capitals.
    EXPECT_TRUE(set.Add(&a));
    EXPECT_FALSE(set.Add(&dup));
    ASSERT_EQ(3, set.GetCount());
    EXPECT_EQ(&a, set[0]);
    EXPECT_EQ(&b, set[1]);
    EXPECT_EQ(&c, set[2]);
    // Starts with a list that is not in the set, so a failed search is seen to store null. Find on
    // an editable list differs: it leaves its result alone.
    CNameList* found = &dup;
    EXPECT_TRUE(set.Find("GAMMA", &found));
    EXPECT_EQ(&c, found);
    EXPECT_FALSE(set.Find("Delta", &found));
    EXPECT_EQ(nullptr, found);
    // The title matches "Alpha" except for case, but this list is not itself in the set, so
    // nothing is removed.
    EXPECT_FALSE(set.Remove(&dup));
    EXPECT_TRUE(set.Remove(&b));
    EXPECT_EQ(2, set.GetCount());
}

TEST_F(NameLists, DeletingAListRemovesItFromSetsAndAsABase)
{
    CRealNameList* base = AddList(0, "Base", {{1, "One"}});
    CRealNameList* user = AddList(0, "User");
    user->SetBasedOn(base);
    EXPECT_STREQ("One", user->Get(1));
    CInstrument* instrument = AddInstrument("Synth");
    // The list is now used in three places: the patch-name set, as the base of "User" and by the
    // instrument.
    instrument->SetPatchNameList(0, base);

    // Deleting the list must clear all three uses, or they would point to freed memory. "User"
    // falls back to decimals and the instrument to "0..127".
    delete base;
    EXPECT_EQ(nullptr, ListIn(SeqGetThePatchNames(), "Base"));
    EXPECT_EQ(nullptr, user->GetBasedOn());
    EXPECT_STREQ("1", user->Get(1));
    EXPECT_EQ(Generated0to127(), instrument->GetPatchNameList(0));
}

TEST_F(NameLists, StringSetKeepsCopiesInOrderAndComparesWithCase)
{
    CSeqStringSet strings;
    std::string source = "Piano";
    EXPECT_TRUE(strings.Add(source.c_str()));
    // Changing the source afterwards shows that the set keeps its own copy of the text.
    source = "changed";
    EXPECT_TRUE(strings.Add("Organ"));
    // Duplicates and the empty string are accepted, so the count reaches 4.
    EXPECT_TRUE(strings.Add("Piano"));
    EXPECT_TRUE(strings.Add(""));
    ASSERT_EQ(4, strings.GetCount());
    EXPECT_STREQ("Piano", strings[0]);
    EXPECT_STREQ("", strings[3]);
    // An index past the end gives an empty string.
    EXPECT_STREQ("", strings.ElementAt(17));
    EXPECT_TRUE(strings.Contains("Organ"));
    EXPECT_FALSE(strings.Contains("organ"));
    // Removes only the first match: Piano, Organ, Piano and the empty string become Organ, Piano
    // and the empty string.
    strings.Remove("Piano");
    EXPECT_STREQ("Organ", strings[0]);
    EXPECT_STREQ("Piano", strings[1]);
    // Removing an absent string changes nothing; RemoveAt then takes the three entries down to
    // two.
    strings.Remove("absent");
    strings.RemoveAt(0);
    EXPECT_EQ(2, strings.GetCount());
    strings.RemoveAll();
    EXPECT_TRUE(strings.IsEmpty());
}
