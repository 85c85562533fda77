// The piano roll's key names and drum mode. By default they follow the
// instrument assigned to the track's port and channel, at the bank and patch
// in effect on the track at the time asked for (Now as it moves); the
// "NoteNameList" dialog lets the user choose a list and drum mode instead.
#include <cstdio>

#include "seqeng/model/instruments/DiatonicNoteNames.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/NameListSet.h"
#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/instruments/NameList.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

CNameList* CNoteView::NoteNames() const
{
    // The instrument definitions own the lists, and the instrument editor
    // may delete one while a view shows it: only a list the definitions
    // still hold is read.
    const CNameListSet* lists = SeqGetTheNoteNames();
    if (!m_pNoteNames || !lists)
        return nullptr;
    for (int i = 0; i < lists->GetCount(); ++i)
        if (lists->GetAt(i) == m_pNoteNames)
            return m_pNoteNames;
    return nullptr;
}

void CNoteView::UpdateNoteNames(long tick, bool resetFinder, bool* namesChanged, bool* drumChanged)
{
    if (namesChanged)
        *namesChanged = false;
    if (drumChanged)
        *drumChanged = false;
    if (resetFinder)
        m_findBankPatch.Invalidate();
    if (m_pNoteNames && !NoteNames())
    {
        // A deleted list is let go of; the assigned instrument's list
        // replaces it below, or the keys go back to their pitch names.
        m_pNoteNames = nullptr;
        if (namesChanged)
            *namesChanged = true;
    }
    if (!m_bUseAssigned || !m_pTrack)
        return;
    const int channel = m_pTrack->GetChan() >= 0 ? m_pTrack->GetChan() : 0;
    CInstrument* instrument = CTheInstrMap::Get(m_pTrack->GetPort(), channel);
    if (!instrument)
        return;
    CIntToTrackPtrDict tracks;
    tracks.Add(m_pTrack->GetTrackNumber(), m_pTrack);
    CMultiStream merged(tracks);
    merged.Rebuild(0);
    m_findBankPatch.FindBankPatch(*m_pTrack, merged, tick < 0 ? 0 : tick);
    const int bank = m_findBankPatch.GetBank();
    const int patch = m_findBankPatch.GetPatch();
    CNameList* names = instrument->GetNoteNameList(bank, patch);
    if (names != m_pNoteNames)
    {
        m_pNoteNames = names;
        if (namesChanged)
            *namesChanged = true;
    }
    const int drum = instrument->GetIsDrum(bank, patch) ? 1 : 0;
    if (drum != m_bDrumMode)
    {
        // Drum hits are short: a drawn note is at most a thirty-second.
        const int drumLength = m_nPPQ / 8;
        if (drum && m_wDefDuration > drumLength)
            m_wDefDuration = static_cast<uint16_t>(drumLength);
        m_bDrumMode = drum;
        if (drumChanged)
            *drumChanged = true;
    }
}

void CNoteView::RefreshNoteNames(long tick, bool resetFinder)
{
    bool namesChanged = false, drumChanged = false;
    UpdateNoteNames(tick, resetFinder, &namesChanged, &drumChanged);
    if (namesChanged && m_hwndKeys)
        ::InvalidateRect(m_hwndKeys, nullptr, TRUE);
    if (drumChanged && m_hwndNotes)
        ::InvalidateRect(m_hwndNotes, nullptr, TRUE);
}

bool CNoteView::ShowsPiano() const
{
    const CNameList* names = NoteNames();
    return !names || names->IsDiatonicNoteNames();
}

int CNoteView::KeySignatureAt(long tick) const
{
    if (!CurrentSeq)
        return 0;
    const CMeterMap& meters = *CurrentSeq->GetMeterMap();
    int signature = meters.GetAt(meters.IndexForTime(tick)).GetKeySig();
    // A track transposed by other than whole octaves is spelled in the key
    // it sounds in.
    const int offset = m_pTrack ? m_pTrack->GetKeyPlus() : 0;
    if (offset % 12 != 0)
        signature = (offset * 5 + signature + 1206) % 12 - 6;
    return signature;
}

void CNoteView::GetKeyName(int key, char* text, int size, long tick) const
{
    if (size <= 0)
        return;
    text[0] = '\0';
    const char* name = nullptr;
    char pitch[16] = "";
    const CNameList* names = NoteNames();
    if (names && names->IsDiatonicNoteNames())
        name = static_cast<const CDiatonicNoteNames*>(names)->Get(key, CEvent::SpellFromKey, KeySignatureAt(tick));
    else if (names)
        name = names->Get(key);
    else if (NoteName(key, KeySignatureAt(tick), pitch, 0))
        name = pitch;
    std::snprintf(text, static_cast<size_t>(size), "%s", name ? name : "");
}
