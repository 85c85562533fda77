// CSeq: life, copies and the song-wide settings.
#include "seqeng/model/song/Seq.h"

#include "util/memory/UtilHeap.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

void* CSeq::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CSeq::operator delete(void* block) noexcept
{
    UtilFree(block);
}

CSeq::CSeq()
    : m_pBridge(nullptr),
      m_tracks(16, 0),
      m_sysxBanks(16, 0),
      m_pMeterMap(nullptr),
      m_pTempoMap(nullptr),
      m_bTempoMapShared(0),
      m_pMarkerMap(nullptr),
      m_lNow(0),
      m_bHasMoved(0),
      m_eClock(ClockInternal),
      m_nPPQ(DefaultSeqPPQ),
      m_nPPQDiv24(DefaultSeqPPQ / 24),
      m_nFileType(WorkFile),
      m_bMarkMIDI(0),
      m_strTitle("untitled"),
      m_bCommentsPopup(0),
      m_bTrackMuteChanged(0)
{
}

CSeq::~CSeq()
{
}

void CSeq::destroyParts()
{
    CMarkerMap::Destroy(m_pMarkerMap);
    m_pMarkerMap = nullptr;
    CMeterMap::Destroy(m_pMeterMap);
    m_pMeterMap = nullptr;
    if (!m_bTempoMapShared)
        CTempoMap::Destroy(m_pTempoMap);
    m_pTempoMap = nullptr;
    CSeqAudBridge::Destroy(m_pBridge);
    m_pBridge = nullptr;
}

CSeq* CSeq::Create()
{
    CSeq* song = new CSeq();
    if (!song)
        return nullptr;
    song->m_pBridge = CSeqAudBridge::Create(song);
    if (song->m_pBridge)
        song->m_pTempoMap = CTempoMap::Create(song);
    if (song->m_pTempoMap)
        song->m_pMeterMap = CMeterMap::Create(song);
    if (song->m_pMeterMap)
        song->m_pMarkerMap = CMarkerMap::Create(song);
    if (!song->m_pMarkerMap)
    {
        song->destroyParts();
        delete song;
        return nullptr;
    }
    return song;
}

void CSeq::Destroy(CSeq* song)
{
    if (!song || song->isPlaying())
        return;
    while (!song->m_tracks.IsEmpty())
        CTrack::Destroy(song->m_tracks.GetAt(0));
    while (!song->m_sysxBanks.IsEmpty())
        CSysxBank::Destroy(song->m_sysxBanks.GetAt(0));
    song->destroyParts();
    delete song;
}

CSeq* CSeq::CreateCopy() const
{
    CSeq* copy = Create();
    if (!copy)
        return nullptr;
    bool ok = true;
    CSeqAudBridge* bridge = m_pBridge ? m_pBridge->CreateCopy(copy) : nullptr;
    if (bridge)
    {
        CSeqAudBridge::Destroy(copy->m_pBridge);
        copy->m_pBridge = bridge;
    }
    else
        ok = false;
    for (int i = 0; ok && i < m_tracks.GetCount(); ++i)
        ok = m_tracks.GetAt(i)->CreateCopy(copy, CTrack::CopyStreamsCopy, CTrack::CopyPropsAll) != nullptr;
    for (int i = 0; ok && i < m_sysxBanks.GetCount(); ++i)
        ok = m_sysxBanks.GetAt(i)->CreateCopy(copy) != nullptr;
    if (ok)
    {
        // The copy owns copies of the maps, a shared tempo map included.
        CTempoMap* tempo = m_pTempoMap ? m_pTempoMap->CreateCopy(copy) : nullptr;
        CMeterMap* meter = m_pMeterMap ? m_pMeterMap->CreateCopy(copy) : nullptr;
        CMarkerMap* markers = m_pMarkerMap ? m_pMarkerMap->CreateCopy(copy) : nullptr;
        ok = tempo && meter && markers;
        if (ok)
        {
            CTempoMap::Destroy(copy->m_pTempoMap);
            CMeterMap::Destroy(copy->m_pMeterMap);
            CMarkerMap::Destroy(copy->m_pMarkerMap);
            copy->m_pTempoMap = tempo;
            copy->m_pMeterMap = meter;
            copy->m_pMarkerMap = markers;
        }
        else
        {
            CTempoMap::Destroy(tempo);
            CMeterMap::Destroy(meter);
            CMarkerMap::Destroy(markers);
        }
    }
    ok = ok && copy->m_bags.CopyFrom(m_bags);
    if (!ok)
    {
        Destroy(copy);
        return nullptr;
    }
    CopyPropsTo(copy);
    copy->m_pMeterMap->Recalc(0);
    // The tracks' clips were placed with the default tempo map: place them
    // again with the copied one.
    copy->m_pBridge->OnTempoMapRecalculated();
    return copy;
}

void CSeq::CopyPropsTo(CSeq* dest) const
{
    if (!dest || dest == this)
        return;
    dest->m_shuttleProps = m_shuttleProps;
    dest->m_inputProps = m_inputProps;
    dest->m_outputProps = m_outputProps;
    dest->m_metronome = m_metronome;
    dest->m_midiEcho = m_midiEcho;
    dest->m_lNow = m_lNow;
    dest->m_bHasMoved = m_bHasMoved;
    dest->m_eClock = m_eClock;
    dest->m_nPPQ = m_nPPQ;
    dest->m_nPPQDiv24 = m_nPPQDiv24;
    dest->m_nFileType = m_nFileType;
    dest->m_bMarkMIDI = m_bMarkMIDI;
    dest->m_strTitle = m_strTitle;
    dest->m_strSubTitle = m_strSubTitle;
    dest->m_strInstructions = m_strInstructions;
    dest->m_strAuthor = m_strAuthor;
    dest->m_strCopyright = m_strCopyright;
    dest->m_strKeywords = m_strKeywords;
    dest->m_strComments = m_strComments;
    dest->m_bCommentsPopup = m_bCommentsPopup;
}

void CSeq::SwapPropsWith(CSeq* other)
{
    if (!other || other == this)
        return;
    CSeq temporary;
    CopyPropsTo(&temporary);
    other->CopyPropsTo(this);
    temporary.CopyPropsTo(other);
}

void CSeq::ShareTempoMap(CTempoMap* map)
{
    if (!map || map == m_pTempoMap)
        return;
    if (!m_bTempoMapShared)
        CTempoMap::Destroy(m_pTempoMap);
    m_pTempoMap = map;
    m_bTempoMapShared = 1;
}

int CSeq::UnshareTempoMap()
{
    if (!m_bTempoMapShared)
        return 1;
    m_bTempoMapShared = 0;
    m_pTempoMap = CTempoMap::Create(this);
    return m_pTempoMap != nullptr;
}

int CSeq::GetTrackMuteChanged()
{
    const int changed = m_bTrackMuteChanged;
    m_bTrackMuteChanged = 0;
    return changed;
}
