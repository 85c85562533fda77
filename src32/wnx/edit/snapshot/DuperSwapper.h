// CDuperSwapper: the snapshot on which commands and several undo actions
// rest. It owns a shadow song that receives private copies of exactly the
// tracks, streams and maps of the live song that an edit may change; the
// edit works on the copies while the live song plays on, and one swap then
// exchanges each copy with the live object it came from. Undo and Redo swap
// again. Tracks and streams created or deleted by the edit have no
// counterpart: the swap moves them from one song to the other.
//
// The snapshot also keeps a clone of every open view's selection on the
// shadow song (its mirrors), so that each view's selection follows the
// events that change places.
#pragma once

#include "util/containers/TypedDict.h"
#include "src32/wnx/edit/selection/Selection.h"

class CSeq;
class CTrack;
class CStream;

class CDuperSwapper : public ISelectionAdviseSink
{
public:
    // A new snapshot of live with a mirror of every MDI view's selection;
    // null (nothing left behind) when memory is short.
    static CDuperSwapper* Create(CSeq* live);
    // Unregisters from the view selections, deletes the mirrors and destroys
    // the shadow song with whatever it holds.
    virtual ~CDuperSwapper();

    // Copies, each made at most once. False at the first failure; what was
    // copied so far stays in the snapshot.
    bool DupeTrack(int number, CTrack** shadow);
    bool DupeStream(CStream* live, CStream** shadow);
    bool DupeStreamWithLinks(CStream* live, CStream** shadow);
    bool DupeTempoMap();
    bool DupeMeterMap();
    bool DupeMarkerMap();
    bool DupeAudioStreams();

    // Tracks and streams without counterpart: made in the shadow song by the
    // edit, or live ones whose shadow copy the edit is about to destroy.
    void AddCreatedTrack(CTrack* shadow);
    void AddCreatedStream(CStream* shadow);
    void ForgetShadowTrack(CTrack* shadow);
    void ForgetShadowStream(CStream* shadow);

    // A view's selection is going away: its mirror goes with it.
    void OnSelectionDestroyed(CSelection* selection) override;

    // Exchanges shadow and live and tells the views (unless switched off).
    // recompute is true only for the swap that ends a command's Execute.
    void Swap(bool recompute);

    // The clip pairs in dictionary order: a live clip with its shadow copy
    // (null once the edit forgot it); a clip made by the edit is a key of its
    // own without shadow.
    int GetStreamPairCount() const { return m_streams.GetCount(); }
    void GetStreamPairAt(int index, CStream** live, CStream** shadow) const { m_streams.GetAt(index, live, shadow); }
    // The shadow copy of a live clip, or null when none was made.
    CStream* FindShadowStream(CStream* live) const
    {
        CStream* shadow = nullptr;
        return m_streams.Lookup(live, &shadow) ? shadow : nullptr;
    }

    CSeq* GetShadowSeq() const { return m_shadow; }
    CSeq* GetLiveSeq() const { return m_live; }
    // Cleared by an edit that runs inside a larger action which informs the
    // views itself.
    void SetNotifyViews(int notify) { m_notifyViews = notify; }
    int GetNotifyViews() const { return m_notifyViews; }
    // The mirror of a view's selection, or null.
    CSelection* GetMirror(CSelection* live) const;
    int GetMirrorCount() const { return m_mirrors.GetCount(); }
    // The mirror at an index (0 <= index < GetMirrorCount()).
    CSelection* GetMirrorAt(int index) const { return m_mirrors.GetAt(index); }

private:
    CDuperSwapper();
    CDuperSwapper(const CDuperSwapper&) = delete;
    CDuperSwapper& operator=(const CDuperSwapper&) = delete;

    bool mirrorViewSelections();
    void swapTracksAndStreams(bool recompute);
    void swapMaps();
    void sendHint(unsigned code, long value) const;

    CSeq* m_shadow = nullptr;
    CSeq* m_live = nullptr;
    CDict<CSelection*, CSelection*> m_mirrors;
    int m_tracksTouched = 0;
    CDict<CTrack*, CTrack*> m_tracks;
    CDict<CStream*, CStream*> m_streams;
    // What the edit changed of the song's and each copied track's
    // properties, found at the first swap: every swap exchanges only
    // those, so that a change the user made since (a rename, a mute) is
    // not taken back by Undo or Redo.
    int m_swapped = 0;
    unsigned m_songProps = 0;
    CDict<CTrack*, unsigned> m_trackProps;
    int m_tempoCopied = 0;
    int m_meterCopied = 0;
    int m_markersCopied = 0;
    int m_notifyViews = 1;
};

// The operations by the names the editing code uses.
CDuperSwapper* CreateDuperSwapper(CSeq* live);
void DeleteDuperSwapper(CDuperSwapper* snapshot);
void SwapDuperSwapper(CDuperSwapper* snapshot, bool recompute);
