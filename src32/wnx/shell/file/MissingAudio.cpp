#include "src32/wnx/shell/file/MissingAudio.h"

#include <algorithm>
#include <cstdio>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"

namespace {

// Files named in the question before the rest are counted.
const size_t kNamedFiles = 10;

} // namespace

std::vector<std::string> MissingAudioFiles(CSeq* song)
{
    std::vector<CFileRef*> seen;
    std::vector<std::string> files;
    CIntToTrackPtrDict* tracks = song ? song->GetTracks() : nullptr;
    for (int t = 0; tracks && t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            for (int e = 0; e < stream->GetLength(); ++e)
            {
                const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent();
                const CAudEventImp* body = clip ? clip->GetImp() : nullptr;
                for (int r = 0; body && r < body->GetRegionCount(); ++r)
                {
                    const CRegion& region = body->GetRegion(r);
                    CFileRef* file = region.GetLinkedFileRef();
                    if (!region.IsFileMissing() || std::find(seen.begin(), seen.end(), file) != seen.end())
                        continue;
                    seen.push_back(file);
                    files.push_back(file->GetFileName() ? file->GetFileName() : "");
                }
            }
        }
    }
    return files;
}

std::string MissingAudioQuestionText(const char* format, const std::vector<std::string>& files)
{
    std::string list;
    for (size_t i = 0; i < files.size() && i < kNamedFiles; ++i)
        list += files[i] + "\n";
    if (files.size() > kNamedFiles)
    {
        char more[64];
        std::snprintf(more, sizeof more, "(and %u more)\n", static_cast<unsigned>(files.size() - kNamedFiles));
        list += more;
    }
    const size_t at = std::string(format).find("%s");
    std::string text = format;
    if (at != std::string::npos)
        text.replace(at, 2, list);
    return text;
}

bool AcceptSilenceForMissingAudio(CSeq* song, const char* format, HWND owner, const char* caption)
{
    const std::vector<std::string> files = MissingAudioFiles(song);
    if (files.empty())
        return true;
    const std::string text = MissingAudioQuestionText(format, files);
    return ShellMessageBox(owner, text.c_str(), caption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}
