// Instruments: name-list and drum lookups with their fall-backs, the
// defaults, copies, the instrument set, and what deleting a list or an
// instrument leaves behind.
#include <gtest/gtest.h>

#include "InstrTestEngine.h"

using namespace InstrTest;

namespace
{
// Adds nothing to the fixture but gives these tests a suite name of their own. The set deletes
// what is added to it when the test closes, while instruments created on the stack stay outside
// it.
class Instruments : public InstrFixture
{
};
} // namespace

// Controller, RPN and NRPN lists are fixed when an instrument is made. Patch and note lists have
// no entry at first, so lookups for them end at the default.
TEST_F(Instruments, NewInstrumentTakesTheCurrentDefaults)
{
    CInstrument plain("Plain");
    EXPECT_EQ(Generated0to127(), plain.GetControllerNameList());
    EXPECT_EQ(Generated0to16383(), plain.GetRpnNameList());
    EXPECT_EQ(Generated0to16383(), plain.GetNrpnNameList());
    EXPECT_EQ(Generated0to127(), plain.GetPatchNameList(0));
    EXPECT_EQ(GeneratedDiatonic(), plain.GetNoteNameList(0, 0));
    EXPECT_EQ(CInstrument::BankSelNormal, plain.GetBankSelectMethod());
    EXPECT_FALSE(plain.GetUsesNotesLikeControllers());
    EXPECT_FALSE(plain.GetIsDynamic());

    CRealNameList* standard = AddList(2, "Standard");
    CInstrument::SetDefaultCtrlNames(standard);
    CInstrument later("Later");
    EXPECT_EQ(standard, later.GetControllerNameList());
    // The older instrument keeps the list it took when it was made; changing the default reaches
    // later ones.
    EXPECT_EQ(Generated0to127(), plain.GetControllerNameList());
}

// Goes through the fall-back step by step: with no entries the default answers, then bank 5 finds
// its own list while bank 7 takes the one for any bank.
TEST_F(Instruments, PatchNameLookupTakesTheBankThenAnyBankThenTheDefault)
{
    CRealNameList* bank5 = AddList(0, "Bank five");
    CRealNameList* anyBank = AddList(0, "Any bank");
    CInstrument* synth = AddInstrument("Synth");
    EXPECT_EQ(Generated0to127(), synth->GetPatchNameList(5));
    synth->SetPatchNameList(5, bank5);
    synth->SetPatchNameList(CInstrument::Any, anyBank);
    EXPECT_EQ(bank5, synth->GetPatchNameList(5));
    EXPECT_EQ(anyBank, synth->GetPatchNameList(7));
    synth->SetPatchNameList(5, anyBank);
    EXPECT_EQ(anyBank, synth->GetPatchNameList(5));
    // Setting bank 5 a second time replaced its entry, so the dictionary holds bank 5 and any
    // bank, not three entries.
    EXPECT_EQ(2, synth->GetPatchNameDict()->GetCount());
}

// The keys tried are bank with patch, bank with any patch, and any bank with any patch. Note names
// and drum flags follow the same order but have separate entries, so they can stop at different
// steps.
TEST_F(Instruments, NoteNameAndDrumLookupsTakeThreeKeysInOrder)
{
    CRealNameList* exact = AddList(1, "Exact");
    CRealNameList* bankWide = AddList(1, "Bank wide");
    CRealNameList* everywhere = AddList(1, "Everywhere");
    CRealNameList* anyBankPatch40 = AddList(1, "Any bank, patch 40");
    CInstrument* kit = AddInstrument("Kit");
    // An entry for any bank with one particular patch can be stored but is not among the keys
    // tried, so bank 0, patch 40 still gets the default.
    kit->SetNoteNameList(CInstrument::Any, 40, anyBankPatch40);
    EXPECT_EQ(GeneratedDiatonic(), kit->GetNoteNameList(0, 40));

    kit->SetNoteNameList(1, 16, exact);
    kit->SetNoteNameList(1, CInstrument::Any, bankWide);
    kit->SetNoteNameList(CInstrument::Any, CInstrument::Any, everywhere);
    kit->SetIsDrum(1, 16, 1);
    kit->SetIsDrum(2, CInstrument::Any, 1);
    kit->SetIsDrum(CInstrument::Any, 40, 1);

    // For bank 2, patch 16 the note names come from the last key and the drum flag from the
    // second. Bank 0, patch 40 is no drum although a flag for any bank and patch 40 is set,
    // because that key is not tried.
    const struct
    {
        int bank;
        int patch;
        CNameList* notes;
        int isDrum;
    } cases[] = {
        {1, 16, exact, 1},      {1, 17, bankWide, 0},  {2, 16, everywhere, 1},
        {0, 40, everywhere, 0}, {3, 0, everywhere, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.notes, kit->GetNoteNameList(c.bank, c.patch)) << c.bank << "," << c.patch;
        EXPECT_EQ(c.isDrum, kit->GetIsDrum(c.bank, c.patch)) << c.bank << "," << c.patch;
    }
    kit->SetIsDrum(1, 16, 0);
    EXPECT_EQ(0, kit->GetIsDrum(1, 16));
}

// The patch goes into the upper 16 bits and the bank into the lower 16, so bank 5, patch 40 gives
// 40 * 65536 + 5 = 2621445. A patch key is a note key with any patch, whose upper half is 0xFFFF:
// bank 5 gives 5 - 65536 = -65531.
TEST_F(Instruments, DictionaryKeysPutBankAndPatchInTheirHalves)
{
    const struct
    {
        int bank;
        int patch;
        long patchKey;
        long noteKey;
    } cases[] = {
        {0, 0, -65536, 0},
        {5, 40, 5 - 65536, (40L << 16) | 5},
        {-1, -1, -1, -1},
        {-1, 3, -1, (3L << 16) | 0xFFFF},
        {16383, -1, 16383 - 65536, static_cast<LONG>(0xFFFF3FFFu)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.patchKey, CInstrument::PatchKey(c.bank)) << c.bank;
        EXPECT_EQ(c.noteKey, CInstrument::NoteKey(c.bank, c.patch)) << c.bank << "," << c.patch;
        // Taking a key apart must restore the sign of each half: 0xFFFF comes back as -1, while
        // 0x3FFF comes back as 16383.
        EXPECT_EQ(c.bank, CInstrument::BankOfKey(c.noteKey));
        EXPECT_EQ(c.patch, CInstrument::PatchOfKey(c.noteKey));
    }
}

// The five defaults reach the default instrument in two ways. Controller, RPN and NRPN lists are
// set in it directly, while patch and note lists are found by the ordinary fall-back.
TEST_F(Instruments, SettingControllerRpnAndNrpnDefaultsReachesTheDefaultInstrument)
{
    CInstrument* defaultInstrument = SeqGetTheDefaultInstrument();
    ASSERT_NE(nullptr, defaultInstrument);
    EXPECT_STREQ("<default>", defaultInstrument->GetName());
    CRealNameList* ctrl = AddList(2, "Ctrl");
    CRealNameList* rpn = AddList(3, "Rpn");
    CRealNameList* nrpn = AddList(4, "Nrpn");
    CRealNameList* patches = AddList(0, "Patches");
    CRealNameList* notes = AddList(1, "Notes");
    CInstrument::SetDefaultCtrlNames(ctrl);
    CInstrument::SetDefaultRpnNames(rpn);
    CInstrument::SetDefaultNrpnNames(nrpn);
    CInstrument::SetDefaultPatchNames(patches);
    CInstrument::SetDefaultNoteNames(notes);
    EXPECT_EQ(ctrl, defaultInstrument->GetControllerNameList());
    EXPECT_EQ(rpn, defaultInstrument->GetRpnNameList());
    EXPECT_EQ(nrpn, defaultInstrument->GetNrpnNameList());
    // Proves that the patch default was not stored as an entry; the next check finds it through
    // the empty dictionary.
    EXPECT_TRUE(defaultInstrument->GetPatchNameDict()->IsEmpty());
    EXPECT_EQ(patches, defaultInstrument->GetPatchNameList(0));
    EXPECT_EQ(notes, defaultInstrument->GetNoteNameList(0, 0));
}

TEST_F(Instruments, CreateCopyCopiesEverythingButNameAndDynamicFlag)
{
    CRealNameList* patches = AddList(0, "Patches");
    CRealNameList* notes = AddList(1, "Notes");
    CRealNameList* ctrl = AddList(2, "Ctrl");
    CInstrument* original = AddInstrument("Original");
    // Set on the original so that the copy's cleared flag below means something.
    original->SetIsDynamic(1);
    original->SetBankSelectMethod(CInstrument::BankSelPatch100);
    original->SetUsesNotesLikeControllers(1);
    original->SetControllerNameList(ctrl);
    original->SetPatchNameList(3, patches);
    original->SetNoteNameList(3, 9, notes);
    original->SetIsDrum(3, 9, 1);

    CInstrument* copy = original->CreateCopy("Copy");
    ASSERT_NE(nullptr, copy);
    // The copy is not in the set until it is added here, and from then on the fixture's close
    // deletes it.
    ASSERT_TRUE(SeqGetTheInstruments()->Add(copy));
    EXPECT_STREQ("Copy", copy->GetName());
    EXPECT_FALSE(copy->GetIsDynamic());
    EXPECT_EQ(CInstrument::BankSelPatch100, copy->GetBankSelectMethod());
    EXPECT_TRUE(copy->GetUsesNotesLikeControllers());
    EXPECT_EQ(ctrl, copy->GetControllerNameList());
    EXPECT_EQ(patches, copy->GetPatchNameList(3));
    EXPECT_EQ(notes, copy->GetNoteNameList(3, 9));
    EXPECT_EQ(1, copy->GetIsDrum(3, 9));
    // The copy has dictionaries of its own, so a change to the original must not show in it.
    original->SetPatchNameList(3, nullptr);
    EXPECT_EQ(patches, copy->GetPatchNameList(3));
}

TEST_F(Instruments, SetRefusesAnExactDuplicateNameButNotOneDifferingInCase)
{
    CInstrumentSet* set = SeqGetTheInstruments();
    CInstrument* piano = AddInstrument("Piano");
    CInstrument* twin = new CInstrument("Piano");
    EXPECT_FALSE(set->Add(twin));
    // A refused instrument still belongs to the caller. Deleting it must not take the registered
    // one of the same name out of the set, which the search for "Piano" below confirms.
    delete twin;
    CInstrument* lower = AddInstrument("piano");
    CInstrument* found = nullptr;
    EXPECT_TRUE(set->Find("piano", &found));
    EXPECT_EQ(lower, found);
    EXPECT_TRUE(set->Find("Piano", &found));
    EXPECT_EQ(piano, found);
    // The variable still points to an instrument from the search before, so the next check shows
    // that a failed search resets it to null.
    EXPECT_FALSE(set->Find("PIANO", &found));
    EXPECT_EQ(nullptr, found);
    // Counts the default instrument, which comes first, and the two that differ in case.
    ASSERT_EQ(3, set->GetCount());
    EXPECT_EQ(SeqGetTheDefaultInstrument(), set->GetAt(0));
    EXPECT_EQ(piano, set->GetAt(1));

    // Deleting an instrument removes it from the set by itself.
    delete piano;
    EXPECT_EQ(2, set->GetCount());
    EXPECT_FALSE(set->Find("Piano", &found));
}

// A list may be deleted while instruments still use it, so the deletion has to clear all
// references or they would dangle.
TEST_F(Instruments, DeletingAListDropsEveryEntryOfItAndRestoresDefaults)
{
    CRealNameList* doomed = AddList(0, "Doomed");
    CRealNameList* kept = AddList(0, "Kept");
    CRealNameList* doomedCtrl = AddList(2, "Doomed controllers");
    CInstrument* synth = AddInstrument("Synth");
    // The doomed list has neighbouring entries at banks 1 and 2 and another after the kept one. A
    // removal that skipped the entry following a removed one would leave something behind.
    synth->SetPatchNameList(1, doomed);
    synth->SetPatchNameList(2, doomed);
    synth->SetPatchNameList(3, kept);
    synth->SetPatchNameList(4, doomed);
    // The same list is also used for note names, so both dictionaries have to be cleared.
    synth->SetNoteNameList(1, 1, doomed);
    synth->SetIsDrum(1, 1, 1);
    synth->SetControllerNameList(doomedCtrl);
    // List titles are compared without regard to case, unlike the names of instruments.
    EXPECT_TRUE(synth->UsesPatchList("DOOMED"));
    EXPECT_TRUE(SeqGetTheInstruments()->IsNameListInUse(doomed));
    EXPECT_TRUE(synth->IsNameListInUse(doomedCtrl));

    delete doomed;
    delete doomedCtrl;
    EXPECT_EQ(1, synth->GetPatchNameDict()->GetCount());
    EXPECT_EQ(kept, synth->GetPatchNameList(3));
    EXPECT_EQ(Generated0to127(), synth->GetPatchNameList(2));
    EXPECT_TRUE(synth->GetNoteNameDict()->IsEmpty());
    // Drum flags refer to no list, so this one stays although the note entry for the same bank and
    // patch is gone.
    EXPECT_EQ(1, synth->GetIsDrum(1, 1));
    EXPECT_EQ(Generated0to127(), synth->GetControllerNameList());
    EXPECT_FALSE(synth->UsesPatchList("Doomed"));
    EXPECT_TRUE(synth->UsesPatchList("kept"));
}

TEST_F(Instruments, EngineCloseDeletesOnlyTheDefaultInstrumentAndReopenMakesANewOne)
{
    // Not added to the set, so the close has no hold on it and the test must delete it itself,
    // after the set is gone.
    CInstrument* survivor = new CInstrument("Survivor");
    CTheInstrMap::OnSeqClose();
    InstrumentsOnSeqClose();
    EXPECT_EQ(nullptr, SeqGetTheInstruments());
    EXPECT_EQ(nullptr, SeqGetTheDefaultInstrument());
    // The name-list sets outlive the close, whereas the instrument set and the default instrument
    // do not.
    EXPECT_NE(nullptr, SeqGetThePatchNames());
    EXPECT_EQ(nullptr, CTheInstrMap::Get(0, 0));
    delete survivor;

    // The engine must be open again before the test ends, because the fixture's close goes through
    // the instrument set, which is null at this point.
    ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
    ASSERT_TRUE(InstrumentsOnSeqOpen());
    EXPECT_EQ(1, SeqGetTheInstruments()->GetCount());
    EXPECT_STREQ("<default>", SeqGetTheDefaultInstrument()->GetName());
    // Two lists in each set means the second open found the generated ones in place and did not
    // add them again.
    EXPECT_EQ(2, SeqGetThePatchNames()->GetCount());
    EXPECT_EQ(2, SeqGetTheNoteNames()->GetCount());
    EXPECT_EQ(SeqGetTheDefaultInstrument(), CTheInstrMap::Get(3, 4));
}
