/*
 * Finds wave files that no work file names. CollectReferences and SearchTree walk folders through
 * searchFolder, and readWorkFile adds the paths held in each work file to m_referenced;
 * CollectDataFiles fills m_found from the audio data folder. Unreferenced takes the first list
 * away from the second, so both must be collected before it is called. Both lists go through
 * ComparablePath, because one file can be written in several forms. m_searched lasts as long as
 * the object, so a folder already identified is not read again by a later search.
 */
#include "src32/wnx/edit/audio/AudioDiskScan.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "audio/engine/files/AudEnumFiles.h"
#include "audio/engine/files/AudFileSys.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/audio/AudioDiskIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/files/RawDiskFile.h"
#include "util/strings/String.h"

namespace {

// Both sorts and the set difference in Unreferenced must use this same order, or matching paths
// would be missed.
bool lessNoCase(const std::string& a, const std::string& b)
{
    return ::lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

std::string withBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

} // namespace

std::string ComparablePath(const std::string& path)
{
    char full[MAX_PATH * 2] = "";
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small;
    // either way the path is kept as given.
    if (length == 0 || length >= sizeof full)
        return path;
    char longer[MAX_PATH * 2] = "";
    const DWORD longLength = ::GetLongPathNameA(full, longer, sizeof longer);
    if (longLength == 0 || longLength >= sizeof longer)
        return full;
    return longer;
}

bool CAudioDiskScan::CollectReferences()
{
    for (char letter = 'C'; letter <= 'Z'; ++letter)
    {
        const char root[4] = {letter, ':', '\\', '\0'};
        const UINT type = ::GetDriveTypeA(root);
        if ((type == DRIVE_FIXED || type == DRIVE_REMOVABLE) && !SearchTree(root))
            return false;
    }
    return true;
}

bool CAudioDiskScan::SearchTree(const std::string& folder)
{
    return searchFolder(withBackslash(folder));
}

bool CAudioDiskScan::alreadySearched(const std::string& folder)
{
    // No access rights are needed to ask for a folder's identity, but FILE_FLAG_BACKUP_SEMANTICS
    // is, or CreateFileA would not open a folder.
    HANDLE handle = ::CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A folder that cannot be opened or identified counts as new, so it is searched rather than
    // left out.
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known)
        return false;
    const unsigned long long index =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // A file index is unique only within its volume, hence the serial number beside it. insert
    // gives false in second for a pair already present, which turns into true here.
    return !m_searched.insert({info.dwVolumeSerialNumber, index}).second;
}

bool CAudioDiskScan::searchFolder(const std::string& folder)
{
    if (alreadySearched(folder))
        return true;
    if (m_notice)
        m_notice(m_context, folder);

    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((folder + "*.WRK").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        bool ok = true;
        do
        {
            // In a do-while, continue jumps to the condition, so the search still advances to the
            // next match.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (data.nFileSizeLow == 0 && data.nFileSizeHigh == 0)
                continue;
            ok = readWorkFile(folder + data.cFileName);
        } while (ok && ::FindNextFileA(find, &data));
        ::FindClose(find);
        if (!ok)
            return false;
    }

    // Subfolders after the folder's own files. Links and other reparse
    // points are passed over: one may lead back up the tree, and the
    // search must end.
    std::vector<std::string> subfolders;
    find = ::FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!lstrcmpA(data.cFileName, ".") || !lstrcmpA(data.cFileName, ".."))
            continue;
        // The subfolder with its search pattern must fit a path.
        std::string sub = folder + data.cFileName + "\\";
        // The pattern "*.WRK" adds 5 characters: a folder of 254 gives 259, which with the closing
        // null just fills MAX_PATH (260). Longer ones are left out.
        if (sub.size() + 5 < MAX_PATH)
            subfolders.push_back(std::move(sub));
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    for (const std::string& sub : subfolders)
        if (!searchFolder(sub))
            return false;
    return true;
}

bool CAudioDiskScan::readWorkFile(const std::string& path)
{
    CRawDiskFile file;
    if (!file.Open(path.c_str(), CFile::OpenRead))
    {
        ErrorBoxHelp((LoadProgramString(IDS_CANNOT_OPEN_FILE) + " " + path).c_str(), HELP_CLEAN_AUDIO_DISK);
        return false;
    }
    CSeq::CStringPtrArray paths;
    const CSeq::FileResult result = CSeq::GetAudioFileReferences(file, paths, 0);
    file.Close();
    for (int i = 0; i < paths.GetCount(); ++i)
    {
        // The strings are deleted one by one here, so RemoveAll must follow to drop the pointers
        // that are no longer valid.
        if (const CString* reference = paths.GetAt(i))
            m_referenced.push_back(ComparablePath(static_cast<const char*>(*reference)));
        delete paths.GetAt(i);
    }
    paths.RemoveAll();
    ++m_workFiles;
    // References gathered before the reading failed have already been added above, so the clips
    // they name stay off the unused list.
    if (result != CSeq::Ok)
        ErrorBoxHelp((LoadProgramString(IDS_CLEAN_WORK_FILE_UNREADABLE) + path).c_str(), HELP_CLEAN_AUDIO_DISK);
    return true;
}

bool CAudioDiskScan::CollectDataFiles()
{
    char folder[MAX_PATH] = "";
    if (!CAudFileSys::GetWaveFileDir(folder, sizeof folder) || !CAudFileSys::SetCurrentDir(folder))
        return false;
    CAudEnumFiles* files = nullptr;
    if (!CAudFileSys::CreateEnumerator(&files) || !files)
        return false;
    const std::string prefix = withBackslash(folder);
    for (int more = files->First(); more; more = files->Next())
        if (!files->IsDirectory() && files->IsInternal())
            m_found.push_back(ComparablePath(prefix + files->GetName()));
    CAudFileSys::DestroyEnumerator(files);
    return true;
}

std::vector<std::string> CAudioDiskScan::Unreferenced() const
{
    std::vector<std::string> found = m_found;
    std::vector<std::string> referenced = m_referenced;
    std::sort(found.begin(), found.end(), lessNoCase);
    std::sort(referenced.begin(), referenced.end(), lessNoCase);
    std::vector<std::string> unused;
    // With a.wav and B.wav found and b.WAV referenced twice, only a.wav remains; extra references
    // do no harm.
    std::set_difference(found.begin(), found.end(), referenced.begin(), referenced.end(),
                        std::back_inserter(unused), lessNoCase);
    return unused;
}
