// CSeq: life, copies and the song-wide settings.
#include "seqeng/model/song/Seq.h"

#include <cstring>
#include <utility>

#include "util/memory/UtilHeap.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/model/tracks/Track.h"

// Builds, copies and frees songs, and moves their settings between them. Because this operator is
// noexcept, a null block makes the new expression yield null without running the constructor,
// which Create checks. The constructor makes no parts and the destructor frees none: Create adds
// the bridge and maps, and Destroy empties the song before deleting it. CreateCopy starts from
// such a default song and replaces its parts one by one. DiffProps yields the bits that the
// selective SwapPropsWith takes, and m_bTempoMapShared decides throughout whether the tempo map is
// this song's to free.
void* CSeq::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CSeq::operator delete(void* block) noexcept
{
    UtilFree(block);
}

// Null part pointers let destroyParts run on a half-built song, and let SwapPropsWith keep a bare
// CSeq on the stack as a settings holder.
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

// Frees no maps, bridge, tracks or banks, so a song from Create must go through Destroy.
CSeq::~CSeq()
{
}

void CSeq::destroyParts()
{
    CMarkerMap::Destroy(m_pMarkerMap);
    m_pMarkerMap = nullptr;
    CMeterMap::Destroy(m_pMeterMap);
    m_pMeterMap = nullptr;
    // A shared map belongs to another song, so only the pointer to it is dropped.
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
    // Each part is made only when the one before it exists, so a marker map proves that all four
    // were made.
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
    // While the song plays the call does nothing, and the caller still has a live song.
    if (!song || song->isPlaying())
        return;
    // Index 0 is fetched anew on each pass, so the loop ends only if CTrack::Destroy takes the
    // track out of m_tracks. Tracks and banks go while the maps and the bridge still exist.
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
    // The bridge is replaced while the copy has no tracks yet, so the tracks are copied into a
    // song that already has its final bridge.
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
        // The three maps are taken over together or not at all. On failure those that were made
        // are freed here, and the copy keeps its default maps for Destroy to free.
        ok = tempo && meter && markers;
        if (ok)
        {
            // The copy comes from Create and shares no tempo map, so its default one is its own to
            // destroy.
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
    // Until CopyPropsTo the copy had the default PPQ, so the meter map is recalculated only after
    // it, from the start.
    copy->m_pMeterMap->Recalc(0);
    // The tracks' clips were placed with the default tempo map: place them
    // again with the copied one.
    copy->m_pBridge->OnTempoMapRecalculated();
    return copy;
}

// The PPQ is set as a bare number together with its 24th; unlike SetPPQ, this rescales no times.
// Now is taken from the stored m_lNow, not through GetNow.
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
    // The holder has no maps or bridge, so its destructor at the end of the scope has nothing of
    // either song to free.
    CSeq temporary;
    CopyPropsTo(&temporary);
    other->CopyPropsTo(this);
    temporary.CopyPropsTo(other);
}

namespace
{
// The settings records are plain ints and longs without padding.
template <class T> bool SameRecord(const T& a, const T& b)
{
    // Comparing whole records takes in fields added later, as long as they leave no padding, whose
    // bytes could differ between equal records.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T> void SwapIf(unsigned which, unsigned bit, T& a, T& b)
{
    if (which & bit)
        std::swap(a, b);
}

void SwapTextsIf(unsigned which, unsigned bit, CString& a, CString& b)
{
    if (!(which & bit))
        return;
    const CString kept = a;
    a = b;
    b = kept;
}
} // namespace

// A song whose title and PPQ alone differ gives 0x800 | 0x100 = 0x900. A null other or the song
// itself gives 0. m_nPPQDiv24 has no bit of its own, since the swap moves it under PropPPQ.
unsigned CSeq::DiffProps(const CSeq* other) const
{
    if (!other || other == this)
        return 0;
    unsigned differ = 0;
    differ |= SameRecord(m_shuttleProps, other->m_shuttleProps) ? 0 : PropShuttle;
    differ |= SameRecord(m_inputProps, other->m_inputProps) ? 0 : PropInput;
    differ |= SameRecord(m_outputProps, other->m_outputProps) ? 0 : PropOutput;
    differ |= SameRecord(m_metronome, other->m_metronome) ? 0 : PropMetronome;
    differ |= SameRecord(m_midiEcho, other->m_midiEcho) ? 0 : PropMidiEcho;
    differ |= m_lNow != other->m_lNow ? PropNow : 0;
    differ |= m_bHasMoved != other->m_bHasMoved ? PropHasMoved : 0;
    differ |= m_eClock != other->m_eClock ? PropClock : 0;
    differ |= m_nPPQ != other->m_nPPQ ? PropPPQ : 0;
    differ |= m_nFileType != other->m_nFileType ? PropFileType : 0;
    differ |= m_bMarkMIDI != other->m_bMarkMIDI ? PropMarkMIDI : 0;
    // The table holds references, so no text is copied for the comparison.
    const struct
    {
        const CString& mine;
        const CString& theirs;
        unsigned bit;
    } texts[] = {{m_strTitle, other->m_strTitle, PropTitle},
                 {m_strSubTitle, other->m_strSubTitle, PropSubTitle},
                 {m_strInstructions, other->m_strInstructions, PropInstructions},
                 {m_strAuthor, other->m_strAuthor, PropAuthor},
                 {m_strCopyright, other->m_strCopyright, PropCopyright},
                 {m_strKeywords, other->m_strKeywords, PropKeywords},
                 {m_strComments, other->m_strComments, PropComments}};
    for (const auto& text : texts)
        if (std::strcmp(text.mine, text.theirs) != 0)
            differ |= text.bit;
    differ |= m_bCommentsPopup != other->m_bCommentsPopup ? PropCommentsPopup : 0;
    return differ;
}

// Calling it again with the same songs and bits puts the settings back, which lets one call serve
// both undo and redo. A setting without its bit in which stays where it is.
void CSeq::SwapPropsWith(CSeq* other, unsigned which)
{
    if (!other || other == this || !which)
        return;
    SwapIf(which, PropShuttle, m_shuttleProps, other->m_shuttleProps);
    SwapIf(which, PropInput, m_inputProps, other->m_inputProps);
    SwapIf(which, PropOutput, m_outputProps, other->m_outputProps);
    SwapIf(which, PropMetronome, m_metronome, other->m_metronome);
    SwapIf(which, PropMidiEcho, m_midiEcho, other->m_midiEcho);
    SwapIf(which, PropNow, m_lNow, other->m_lNow);
    SwapIf(which, PropHasMoved, m_bHasMoved, other->m_bHasMoved);
    SwapIf(which, PropClock, m_eClock, other->m_eClock);
    SwapIf(which, PropPPQ, m_nPPQ, other->m_nPPQ);
    // Goes under the same bit as the PPQ, or the ticks per MIDI clock would no longer match it.
    SwapIf(which, PropPPQ, m_nPPQDiv24, other->m_nPPQDiv24);
    SwapIf(which, PropFileType, m_nFileType, other->m_nFileType);
    SwapIf(which, PropMarkMIDI, m_bMarkMIDI, other->m_bMarkMIDI);
    SwapTextsIf(which, PropTitle, m_strTitle, other->m_strTitle);
    SwapTextsIf(which, PropSubTitle, m_strSubTitle, other->m_strSubTitle);
    SwapTextsIf(which, PropInstructions, m_strInstructions, other->m_strInstructions);
    SwapTextsIf(which, PropAuthor, m_strAuthor, other->m_strAuthor);
    SwapTextsIf(which, PropCopyright, m_strCopyright, other->m_strCopyright);
    SwapTextsIf(which, PropKeywords, m_strKeywords, other->m_strKeywords);
    SwapTextsIf(which, PropComments, m_strComments, other->m_strComments);
    SwapIf(which, PropCommentsPopup, m_bCommentsPopup, other->m_bCommentsPopup);
}

void CSeq::ShareTempoMap(CTempoMap* map)
{
    if (!map || map == m_pTempoMap)
        return;
    // The song's own map is freed here, so pointers to it must not be kept across the call. A map
    // shared before is merely let go, and the new one must outlive its use in this song.
    if (!m_bTempoMapShared)
        CTempoMap::Destroy(m_pTempoMap);
    m_pTempoMap = map;
    m_bTempoMapShared = 1;
}

int CSeq::UnshareTempoMap()
{
    if (!m_bTempoMapShared)
        return 1;
    // The shared map is left to its owner. Clearing the flag makes the new map this song's own, so
    // destroyParts will free it.
    m_bTempoMapShared = 0;
    m_pTempoMap = CTempoMap::Create(this);
    return m_pTempoMap != nullptr;
}

// A second call returns 0 until SetTrackMuteChanged is called again, so only one reader sees each
// change.
int CSeq::GetTrackMuteChanged()
{
    const int changed = m_bTrackMuteChanged;
    m_bTrackMuteChanged = 0;
    return changed;
}
