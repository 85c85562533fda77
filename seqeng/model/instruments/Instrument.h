// CInstrument: one MIDI sound module as the song sees it: which name list
// names the patches of each bank and the notes of each patch, which patches
// are drum patches, which lists name its controllers, RPNs and NRPNs, and
// how it expects a bank to be selected. The name lists belong to the
// engine's name-list sets; the instrument only points to them.
//
// The class also turns a Patch event that carries its bank into the
// separate bank-select messages of the wire and back (see
// InstrumentBankPatch.cpp).
//
// Threads: instruments are changed on the host's main thread; the
// bank/patch conversions touch only the stream they are given.
#pragma once

#include <cstddef>

#include "seqeng/SeqApi.h"
#include "seqeng/model/instruments/InstrContainers.h"
#include "util/strings/String.h"

class CEvent;
class CStream;
class CMidiOutDev;

class SEQENG_API CInstrument
{
public:
    // How a bank travels as MIDI messages before the patch change.
    // Based on int: a method read from an event or a file may lie outside
    // these, and is then held and refused rather than undefined.
    enum BankSelMethod : int
    {
        BankSelNormal = 0, // controller 0 with bank bits 7-13, controller 32 with bits 0-6
        BankSelCtrl0 = 1,  // controller 0 with the bank
        BankSelCtrl32 = 2, // controller 32 with the bank
        BankSelPatch100 = 3 // a patch change to 100 + bank
    };

    // The bank or patch that stands for any in the lookup keys.
    enum
    {
        Any = -1
    };

    // Controller, RPN and NRPN lists start as the current defaults.
    explicit CInstrument(const char* name);
    // Leaves the engine's instrument set; ports and channels assigned to it
    // fall back to the default instrument.
    ~CInstrument();

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    // Same method, flags, lists and entries under another name; not
    // dynamic. Null when memory runs out (nothing partial remains).
    CInstrument* CreateCopy(const char* name) const;

    const char* GetName() const { return m_strName; }
    // The title rule of list titles applies.
    void SetName(const char* name);
    int GetIsDynamic() const { return m_bDynamic; }
    void SetIsDynamic(int dynamic) { m_bDynamic = dynamic; }
    BankSelMethod GetBankSelectMethod() const { return m_eBankSelMethod; }
    void SetBankSelectMethod(BankSelMethod method) { m_eBankSelMethod = method; }
    int GetUsesNotesLikeControllers() const { return m_bUsesNotesAsCtrls; }
    void SetUsesNotesLikeControllers(int uses) { m_bUsesNotesAsCtrls = uses; }

    // The bank's list, else the any-bank list, else the default patch names.
    CNameList* GetPatchNameList(int bank) const;
    void SetPatchNameList(int bank, CNameList* list);
    // (bank, patch), else (bank, any patch), else (any, any), else the
    // default note names. A (any bank, patch) entry is kept but never found.
    CNameList* GetNoteNameList(int bank, int patch) const;
    void SetNoteNameList(int bank, int patch, CNameList* list);
    // Looked up like the note names; 0 when no key is present.
    int GetIsDrum(int bank, int patch) const;
    void SetIsDrum(int bank, int patch, int isDrum);

    CNameList* GetControllerNameList() const { return m_pCtrlNames; }
    void SetControllerNameList(CNameList* list) { m_pCtrlNames = list; }
    CNameList* GetRpnNameList() const { return m_pRpnNames; }
    void SetRpnNameList(CNameList* list) { m_pRpnNames = list; }
    CNameList* GetNrpnNameList() const { return m_pNrpnNames; }
    void SetNrpnNameList(CNameList* list) { m_pNrpnNames = list; }

    // For enumeration; keys as PatchKey and NoteKey make them.
    const CLongToNameListPtrDict* GetPatchNameDict() const { return &m_patchNames; }
    const CLongToNameListPtrDict* GetNoteNameDict() const { return &m_noteNames; }
    const CLongToBoolDict* GetIsDrumDict() const { return &m_drums; }

    // A patch-name entry refers to a list of that title (case ignored).
    int UsesPatchList(const char* title) const;
    int IsNameListInUse(CNameList* list) const;
    // The controller, RPN and NRPN lists fall back to the current defaults;
    // every patch-name and note-name entry of the list goes.
    void OnNameListDeleted(CNameList* list);

    // Dictionary keys: the bank as a 16-bit value in the low half and all
    // high bits set; the patch in the high half for note names and drum
    // flags. 65535 (-1) in either half means any.
    static long PatchKey(int bank);
    static long NoteKey(int bank, int patch);
    // The bank or patch half of a key, as a signed 16-bit number.
    static int BankOfKey(long key);
    static int PatchOfKey(long key);

    // Process-wide default lists. Setting the controller, RPN or NRPN
    // default also gives that list to the default instrument.
    static CNameList* GetDefaultPatchNames();
    static void SetDefaultPatchNames(CNameList* list);
    static CNameList* GetDefaultNoteNames();
    static void SetDefaultNoteNames(CNameList* list);
    static CNameList* GetDefaultCtrlNames();
    static void SetDefaultCtrlNames(CNameList* list);
    static CNameList* GetDefaultRpnNames();
    static void SetDefaultRpnNames(CNameList* list);
    static CNameList* GetDefaultNrpnNames();
    static void SetDefaultNrpnNames(CNameList* list);

    // Folds the bank-select messages that precede position index of the
    // time-ordered stream into patch (a Patch event about to go there) and
    // inserts it; with removeBankEvents the folded messages leave the stream
    // unless a note lies between them and the patch. The stream's insert
    // result.
    static int CombineBankAndPatch(const CEvent& patch, CStream* stream, int index, int removeBankEvents);
    // The same; removed[0] and removed[1] get the positions the folded
    // messages left, the later one first, -1 for none.
    static int CombineBankAndPatch(const CEvent& patch, CStream* stream, int index, int removeBankEvents,
                                   int removed[2]);
    // Inserts at index onward, at time on channel, the bank-select messages
    // of method for bank (none for bank -1) and a plain patch change (none
    // for patch -1). 0 for a method outside 0..3, for method 0 a bank
    // outside 0..16383, or a failed insert (what was inserted stays).
    static int SeparateBankAndPatch(BankSelMethod method, int bank, int patch, int channel, CStream* stream,
                                    long time, int index);
    // The same with the event's method, bank, patch, channel and time.
    static int SeparateBankAndPatch(const CEvent& patch, CStream* stream, int index);
    // The same events written to events[0..2]; their number, 0 for a method
    // outside 0..3 or any bank outside 0..16383 other than -1.
    static unsigned int SeparateBankAndPatch(const CEvent& patch, CEvent* const events);

    // Sends patch's bank-select messages by the event's own method and its
    // patch change on channel (0-15) to device. Nothing at all for a method
    // outside 0..3 or, for method 0, a bank outside 0..16383; no patch
    // change for patch -1.
    void SendBankAndPatch(const CEvent& patch, int channel, CMidiOutDev* device) const;
    // The packed short messages SendBankAndPatch sends, into messages[0..2];
    // their number.
    static unsigned int GetBankAndPatchMessages(const CEvent& patch, int channel, unsigned long* const messages);

private:
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    // Replaces the value of a present key or adds it.
    static BOOL setEntry(CLongToNameListPtrDict& dict, long key, CNameList* list);
    static void removeEntriesOf(CLongToNameListPtrDict& dict, CNameList* list);

    CString m_strName;
    int m_bDynamic;
    CLongToNameListPtrDict m_patchNames;
    CLongToNameListPtrDict m_noteNames;
    CLongToBoolDict m_drums;
    CNameList* m_pCtrlNames;
    CNameList* m_pRpnNames;
    CNameList* m_pNrpnNames;
    BankSelMethod m_eBankSelMethod;
    int m_bUsesNotesAsCtrls;
};
