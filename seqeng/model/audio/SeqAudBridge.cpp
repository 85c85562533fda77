// CSeqAudBridge: life and effects.
#include "seqeng/model/audio/SeqAudBridge.h"

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "util/memory/UtilHeap.h"

namespace
{
// A factory given by UseFxFactory, and the loop count, asked once.
bool g_bFactoryGiven = false;
// Null is a valid choice, meaning no effects, so the flag and not this pointer tells whether a
// factory was given.
IFxFactory* g_pGivenFactory = nullptr;
// Below 0 means not asked yet; 0 is an answer and is kept.
int g_nLoopCount = -1;

int LoopCountOf(IFxFactory* factory)
{
    const int count = factory ? factory->GetMaxLoops() : 0;
    // Never negative, so the result cannot be taken for the "not asked" mark.
    return count > 0 ? count : 0;
}
}

// Since this is noexcept, a null result makes the new expression yield null without running the
// constructor, which is what Create and CreateCopy test for.
void* CSeqAudBridge::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CSeqAudBridge::operator delete(void* block) noexcept
{
    UtilFree(block);
}

IFxFactory* CSeqAudBridge::GetFxFactory()
{
    if (g_bFactoryGiven)
        return g_pGivenFactory;
    IFxFactory* factory = nullptr;
    return AudGetFxFactory(&factory) ? factory : nullptr;
}

int CSeqAudBridge::GetFxLoopCount()
{
    if (g_nLoopCount < 0)
        g_nLoopCount = LoopCountOf(GetFxFactory());
    return g_nLoopCount;
}

void CSeqAudBridge::UseFxFactory(IFxFactory* factory)
{
    g_bFactoryGiven = true;
    g_pGivenFactory = factory;
    // Replaces the cached count at once; bridges that already exist keep the slot array they were
    // made with.
    g_nLoopCount = LoopCountOf(factory);
}

void CSeqAudBridge::UseAudioEngineFxFactory()
{
    g_bFactoryGiven = false;
    g_pGivenFactory = nullptr;
    g_nLoopCount = -1;
}

// Leaves the loop array empty; Create and CreateCopy must call allocLoopSlots before the bridge is
// handed out.
CSeqAudBridge::CSeqAudBridge(CSeq* song)
    : m_pSeq(song), m_audTracks(16, 0), m_inserts(16, 0), m_apLoops(nullptr), m_nLoopSlots(0)
{
}

CSeqAudBridge::~CSeqAudBridge()
{
    for (int i = 0; i < m_audTracks.GetCount(); ++i)
    {
        CAudTrack* audTrack = m_audTracks.GetAt(i);
        // The clips belong to the song's events.
        audTrack->RemoveAll();
        delete audTrack;
    }
    // Each dictionary entry and each filled slot holds one reference, which is given back here.
    for (int i = 0; i < m_inserts.GetCount(); ++i)
        m_inserts.GetAt(i)->Release();
    for (int i = 0; i < m_nLoopSlots; ++i)
        if (m_apLoops[i])
            m_apLoops[i]->Release();
    UtilFree(m_apLoops);
}

int CSeqAudBridge::allocLoopSlots()
{
    // The audio engine reads MaxFxLoops entries whatever the loop count.
    const int count = GetFxLoopCount();
    m_nLoopSlots = count > CAudTransport::MaxFxLoops ? count : static_cast<int>(CAudTransport::MaxFxLoops);
    m_apLoops = static_cast<IFxLoop**>(UtilAllocZero(m_nLoopSlots * sizeof(IFxLoop*)));
    // With no slots the destructor's loop does not touch the missing array, so a half-made bridge
    // can be deleted.
    if (!m_apLoops)
        m_nLoopSlots = 0;
    return m_apLoops != nullptr;
}

// The smaller of the two, since UseFxFactory may have raised the count after this bridge's array
// was allocated.
int CSeqAudBridge::loopsInUse() const
{
    const int count = GetFxLoopCount();
    return count < m_nLoopSlots ? count : m_nLoopSlots;
}

CSeqAudBridge* CSeqAudBridge::Create(CSeq* song)
{
    CSeqAudBridge* bridge = new CSeqAudBridge(song);
    if (!bridge)
        return nullptr;
    if (!bridge->allocLoopSlots())
    {
        delete bridge;
        return nullptr;
    }
    IFxFactory* factory = GetFxFactory();
    for (int i = 0; factory && i < bridge->loopsInUse(); ++i)
    {
        IFxLoop* loop = nullptr;
        // A loop that cannot be made leaves its slot null and does not fail the song; GetFxLoop
        // with create tries again later.
        if (factory->CreateLoop(&loop))
            bridge->m_apLoops[i] = loop;
    }
    return bridge;
}

CSeqAudBridge* CSeqAudBridge::CreateCopy(CSeq* song) const
{
    CSeqAudBridge* copy = new CSeqAudBridge(song);
    if (!copy)
        return nullptr;
    if (!copy->allocLoopSlots())
    {
        delete copy;
        return nullptr;
    }
    for (int i = 0; i < m_inserts.GetCount(); ++i)
    {
        int number;
        IFxInsert* insert;
        m_inserts.GetAt(i, &number, &insert);
        if (!copy->m_inserts.Add(number, insert))
        {
            delete copy;
            return nullptr;
        }
        // Added only once the copy has the entry. If Add fails, deleting the copy releases exactly
        // the inserts entered so far, each with its own reference.
        insert->AddRef();
    }
    // Goes through all slots, not just those in use, so loops beyond the present count are shared
    // too.
    for (int i = 0; i < m_nLoopSlots && i < copy->m_nLoopSlots; ++i)
    {
        copy->m_apLoops[i] = m_apLoops[i];
        if (m_apLoops[i])
            m_apLoops[i]->AddRef();
    }
    return copy;
}

void CSeqAudBridge::Destroy(CSeqAudBridge* bridge)
{
    delete bridge;
}

CAudTrack* CSeqAudBridge::GetAudTrack(int trackNumber) const
{
    CAudTrack* audTrack = nullptr;
    m_audTracks.Lookup(trackNumber, &audTrack);
    return audTrack;
}

int CSeqAudBridge::GetFxLoop(int index, IFxLoop** pLoop, IFxChain** pChain, int create)
{
    if (index < 0 || index >= loopsInUse())
        return 0;
    // A reference to the array entry, so the assignment below fills the slot the audio engine
    // reads.
    IFxLoop*& slot = m_apLoops[index];
    if (!slot)
    {
        IFxFactory* factory = GetFxFactory();
        IFxLoop* loop = nullptr;
        // Nothing is stored and the output pointers are left untouched when there is no loop to
        // give.
        if (!create || !factory || !factory->CreateLoop(&loop) || !loop)
            return 0;
        slot = loop;
    }
    if (pLoop)
        *pLoop = slot;
    if (pChain)
        *pChain = slot->GetChain();
    return 1;
}

int CSeqAudBridge::GetFxInsert(int trackNumber, IFxInsert** pInsert, IFxChain** pChain, int create)
{
    IFxInsert* insert = nullptr;
    if (!m_inserts.Lookup(trackNumber, &insert))
    {
        IFxFactory* factory = GetFxFactory();
        if (!create || !factory || !factory->CreateInsert(&insert) || !insert)
            return 0;
        // On success the dictionary keeps the reference that came with the new insert; on failure
        // nothing else holds it, so it is released.
        if (!m_inserts.Add(trackNumber, insert))
        {
            insert->Release();
            return 0;
        }
    }
    if (pInsert)
        *pInsert = insert;
    if (pChain)
        *pChain = insert->GetChain();
    return 1;
}
