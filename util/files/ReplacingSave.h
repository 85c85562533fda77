// CReplacingSave: a save that never destroys the file it replaces. The
// writer writes the whole new file under a fresh name of its own in the
// target's folder (WritePath); Commit puts it on the disk and then moves it
// over the target in one step. A save that fails part way (a full disk, a
// file held by another program) leaves the target as it was and no partial
// file behind: whatever the writer left at WritePath goes unless Commit
// succeeded.
//
// The fresh name is one that no file or folder holds: it is made with
// CREATE_NEW, so a file of the user's that happens to bear a name like it
// is never touched.
//
// Where no fresh file can be made in the folder (it takes no new files, its
// disk has no room left for one, the names do not fit a path), the save
// asks before it writes over the file at the target in place: declined (or
// with nobody to ask), nothing is written (WritesNowhere). A target that
// holds no file yet is simply written there.
//
//     CReplacingSave save(path, AskWriteInPlace);
//     if (save.WritesNowhere()) ... the user kept the old file ...
//     ... write the whole file at save.WritePath() ...
//     if (written && save.Commit() == CReplacingSave::Committed) ...
#pragma once

#include <cstddef>

#include "util/UtilApi.h"

class VLWUTIL_API CReplacingSave
{
public:
    enum CommitResult
    {
        Committed,   // the new file stands at the target
        NotOnDisk,   // the new file could not be flushed to the disk
        NotReplaced, // the target could not be replaced (read-only, a folder)
        InUse        // another program holds the target open
    };

    // What a save that fails leaves of the file that stood at the target.
    enum OldFile
    {
        NoOldFile,     // none stood there
        OldFileKept,   // it is there as it was
        OldFileDamaged // it was being written over in place
    };

    // Asked, with the target's path, before a file that stands there is
    // written over in place: nonzero lets the save go on.
    typedef BOOL (*InPlaceQuestion)(const char* target);

    // Makes the new file, empty, under a fresh name beside target; where
    // none can be made, asks (when given a question) whether to write over
    // the file at target in place.
    explicit CReplacingSave(const char* target, InPlaceQuestion ask = nullptr);
    // Removes the new file unless it was committed.
    ~CReplacingSave();

    // Where the writer writes the whole new file; empty when WritesNowhere
    // (or the target's name does not fit a path).
    const char* WritePath() const { return m_szWrite; }
    // 1 when the new file lies beside the target; 0 for a write in place.
    BOOL IsBeside() const { return m_bBeside; }
    // 1 when the user declined the write in place (or nobody was asked):
    // nothing is to be written and the file at the target stays.
    BOOL WritesNowhere() const { return m_bDeclined; }
    // What a failure of this save has left of the file at the target, asked
    // once the writer has failed: a write in place that changed nothing of
    // the file (its open was refused) has kept it.
    OldFile FailureLeaves() const;

    // Flushes the new file to the disk and moves it over the target (the
    // write in place is flushed where it is). Anything but Committed has
    // removed the new file and left the target as it was.
    CommitResult Commit();
    // Removes the new file; the target stays as it was. A write in place
    // that made the target's file removes it; one over an old file leaves
    // what was written.
    void Abandon();

    // Whether the last failure of a file call came from another program
    // holding the file open.
    static BOOL FailedAsInUse();
    // Whether another program holds the file at path open so that it
    // cannot be replaced.
    static BOOL IsHeldOpen(const char* path);

private:
    enum { PathSize = 260 };

    CReplacingSave(const CReplacingSave&) = delete;
    CReplacingSave& operator=(const CReplacingSave&) = delete;

    // Makes an empty file under a fresh name beside the target in
    // m_szWrite; 0 when no such name can be made.
    BOOL makeFreshFile(size_t length);

    char m_szTarget[PathSize];
    char m_szWrite[PathSize];
    // The old file's size and last write time before a write in place.
    unsigned long m_oldStamp[4];
    BOOL m_bBeside;
    BOOL m_bTargetExisted;
    BOOL m_bDeclined;
    BOOL m_bDone; // committed or abandoned: nothing left to remove
};

// Moves the file or folder at path to a fresh name beside it, one that no
// file or folder holds, given in aside (size characters). 1 when moved.
VLWUTIL_API BOOL MoveAsideUnderFreshName(const char* path, char* aside, size_t size);

// Replaces the file at target by the file fresh with plain renames, for a
// system that cannot replace a file in one step (Windows 95 has no
// MoveFileEx): the old file is moved aside under a fresh name, fresh takes
// its name, and the old one is removed. Should fresh not take the name,
// the old file is put back. 1 when fresh stands at target.
VLWUTIL_API BOOL ReplaceFileByRenaming(const char* fresh, const char* target);
