/*
 * Keeps chord grids in a CSeq whose tracks are the groups, and loads, merges and saves them.
 * Library is the one process-wide copy: GetChordLibrary loads it on demand, SaveChordLibraryFile
 * writes it and DiscardChordLibrary destroys it, after which pointers to its tracks and streams
 * are dead. LibraryFileUnreadable carries the outcome of the load over to the next save, which
 * then makes a backup first. Chords enter through insertChord, which depends on the stream already
 * being in CompareChordNames order.
 */
#include "src32/wnx/views/staff/chords/ChordLibrary.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/views/staff/chords/ChordDialogIds.h"
#include "util/files/BufDiskFile.h"
#include "util/module/ModulePaths.h"

namespace {

const long kFileBuffer = 8192;

CSeq* Library = nullptr;
bool LibraryFileUnreadable = false;
std::string LibraryPathOverride;

// The end of a name counts 0, so a flat at -1 puts "Db" before "D", and a sharp at 127 puts "D#"
// after "Dm", whose 'm' is 109.
int chordCharValue(char c)
{
    if (c == '#')
        return 127;
    if (c == 'b')
        return -1;
    return static_cast<signed char>(c);
}

// The three results besides Ok still count as a readable library, so the next save replaces such a
// file without a backup.
bool loaded(CSeq::FileResult result)
{
    return result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
           result == CSeq::EffectsLost;
}

bool fileExists(const char* path)
{
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int insertChord(CStream* group, const CEvent& chord)
{
    CEvent entry(chord);
    entry.SetTime(0);
    int p = FindChordInsertIndex(group, entry.GetText());
    // Steps over chords of the same name with another grid, so variants stay together and a new
    // one goes after them. An equal grid is removed and its place reused.
    while (p < group->GetLength())
    {
        const CEvent there = group->GetAt(p);
        if (CompareChordNames(there.GetText(), entry.GetText()) != 0)
            break;
        if (SameChordGrid(there, entry))
        {
            group->RemoveAt(p);
            break;
        }
        ++p;
    }
    return group->InsertAt(p, entry) ? 1 : 0;
}

} // namespace

int CompareChordNames(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (*a == '\0' || *b == '\0')
            return *a == *b ? 0 : chordCharValue(*a) - chordCharValue(*b);
        const int d = chordCharValue(*a) - chordCharValue(*b);
        if (d != 0)
            return d;
    }
}

bool SameChordGrid(const CEvent& a, const CEvent& b)
{
    const int n = a.GetGridStringCount();
    if (n != b.GetGridStringCount())
        return false;
    for (int i = 0; i < n; ++i)
    {
        if (a.GetFret(i) != b.GetFret(i))
            return false;
        const int fa = a.GetFinger(i);
        const int fb = b.GetFinger(i);
        if (fa != fb && !(fa > 0 && fb > 0))
            return false;
    }
    return true;
}

int FindChordInsertIndex(const CStream* group, const char* name)
{
    const int count = group->GetLength();
    if (count == 0)
        return 0;
    if (CompareChordNames(group->GetAt(count - 1).GetText(), name) < 0)
        return count;
    int lo = 0, hi = count - 1;
    int mid = hi / 2;
    // lo moves only to entries below name, so everything before lo is below it too. The loop ends
    // when mid meets a bound. With 8 entries mid starts at 3, and a name above that entry gives lo
    // 3 and mid 5.
    while (mid != lo && mid != hi)
    {
        const int c = CompareChordNames(name, group->GetAt(mid).GetText());
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid;
        else
            break;
        mid = (lo + hi) / 2;
    }
    // An equal name ends the search at any one of several duplicates; scanning up from lo finds
    // the first of them.
    int p = lo;
    while (p < count && CompareChordNames(group->GetAt(p).GetText(), name) < 0)
        ++p;
    return p;
}

// The caller owns the song and frees it with CSeq::Destroy. A file that fails while loading still
// yields a song, so only *unreadable tells it from a good one.
CSeq* LoadChordLibrary(const char* path, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    CSeq* song = CSeq::Create();
    if (!song)
        return nullptr;
    CBufDiskFile file(kFileBuffer);
    if (!file.Open(path, CFile::OpenRead))
    {
        if (unreadable)
            *unreadable = fileExists(path);
        return song;
    }
    const CSeq::FileResult result = song->Load(file, path);
    file.Close();
    if (unreadable)
        *unreadable = !loaded(result);
    return song;
}

int SaveChordLibrary(CSeq* song, const char* path)
{
    CBufDiskFile file(kFileBuffer);
    if (!file.Open(path, CFile::OpenCreate))
        return 0;
    song->SetFileType(CSeq::WorkFile);
    const CSeq::FileResult result = song->Save(file);
    const BOOL closed = file.Close();
    return result == CSeq::Ok && closed ? 1 : 0;
}

CTrack* FindChordGroup(CSeq* library, const char* name)
{
    const CIntToTrackPtrDict* tracks = library->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        CTrack* track = tracks->GetAt(i);
        const char* trackName = track && track->GetName() ? track->GetName() : "";
        if (track && ::lstrcmpiA(trackName, name ? name : "") == 0)
            return track;
    }
    return nullptr;
}

CTrack* CreateChordGroup(CSeq* library, const char* name)
{
    // With tracks 0, 1 and 3 in use the loop stops at 2.
    int number = 0;
    while (library->GetTracks()->Lookup(number, nullptr))
        ++number;
    CTrack* track = CTrack::Create(library, number);
    if (!track)
        return nullptr;
    track->SetName(name ? name : "");
    if (!CStream::Create(track, 16, CStream::RecordInTrack))
    {
        // A track without a stream would be found by name but could take no chords, so it is
        // removed again.
        CTrack::Destroy(track);
        return nullptr;
    }
    return track;
}

CStream* ChordGroupStream(CTrack* group)
{
    return group && group->GetStreams()->GetCount() == 1 ? group->GetStreams()->GetAt(0) : nullptr;
}

int PutChordInGroup(CStream* group, const CEvent& chord)
{
    if (!group || chord.GetType() != CEvent::Chord || chord.GetGridStringCount() < 1)
        return 0;
    return insertChord(group, chord);
}

const char* ChordLibraryPath()
{
    // Worked out on first use and then kept. The result points to this buffer or into the override
    // string, so it must not be held across a call of SetChordLibraryPath.
    static char path[MAX_PATH] = "";
    if (!LibraryPathOverride.empty())
        return LibraryPathOverride.c_str();
    if (!*path)
        MakeExePathName(nullptr, path, sizeof path, "CHORDS.LIW");
    return path;
}

void SetChordLibraryPath(const char* path)
{
    // Discarded first, so that the next GetChordLibrary reads from the new path; chords not yet
    // saved are lost.
    DiscardChordLibrary();
    LibraryPathOverride = path ? path : "";
}

CSeq* GetChordLibrary()
{
    if (!Library)
        Library = LoadChordLibrary(ChordLibraryPath(), &LibraryFileUnreadable);
    return Library;
}

int SaveChordLibraryFile()
{
    if (!Library)
        return 0;
    const char* path = ChordLibraryPath();
    if (LibraryFileUnreadable)
    {
        // The file we could not read may still matter to its owner: keep
        // it before the library replaces it.
        const std::string backup = std::string(path) + ".bak";
        if (!::CopyFileA(path, backup.c_str(), FALSE))
        {
            // Nothing is written: what is at path stays as it was.
            ReportNotSaved(IDS_CHORD_CANNOT_SAVE, path,
                           FileExists(path) ? CReplacingSave::OldFileKept : CReplacingSave::NoOldFile);
            return 0;
        }
        // Cleared once the backup exists, so that a later save does not copy the new library over
        // it.
        LibraryFileUnreadable = false;
    }
    // The library replaces its file only once written whole; a failure
    // says so in the box of every save.
    CSeq* library = Library;
    const auto write = [library](const char* writePath) { return SaveChordLibrary(library, writePath) == 1; };
    return SaveReplacing(path, write, IDS_CHORD_CANNOT_SAVE) == ReplacingSaveDone ? 1 : 0;
}

void DiscardChordLibrary()
{
    if (Library)
        CSeq::Destroy(Library);
    Library = nullptr;
    LibraryFileUnreadable = false;
}

int ImportChordLibrary(const char* path, ChordImportProgress progress, void* context)
{
    CSeq* library = GetChordLibrary();
    bool unreadable = false;
    CSeq* imported = library ? LoadChordLibrary(path, &unreadable) : nullptr;
    if (!imported)
        return ChordImportFailed;
    if (unreadable)
    {
        // A damaged file changes nothing: the library stays as it was.
        CSeq::Destroy(imported);
        return ChordImportUnreadable;
    }
    int total = 0;
    const CIntToTrackPtrDict* tracks = imported->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
        if (CStream* stream = ChordGroupStream(tracks->GetAt(i)))
            total += stream->GetLength();
    // Progress is reported about every hundredth: 350 chords give a step of 3, and fewer than 200
    // give 1.
    const int step = total / 100 > 1 ? total / 100 : 1;
    int done = 0;
    int result = ChordImportDone;
    // The breaks in the event loop leave only that loop; the test of result here ends the walk
    // over the groups.
    for (int i = 0; i < tracks->GetCount() && result == ChordImportDone; ++i)
    {
        CTrack* source = tracks->GetAt(i);
        CStream* from = ChordGroupStream(source);
        if (!from)
            continue;
        const char* name = source->GetName() ? source->GetName() : "";
        CTrack* group = FindChordGroup(library, name);
        if (!group && !(group = CreateChordGroup(library, name)))
        {
            result = ChordImportFailed;
            break;
        }
        // Null when the library's group does not have exactly one stream; the source group is then
        // skipped and its chords are not counted in done.
        CStream* into = ChordGroupStream(group);
        if (!into)
            continue;
        for (int e = 0; e < from->GetLength(); ++e)
        {
            ++done;
            if (progress && done % step == 0 && !progress(done, total, context))
            {
                result = ChordImportCancelled;
                break;
            }
            const CEvent chord = from->GetAt(e);
            if (chord.GetType() != CEvent::Chord || chord.GetGridStringCount() < 1)
                continue;
            // An equal chord is replaced, so importing the same file twice adds nothing the second
            // time.
            if (!insertChord(into, chord))
            {
                result = ChordImportFailed;
                break;
            }
        }
    }
    CSeq::Destroy(imported);
    if (result != ChordImportDone)
    {
        // Nothing of an interrupted import stays: the file is read again.
        DiscardChordLibrary();
        return result;
    }
    // A file that cannot be written loses nothing: the library in memory
    // keeps the chords and the next successful save writes them.
    return SaveChordLibraryFile() ? ChordImportDone : ChordImportNotSaved;
}
