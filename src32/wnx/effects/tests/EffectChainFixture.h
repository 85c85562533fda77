// Effect inserts and loops for the tests, in place of the sound-card
// driver's: each chain entry is a real plug-in filter created by its class
// id (the effect module registered beside the test), so its pages, state and
// presets are the filter's own. The factory offers the effect module's
// reverb/chorus filter.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <utility>
#include <vector>

#include "audio/engine/driver/FxInterfaces.h"
#include "src32/wnx/effects/plugins/PlugInList.h"

namespace fxtest
{

// Supplies tests with effect chains that hold real filters but need no audio driver. Factory hands
// out Insert and Loop objects; each owns a FilterChain by value, and that chain creates a filter
// through COM from the class id in the info record it is given. COM must therefore be initialised
// and the filter's class registered before anything is inserted. The chain keeps the reference to
// each filter until the entry is removed or the chain is destroyed. Calls other than the COM ones
// report 1 for success and 0 for refusal.
inline FxPlugInInfo EffectrixInfo()
{
    FxPlugInInfo info = {};
    info.clsid = kAcceptedPlugInClsid;
    std::strcpy(info.szName, "QFX Audio Effects Pack");
    info.bInsert = 1;
    info.bLoop = 1;
    return info;
}

class FilterChain : public IFxChain
{
public:
    // Gives up the chain's references, so the chain has to be destroyed while COM is still
    // initialised.
    ~FilterChain() { RemoveAll(); }
    int STDMETHODCALLTYPE GetCount() override { return static_cast<int>(m_entries.size()); }
    int STDMETHODCALLTYPE Insert(int index, const FxPlugInInfo* info) override
    {
        IUnknown* filter = nullptr;
        // The index is checked before the filter is created, so a refused call leaves no reference
        // behind. An index equal to the count is allowed and appends.
        if (!info || index < 0 || index > GetCount() ||
            FAILED(::CoCreateInstance(info->clsid, nullptr, CLSCTX_INPROC_SERVER, kPlugInFilterIid,
                                      reinterpret_cast<void**>(&filter))))
            return 0;
        m_entries.insert(m_entries.begin() + index, std::make_pair(*info, filter));
        return 1;
    }
    int STDMETHODCALLTYPE Remove(int index) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        // Release comes before erase, because erase drops the only pointer the chain has.
        m_entries[index].second->Release();
        m_entries.erase(m_entries.begin() + index);
        return 1;
    }
    int STDMETHODCALLTYPE GetPlugInInfo(int index, FxPlugInInfo* info) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        *info = m_entries[index].first;
        return 1;
    }
    // The pointer is lent without AddRef: the caller must not release it, and it can go stale once
    // the entry is removed.
    int STDMETHODCALLTYPE GetPlugInObject(int index, IUnknown** object) override
    {
        if (index < 0 || index >= GetCount())
            return 0;
        *object = m_entries[index].second;
        return 1;
    }
    int STDMETHODCALLTYPE Move(int, IFxChain*, int) override { return 0; }
    void STDMETHODCALLTYPE RemoveAll() override
    {
        // Removing from the back keeps the index valid and shifts no entries.
        while (GetCount() > 0)
            Remove(GetCount() - 1);
    }
    int STDMETHODCALLTYPE InsertEntry(int, FxPlugInInstance*) override { return 0; }

private:
    std::vector<std::pair<FxPlugInInfo, IUnknown*>> m_entries;
};

// Reference-counted base for both kinds of chain owner. It answers to IID_IUnknown only.
template <class Interface>
class ChainObject : public Interface
{
public:
    virtual ~ChainObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown))
        {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    // Points into this object, so the chain is usable only while its owner is alive.
    IFxChain* STDMETHODCALLTYPE GetChain() override { return &m_chain; }

protected:
    FilterChain m_chain;
    // Starts at 1 for the creator, which is why the factory returns new objects without calling
    // AddRef.
    ULONG m_refs = 1;
    // Holds the insert's value in Insert and the post-fader setting in Loop.
    int m_value = 0;
};

class Insert : public ChainObject<IFxInsert>
{
public:
    int STDMETHODCALLTYPE SetValue(int value) override { return m_value = value; }
    int STDMETHODCALLTYPE GetValue() override { return m_value; }
};

class Loop : public ChainObject<IFxLoop>
{
public:
    int STDMETHODCALLTYPE SetPostFader(int value) override { return m_value = value; }
    int STDMETHODCALLTYPE GetPostFader() override { return m_value; }
    int STDMETHODCALLTYPE SetReturnChannel(int output) override { return m_return = output; }
    int STDMETHODCALLTYPE GetReturnChannel() override { return m_return; }

private:
    int m_return = 0;
};

class Factory : public IFxFactory
{
public:
    int STDMETHODCALLTYPE GetCount() override { return 1; }
    int STDMETHODCALLTYPE GetInfo(int index, FxPlugInInfo* info) override
    {
        if (index != 0 || !info)
            return 0;
        *info = EffectrixInfo();
        return 1;
    }
    int STDMETHODCALLTYPE CreateInsert(IFxInsert** insert) override
    {
        *insert = new Insert;
        return 1;
    }
    int STDMETHODCALLTYPE CreateLoop(IFxLoop** loop) override
    {
        *loop = new Loop;
        return 1;
    }
    int STDMETHODCALLTYPE GetMaxLoops() override { return 4; }
};

} // namespace fxtest
