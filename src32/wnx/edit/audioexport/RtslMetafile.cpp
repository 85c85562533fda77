#include "src32/wnx/edit/audioexport/RtslMetafile.h"

#include <cstdio>
#include <cstring>

#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The folder part of path, with its last backslash.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The metafile's name without folder and last extension, at most 255
// characters.
std::string titleOf(const std::string& path)
{
    std::string name = path.substr(folderOf(path).size());
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (name.size() > 255)
        name.resize(255);
    return name;
}

} // namespace

unsigned WriteRtslMetafile(const char* path, const char* writePath, const std::vector<std::string>& mediaPaths)
{
    // A text stream: each line ends as text files end on this system.
    std::FILE* file = std::fopen(writePath, "w");
    if (!file)
        return IDS_EDIT_CANNOT_OPEN_FILE;
    const std::string folder = folderOf(path);
    bool written = std::fprintf(file, LoadProgramString(IDS_RTSL_HEADER).c_str(), titleOf(path).c_str()) >= 0;
    const std::string track = LoadProgramString(IDS_RTSL_TRACK);
    for (const std::string& media : mediaPaths)
    {
        const bool inFolder = media.size() >= folder.size() && _strnicmp(media.c_str(), folder.c_str(), folder.size()) == 0;
        const std::string name = inFolder ? media.substr(folder.size()) : media;
        written = written && std::fprintf(file, track.c_str(), name.c_str()) >= 0;
    }
    written = written && std::fputs(LoadProgramString(IDS_RTSL_TRAILER).c_str(), file) >= 0;
    if (std::fclose(file) != 0)
        written = false;
    return written ? 0 : IDS_EDIT_CANNOT_WRITE_FILE;
}
