// The tests' own effect factory, standing in for the sound-card driver's:
// inserts and loops are reference-counted COM objects with a chain of
// plug-ins; a plug-in is installed when the factory knows its class, and
// keeps a text as its state, saved and loaded through IPersistStream.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/driver/FxInterfaces.h"

namespace FxTest
{
// Objects alive, to show that every reference taken is released.
inline int& LiveObjects()
{
    // A static inside an inline function is one object for the whole program, so all test sources
    // share this count. It is a plain int, so objects must not be made or released on several
    // threads at once.
    static int count = 0;
    return count;
}

inline GUID PlugInClass(int n)
{
    // Only the first field depends on n, so different numbers give different classes: n = 2 gives
    // 0x7A000002.
    GUID id = {0x7A000000u + static_cast<unsigned>(n), 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    return id;
}

inline FxPlugInInfo PlugInInfo(int n, const char* name)
{
    FxPlugInInfo info = {};
    info.clsid = PlugInClass(n);
    // The structure was zeroed above and at most size - 1 characters are copied, so a name that is
    // too long is cut but still ends in a zero.
    std::strncpy(info.szName, name, sizeof info.szName - 1);
    info.bInsert = 1;
    info.bLoop = 1;
    return info;
}

// A new object already holds one reference, which belongs to whoever created it, so no AddRef
// follows the new and one Release balances it.
template <class Interface>
class RefCounted : public Interface
{
public:
    RefCounted() { ++LiveObjects(); }
    // Virtual, so that delete this in Release runs the derived destructor too; for an insert or
    // loop that also destroys its chain.
    virtual ~RefCounted() { --LiveObjects(); }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because m_refs no longer exists after the delete.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG Refs() const { return m_refs; }

private:
    ULONG m_refs = 1;
};

class PlugIn : public RefCounted<IPersistStream>
{
public:
    explicit PlugIn(const FxPlugInInfo& info) : info(info) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStream))
        {
            *out = static_cast<IPersistStream*>(this);
            // The pointer handed out carries a reference of its own, which the caller must
            // release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = info.clsid;
        return S_OK;
    }
    // S_OK means changed since the last save, so a caller that asks first will always save.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override
    {
        // Replaces the old state and reads to the end of the stream in pieces: 150 bytes arrive as
        // 64, 64 and 22, then a read of 0 ends the loop. The stream must therefore hold nothing
        // after the state.
        state.clear();
        char buffer[64];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0)
            state.append(buffer, got);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL) override
    {
        // Fails before anything reaches the stream, so the stream stays as it was.
        if (failSave)
            return E_FAIL;
        ULONG written = 0;
        // Only the raw characters are written, with no length or end mark: "alpha" takes 5 bytes.
        return stream->Write(state.data(), static_cast<ULONG>(state.size()), &written);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override
    {
        size->QuadPart = state.size();
        return S_OK;
    }

    FxPlugInInfo info;
    std::string state;
    bool failSave = false;
};

// Holds one reference to each plug-in in it. The chain itself is not counted: it is a member of
// its insert or loop, and a pointer to it is valid only as long as that owner.
class Chain : public IFxChain
{
public:
    explicit Chain(const std::set<int>* installed) : m_installed(installed) {}
    ~Chain() { RemoveAll(); }

    int STDMETHODCALLTYPE GetCount() override { return static_cast<int>(plugIns.size()); }
    int STDMETHODCALLTYPE Insert(int index, const FxPlugInInfo* info) override
    {
        // An index equal to the count appends: with two plug-ins, 0 to 2 are accepted and 3 is
        // refused. A class that is not installed leaves the chain unchanged.
        if (index < 0 || index > GetCount() || !IsInstalled(info->clsid))
            return 0;
        // The chain takes over the first reference of the new object, so there is no AddRef.
        plugIns.insert(plugIns.begin() + index, new PlugIn(*info));
        return 1;
    }
    int STDMETHODCALLTYPE Remove(int index) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        // Gives up the chain's reference only; a plug-in that someone else still holds lives on
        // outside the chain.
        plugIns[index]->Release();
        plugIns.erase(plugIns.begin() + index);
        return 1;
    }
    int STDMETHODCALLTYPE GetPlugInInfo(int index, FxPlugInInfo* info) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        *info = plugIns[index]->info;
        return 1;
    }
    // No reference is added for the caller, who must call AddRef to keep the object beyond its
    // removal. On a bad index *object is not written.
    int STDMETHODCALLTYPE GetPlugInObject(int index, IUnknown** object) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        *object = plugIns[index];
        return 1;
    }
    int STDMETHODCALLTYPE Move(int, IFxChain*, int) override { return 0; }
    void STDMETHODCALLTYPE RemoveAll() override
    {
        // The vector holds raw pointers, so clearing it alone would leave the references
        // unreleased.
        for (PlugIn* p : plugIns)
            p->Release();
        plugIns.clear();
    }
    int STDMETHODCALLTYPE InsertEntry(int, FxPlugInInstance*) override { return 0; }

    // The index is not checked and must be below GetCount().
    PlugIn* At(int index) { return plugIns[index]; }

    std::vector<PlugIn*> plugIns;

private:
    bool IsInstalled(const GUID& id) const
    {
        for (int n : *m_installed)
            if (IsEqualGUID(id, PlugInClass(n)))
                return true;
        return false;
    }
    // Not owned: it points at the factory's set, so the factory must outlive the chain, and a
    // change to the set governs later insertions.
    const std::set<int>* m_installed;
};

class Insert : public RefCounted<IFxInsert>
{
public:
    explicit Insert(const std::set<int>* installed) : chain(installed) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFxInsert_Aud))
        {
            *out = static_cast<IFxInsert*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    IFxChain* STDMETHODCALLTYPE GetChain() override { return &chain; }
    int STDMETHODCALLTYPE SetValue(int v) override { return value = v; }
    int STDMETHODCALLTYPE GetValue() override { return value; }

    Chain chain;
    int value = 0;
};

class Loop : public RefCounted<IFxLoop>
{
public:
    explicit Loop(const std::set<int>* installed) : chain(installed) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFxLoop_Aud))
        {
            *out = static_cast<IFxLoop*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    IFxChain* STDMETHODCALLTYPE GetChain() override { return &chain; }
    int STDMETHODCALLTYPE SetPostFader(int v) override { return postFader = v; }
    int STDMETHODCALLTYPE GetPostFader() override { return postFader; }
    int STDMETHODCALLTYPE SetReturnChannel(int v) override { return returnChannel = v; }
    int STDMETHODCALLTYPE GetReturnChannel() override { return returnChannel; }

    Chain chain;
    int postFader = 0;
    int returnChannel = 0;
};

class Factory : public IFxFactory
{
public:
    // Plug-ins 1, 2 and 3 are installed.
    Factory() : installed{1, 2, 3} {}

    int STDMETHODCALLTYPE GetCount() override { return static_cast<int>(installed.size()); }
    // The class comes from the index, not from the set: index 0 gives class 1. This matches the
    // set while it holds 1 to n without gaps.
    int STDMETHODCALLTYPE GetInfo(int index, FxPlugInInfo* info) override
    {
        *info = PlugInInfo(index + 1, "plug-in");
        return 1;
    }
    // The caller receives the object's first reference and must release it.
    int STDMETHODCALLTYPE CreateInsert(IFxInsert** out) override
    {
        *out = new Insert(&installed);
        return 1;
    }
    int STDMETHODCALLTYPE CreateLoop(IFxLoop** out) override
    {
        *out = new Loop(&installed);
        return 1;
    }
    int STDMETHODCALLTYPE GetMaxLoops() override { return 4; }

    std::set<int> installed;
};
}
