// CNameList: display names for a numbered MIDI quantity (the patches of a
// bank, the keys of a kit, the controllers, RPNs or NRPNs). Editable lists
// (CRealNameList) hold names of their own; generated lists compute every
// name and are read-only. A list may be based on an editable list and then
// shows that list's name wherever it has none of its own.
//
// Threads: lists are read and changed on the host's main thread only.
#pragma once

#include <cstddef>

#include "seqeng/SeqApi.h"
#include "util/strings/String.h"

class SEQENG_API CNameList
{
public:
    // How far Get follows a chain of based-on lists beyond this list.
    enum
    {
        MaxBasedOnDepth = 8
    };

    CNameList(const char* title, CNameList* basedOn);
    // Tells the engine's instrument set and its five name-list sets, so that
    // nothing of them refers to this list afterwards.
    virtual ~CNameList();

    // Lists are made and deleted by the host through the engine's heap.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    // A new editable list with the same names, or null (also for generated
    // lists). The copy is not dynamic.
    virtual CNameList* CreateCopy(const char* title) = 0;
    virtual int IsReadOnly() const = 0;
    virtual int IsNameDefined(int index) const;
    virtual int IsAnyNameDefined() const;
    virtual int IsDiatonicNoteNames() const;
    virtual int GetMaxNames() const = 0;
    // An empty name removes the own name of the index.
    virtual void Set(int index, const char* name) = 0;
    // The first index whose name equals name without regard to ASCII case;
    // *index untouched when none does.
    virtual int Find(const char* name, int* index) const;
    // Walks the own names in ascending index order; start with *position -1.
    virtual int GetNextDefined(int* position, int* index, const char** name) const;
    virtual void Clear() = 0;

    // The name shown for index: "---" for -1, else the own name, else the
    // first name along the based-on chain, else the index in decimal. A
    // generated text is valid until the next call of the same kind.
    const char* Get(int index) const;
    const char* GetTitle() const { return m_strTitle; }
    // The title rule applies (see InstrText::ApplyTitleRule).
    void SetTitle(const char* title);
    CNameList* GetBasedOn() const { return m_pBasedOn; }
    // The list itself and read-only lists are never a base: they give null.
    void SetBasedOn(CNameList* list);
    int GetIsDynamic() const { return m_bDynamic; }
    void SetIsDynamic(int dynamic) { m_bDynamic = dynamic; }
    void OnNameListDeleted(CNameList* deleted);

protected:
    // This list's own text for index, "" for none; never follows the base.
    virtual const char* getRaw(int index) const = 0;

    // Index in decimal, into buffer of at least 12 characters.
    static const char* formatIndex(int index, char* buffer);

private:
    CNameList(const CNameList&) = delete;
    CNameList& operator=(const CNameList&) = delete;

    void assureValidTitle();

    CString m_strTitle;
    int m_bDynamic;
    CNameList* m_pBasedOn;
};
