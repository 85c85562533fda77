// What Copy and Cut share: filling a fresh clipboard song with tracks,
// clips, events, tempo changes, meter/key changes and markers of the range
// From..Thru, each moved so that From becomes time 0.
#pragma once

#include "util/containers/TypedDict.h"

class CEvent;
class CSeq;
class CStream;
class CTrack;

class CClipboardWriter
{
public:
    // Reads the range; nothing else happens yet.
    void SetRange(long from, long thru, long fromSample, long thruSample);
    // A fresh clipboard song of length Thru - From + 1 whose tempo map starts
    // with the tempo of song in effect at From; false (clipboard empty) on
    // failure.
    bool Begin(CSeq* song);
    // Offers the clipboard formats when anything was copied, else empties
    // the clipboard; a failed fill always empties it.
    void Finish(bool ok);

    // The measure of From in song, for renumbering meter/key changes.
    void NoteMeasureOfFrom(CSeq* song);
    // The song's tempo, meter/key or marker entry at index into the
    // clipboard; "Out of memory." is not shown for these (as the maps do not
    // report why).
    bool CopyTempo(CSeq* song, int index, bool chosen);
    bool CopyMeter(CSeq* song, int index);
    bool CopyMarker(CSeq* song, int index);

    // The track visit of Copy and Cut: a clipboard track for every selected
    // track that passes the track filter; false on failure.
    bool CopyTrack(const CTrack* source);
    // The clipboard track numbered as source, made with source's properties
    // when missing; "Out of memory." and null on failure.
    CTrack* TrackFor(const CTrack* source);
    // A whole clip into the clipboard, linked or with copies of its events,
    // placed by ticks or by samples but never before 0; recorded in
    // WholeCopiedStreams when asked. "Out of memory." and false on failure.
    bool CopyWholeClip(CStream* clip, bool linked);
    // A new empty clipboard clip with the properties of clip; it becomes the
    // clip that events are appended to. Room for expectedEvents is made at
    // once, so that the appends do not regrow the array step by step; what
    // EndClip finds unused is given back.
    bool StartPartialClip(CStream* clip, long expectedEvents = 0);
    // Appends event at the end of the current clipboard clip.
    bool AppendEvent(const CEvent& event);
    // An event of a song placed in the clipboard: non-audio events by tick,
    // audio events by their start sample.
    void PlaceTick(CEvent& event) const;
    void PlaceSample(CEvent& event, long startSample) const;
    // Sorts the clipboard clip being filled and forgets it.
    void EndClip();

    // The source clip visited last (events of one clip arrive together).
    CStream* m_lastSource = nullptr;
    CStream* m_target = nullptr;
    long m_from = 0;
    long m_thru = 0;
    long m_fromSample = 0;
    long m_thruSample = 0;
    int m_measureOfFrom = 1;
    bool m_copiedAnything = false;
    // Source track number -> destination; null for every track.
    CDict<int, int>* m_trackFilter = nullptr;
    bool m_recordWholeClips = false;
    bool m_placeBySamples = false;
};

// The track of a clip passes the filter (every track does without one).
bool TrackPassesFilter(const CDict<int, int>* filter, const CStream* clip);
