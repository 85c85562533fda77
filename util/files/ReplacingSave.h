// CReplacingSave: a save that never destroys the file it replaces. The
// writer writes the whole new file under a name of its own in the target's
// folder (WritePath); Commit puts it on the disk and then moves it over the
// target in one step. A save that fails part way (a full disk, a file held
// by another program) leaves the target as it was and no partial file
// behind: whatever the writer left at WritePath goes unless Commit
// succeeded.
//
// A folder that takes no new file (it lets its files be written but not
// created) gets the plain write instead: WritePath is then the target
// itself, and a failure leaves what the writer wrote there.
//
//     CReplacingSave save(path);
//     ... write the whole file at save.WritePath() ...
//     if (written && save.Commit() == CReplacingSave::Committed) ...
#pragma once

#include "util/UtilApi.h"

class VLWUTIL_API CReplacingSave
{
public:
    enum CommitResult
    {
        Committed,   // the new file stands at the target
        NotOnDisk,   // the new file could not be flushed to the disk
        NotReplaced  // the target could not be replaced (held open, read-only)
    };

    // Makes the new file, empty, beside target (the name of the target with
    // ".new" after it); when the folder refuses it, the write goes to
    // target itself.
    explicit CReplacingSave(const char* target);
    // Removes the new file unless it was committed.
    ~CReplacingSave();

    // Where the writer writes the whole new file.
    const char* WritePath() const { return m_szWrite; }
    // 1 when the new file lies beside the target; 0 for the plain write.
    BOOL IsBeside() const { return m_bBeside; }
    // 1 when a file stood at the target and the new one is written beside
    // it: a save that fails leaves that file as it was.
    BOOL KeepsOldFile() const { return m_bBeside && m_bTargetExisted; }

    // Flushes the new file to the disk and moves it over the target (the
    // plain write is flushed where it is). Anything but Committed has
    // removed the new file and left the target as it was.
    CommitResult Commit();
    // Removes the new file; the target stays as it was.
    void Abandon();

private:
    enum { PathSize = 260 };

    CReplacingSave(const CReplacingSave&) = delete;
    CReplacingSave& operator=(const CReplacingSave&) = delete;

    char m_szTarget[PathSize];
    char m_szWrite[PathSize];
    BOOL m_bBeside;
    BOOL m_bTargetExisted;
    BOOL m_bDone;  // committed or abandoned: nothing left to remove
};

// Replaces the file at target by the file fresh with plain renames, for a
// system that cannot replace a file in one step (Windows 95 has no
// MoveFileEx): the old file is moved aside (its name with ".old" after
// it), fresh takes its name, and the old one is removed. Should fresh not
// take the name, the old file is put back. 1 when fresh stands at target.
VLWUTIL_API BOOL ReplaceFileByRenaming(const char* fresh, const char* target);
