// The search behind Clean Audio Disk: the wave files that work files on
// the computer's fixed and removable drives refer to, the engine's own wave
// files in the audio data folder, and those of the second that none of the
// first name. Paths are compared without regard to case, in their full
// long form.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

class CAudioDiskScan
{
public:
    // Told of each folder before it is searched (for the status line).
    typedef void (*FolderNotice)(void* context, const std::string& folder);

    explicit CAudioDiskScan(FolderNotice notice = nullptr, void* context = nullptr)
        : m_notice(notice), m_context(context)
    {
    }

    // Every work file ("*.WRK") of the drives C: to Z: that are fixed or
    // removable. A work file that cannot be read is reported and passed
    // over; one that cannot be opened is reported and fails the search
    // (false): its references are unknown.
    bool CollectReferences();
    // The same below one folder ("C:\" or "C:\Songs\").
    bool SearchTree(const std::string& folder);
    // The engine's own wave files in the audio data folder; false when the
    // engine has no file system to list.
    bool CollectDataFiles();

    // The data files no work file refers to, sorted.
    std::vector<std::string> Unreferenced() const;

    const std::vector<std::string>& Referenced() const { return m_referenced; }
    int WorkFilesRead() const { return m_workFiles; }

private:
    bool searchFolder(const std::string& folder);
    bool readWorkFile(const std::string& path);
    // A folder seen before under another name (a link): not searched again.
    bool alreadySearched(const std::string& folder);

    FolderNotice m_notice;
    void* m_context;
    std::vector<std::string> m_referenced;
    std::vector<std::string> m_found;
    std::set<std::pair<unsigned long, unsigned long long>> m_searched;
    int m_workFiles = 0;
};

// path in its full long form, for comparing: "." and ".." resolved, short
// names made long where the file exists.
std::string ComparablePath(const std::string& path);
