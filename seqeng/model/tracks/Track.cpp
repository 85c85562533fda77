// CTrack: life, copies and moves between songs and numbers.
#include "seqeng/model/tracks/Track.h"

#include <cstring>
#include <utility>
#include <vector>

#include "util/memory/UtilHeap.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/PercLayout.h"

namespace
{
// The number of a track not yet entered in a song.
const int NoTrackNumber = -13;
}

// Because this is noexcept, a null result makes the new expression yield null without running the
// constructor; the null test in Create relies on that.
void* CTrack::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CTrack::operator delete(void* block) noexcept
{
    UtilFree(block);
}

// A track starts without a song, which turns mirror into a no-op; SwapPropsWith relies on this for
// its temporary. Channel, volume, pan, bank and patch start at -1 for not set, and a cached length
// of -1 means not counted yet.
CTrack::CTrack()
    : m_pSeq(nullptr),
      m_streams(128, 0),
      m_nNumber(NoTrackNumber),
      m_nPort(0),
      m_nChan(-1),
      m_lTimePlus(0),
      m_nVolume(-1),
      m_nPan(-1),
      m_bMute(0),
      m_bArchived(0),
      m_nKeyPlus(0),
      m_nVelPlus(0),
      m_nBankSelMethod(0),
      m_nBank(-1),
      m_nPatch(-1),
      m_nCachedLength(-1),
      m_pPercLayout(nullptr)
{
}

CTrack::~CTrack()
{
    CPercLayout::Destroy(m_pPercLayout);
}

CTrack* CTrack::Create(CSeq* song, int number)
{
    if (!song)
        return nullptr;
    CTrack* track = new CTrack();
    if (!track)
        return nullptr;
    // Song and number are filled in before the track is entered, so the dictionary does not
    // receive a track that lacks them.
    track->m_pSeq = song;
    track->m_nNumber = number;
    if (!song->GetTracks()->Add(number, track))
    {
        // This is a plain delete because Destroy would report the number to the song's bridge as
        // destroyed, although the number may belong to another track.
        delete track;
        return nullptr;
    }
    return track;
}

// The copy keeps this track's number, so the call fails for a song where that number is in use,
// this track's own song included while it is entered there.
CTrack* CTrack::CreateCopy(CSeq* song, ECopyStreams streams, ECopyProps props) const
{
    CTrack* copy = Create(song, m_nNumber);
    if (!copy)
        return nullptr;
    if (props == CopyPropsAll)
        CopyPropsTo(copy);
    if (streams != CopyStreamsNone)
    {
        const CStream::ECopyEvents events = streams == CopyStreamsLink ? CStream::CopyEventsLink : CStream::CopyEventsCopy;
        for (int i = 0; i < m_streams.GetCount(); ++i)
        {
            if (!m_streams.GetAt(i)->CreateCopy(copy, events, CStream::CopyPropsAll))
            {
                // Destroy also frees the streams copied so far and takes the copy out of the
                // song's dictionary again.
                Destroy(copy);
                return nullptr;
            }
        }
    }
    return copy;
}

// The bridge is told first, before the track leaves the song's dictionary; then the layout and the
// streams go, and the object itself last. A track without a song skips the bridge and the
// dictionary.
void CTrack::Destroy(CTrack* track)
{
    if (!track)
        return;
    CSeq* song = track->m_pSeq;
    if (song)
    {
        if (CSeqAudBridge* bridge = song->GetSeqAudBridge())
            bridge->OnTrackDestroyed(track->m_nNumber);
        CTrack* held = nullptr;
        // The entry is removed only when it is this very track, since another one may stand under
        // the same number.
        if (song->GetTracks()->Lookup(track->m_nNumber, &held) && held == track)
            song->GetTracks()->Remove(track->m_nNumber);
    }
    CPercLayout::Destroy(track->m_pPercLayout);
    // The destructor destroys m_pPercLayout too, so the pointer is cleared to keep the layout from
    // being freed twice.
    track->m_pPercLayout = nullptr;
    // From the last stream back: each one then finds itself at the end of
    // the list, so freeing many streams takes time in proportion to them.
    while (!track->m_streams.IsEmpty())
    {
        const int last = track->m_streams.GetCount() - 1;
        CStream* stream = track->m_streams.GetAt(last);
        // A stream listed here but parented elsewhere would not take itself
        // out of this list.
        if (stream->GetParentTrack() != track || stream->GetIsRecordStream() != CStream::RecordInTrack)
            track->m_streams.RemoveAt(last);
        CStream::Destroy(stream);
    }
    track->m_streams.RemoveAll();
    delete track;
}

// The fields are assigned directly, which leaves out the side effects of the setters: SetPort, for
// one, could mute the destination or replace its bank select method.
void CTrack::CopyPropsTo(CTrack* dest) const
{
    if (!dest || dest == this)
        return;
    dest->m_strName = m_strName;
    dest->m_nPort = m_nPort;
    dest->m_nChan = m_nChan;
    dest->m_lTimePlus = m_lTimePlus;
    dest->m_nVolume = m_nVolume;
    dest->m_nPan = m_nPan;
    dest->m_bMute = m_bMute;
    dest->m_bArchived = m_bArchived;
    dest->m_nKeyPlus = m_nKeyPlus;
    dest->m_nVelPlus = m_nVelPlus;
    dest->m_nBankSelMethod = m_nBankSelMethod;
    dest->m_nBank = m_nBank;
    dest->m_nPatch = m_nPatch;
    dest->m_staveConfig = m_staveConfig;
    // Each track frees its own layout, so dest needs a clone. When there is no layout, or memory
    // is too short to clone it, dest ends up with none.
    dest->SetPercLayout(m_pPercLayout ? m_pPercLayout->CreateClone() : nullptr);
    dest->mirror(CSeqAudBridge::PropMute | CSeqAudBridge::PropArchive | CSeqAudBridge::PropPort |
                 CSeqAudBridge::PropVelPlus);
}

void CTrack::SwapPropsWith(CTrack* other)
{
    if (!other || other == this)
        return;
    // The exchange is three full copies through a track on the stack. Having no song, it mirrors
    // nothing, and its destructor frees the layout clone it was given.
    CTrack temporary;
    CopyPropsTo(&temporary);
    other->CopyPropsTo(this);
    temporary.CopyPropsTo(other);
}

namespace
{
bool SamePercLayouts(const CPercLayout* a, const CPercLayout* b)
{
    // Two missing layouts are the same; a missing one differs from an existing one, even an empty
    // one.
    if (!a || !b)
        return a == b;
    const long length = a->FlatLength();
    if (length != b->FlatLength())
        return false;
    // Both lengths are equal by now, so the images can be compared byte for byte, defaults
    // included.
    std::vector<unsigned char> imageA(static_cast<size_t>(length)), imageB(static_cast<size_t>(length));
    a->SaveToFlat(imageA.data());
    b->SaveToFlat(imageB.data());
    return imageA == imageB;
}

template <class T> void TrackSwapIf(unsigned which, unsigned bit, T& a, T& b)
{
    if (which & bit)
        std::swap(a, b);
}
} // namespace

// Builds a mask that can be handed to the selective SwapPropsWith: tracks that differ only in
// volume and mute give 0x10 | 0x40 = 0x50. A null other, or the track itself, gives 0.
unsigned CTrack::DiffProps(const CTrack* other) const
{
    if (!other || other == this)
        return 0;
    unsigned differ = 0;
    if (std::strcmp(m_strName, other->m_strName) != 0)
        differ |= PropName;
    differ |= m_nPort != other->m_nPort ? PropPort : 0;
    differ |= m_nChan != other->m_nChan ? PropChan : 0;
    differ |= m_lTimePlus != other->m_lTimePlus ? PropTimePlus : 0;
    differ |= m_nVolume != other->m_nVolume ? PropVolume : 0;
    differ |= m_nPan != other->m_nPan ? PropPan : 0;
    differ |= m_bMute != other->m_bMute ? PropMute : 0;
    differ |= m_bArchived != other->m_bArchived ? PropArchive : 0;
    differ |= m_nKeyPlus != other->m_nKeyPlus ? PropKeyPlus : 0;
    differ |= m_nVelPlus != other->m_nVelPlus ? PropVelPlus : 0;
    differ |= m_nBankSelMethod != other->m_nBankSelMethod ? PropBankSelectMethod : 0;
    differ |= m_nBank != other->m_nBank ? PropBank : 0;
    differ |= m_nPatch != other->m_nPatch ? PropPatch : 0;
    if (m_staveConfig.GetClef() != other->m_staveConfig.GetClef() ||
        m_staveConfig.GetSplitKey() != other->m_staveConfig.GetSplitKey())
        differ |= PropStaveConfig;
    if (!SamePercLayouts(m_pPercLayout, other->m_pPercLayout))
        differ |= PropPercLayout;
    return differ;
}

// Exchanges the chosen fields in place, so a second call with the same mask puts both tracks back.
// The layout pointers change hands without cloning, unlike in the full swap.
void CTrack::SwapPropsWith(CTrack* other, unsigned which)
{
    if (!other || other == this || !which)
        return;
    if (which & PropName)
    {
        const CString name = m_strName;
        m_strName = other->m_strName;
        other->m_strName = name;
    }
    TrackSwapIf(which, PropPort, m_nPort, other->m_nPort);
    TrackSwapIf(which, PropChan, m_nChan, other->m_nChan);
    TrackSwapIf(which, PropTimePlus, m_lTimePlus, other->m_lTimePlus);
    TrackSwapIf(which, PropVolume, m_nVolume, other->m_nVolume);
    TrackSwapIf(which, PropPan, m_nPan, other->m_nPan);
    TrackSwapIf(which, PropMute, m_bMute, other->m_bMute);
    TrackSwapIf(which, PropArchive, m_bArchived, other->m_bArchived);
    TrackSwapIf(which, PropKeyPlus, m_nKeyPlus, other->m_nKeyPlus);
    TrackSwapIf(which, PropVelPlus, m_nVelPlus, other->m_nVelPlus);
    TrackSwapIf(which, PropBankSelectMethod, m_nBankSelMethod, other->m_nBankSelMethod);
    TrackSwapIf(which, PropBank, m_nBank, other->m_nBank);
    TrackSwapIf(which, PropPatch, m_nPatch, other->m_nPatch);
    TrackSwapIf(which, PropStaveConfig, m_staveConfig, other->m_staveConfig);
    // Each track keeps owning the layout it holds afterwards.
    TrackSwapIf(which, PropPercLayout, m_pPercLayout, other->m_pPercLayout);
    // The audio side follows what it mirrors.
    int mirrored = 0;
    // EProp and the bridge's property bits are separate enumerations, so each bit is translated by
    // name instead of passing which along.
    mirrored |= (which & PropMute) ? CSeqAudBridge::PropMute : 0;
    mirrored |= (which & PropArchive) ? CSeqAudBridge::PropArchive : 0;
    mirrored |= (which & PropPort) ? CSeqAudBridge::PropPort : 0;
    mirrored |= (which & PropVelPlus) ? CSeqAudBridge::PropVelPlus : 0;
    if (mirrored)
    {
        // Both tracks already hold their new values when they are handed to their bridges.
        mirror(mirrored);
        other->mirror(mirrored);
    }
}

void CTrack::SetParentSeq(CSeq* song)
{
    if (!song || song == m_pSeq)
        return;
    // Entering the new song comes first: if it refuses, the track is still whole in its old song.
    if (!song->GetTracks()->Add(m_nNumber, this))
        return;
    CSeq* old = m_pSeq;
    if (old)
    {
        CTrack* held = nullptr;
        if (old->GetTracks()->Lookup(m_nNumber, &held) && held == this)
            old->GetTracks()->Remove(m_nNumber);
    }
    m_pSeq = song;
    CSeqAudBridge* from = old ? old->GetSeqAudBridge() : nullptr;
    CSeqAudBridge* to = song->GetSeqAudBridge();
    // The audio track is exchanged only when both songs have a bridge; otherwise the move ends
    // with the dictionaries.
    if (from && to)
        from->ExchangeAudTrack(to, m_nNumber);
}

void CTrack::SetTrackNumber(int n)
{
    if (n == m_nNumber || !m_pSeq)
        return;
    CIntToTrackPtrDict* tracks = m_pSeq->GetTracks();
    CTrack* held = nullptr;
    // The song must list this very track under its current number, and n must be free; otherwise
    // nothing changes.
    if (!tracks->Lookup(m_nNumber, &held) || held != this || tracks->Lookup(n, nullptr))
        return;
    // The track is briefly listed under both numbers. Adding before removing means that a failed
    // Add leaves it under the old one.
    if (!tracks->Add(n, this))
        return;
    tracks->Remove(m_nNumber);
    const int old = m_nNumber;
    m_nNumber = n;
    // The bridge finds its audio track by number, so it has to learn of the change or later
    // lookups with n would miss it.
    if (CSeqAudBridge* bridge = m_pSeq->GetSeqAudBridge())
        bridge->OnTrackNumberChanged(old, n);
}

void CTrack::SetPercLayout(CPercLayout* layout)
{
    // Setting the layout already held must do nothing, or it would be freed and then stored again.
    if (layout == m_pPercLayout)
        return;
    CPercLayout::Destroy(m_pPercLayout);
    m_pPercLayout = layout;
}

CAudTrack* CTrack::GetAudTrack() const
{
    CSeqAudBridge* bridge = m_pSeq ? m_pSeq->GetSeqAudBridge() : nullptr;
    return bridge ? bridge->GetAudTrack(m_nNumber) : nullptr;
}

// Without a song or a bridge the result is 0 and the out-pointers are left untouched.
int CTrack::GetFxInsert(IFxInsert** pInsert, IFxChain** pChain, int create)
{
    CSeqAudBridge* bridge = m_pSeq ? m_pSeq->GetSeqAudBridge() : nullptr;
    return bridge ? bridge->GetFxInsert(m_nNumber, pInsert, pChain, create) : 0;
}

// Does nothing for a track without a song or a song without a bridge, so callers need not test for
// either.
void CTrack::mirror(int props) const
{
    CSeqAudBridge* bridge = m_pSeq ? m_pSeq->GetSeqAudBridge() : nullptr;
    if (bridge)
        bridge->MirrorTrackProps(this, props);
}
