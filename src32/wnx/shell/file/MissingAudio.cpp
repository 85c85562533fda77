/*
 * Walks a song's tracks, streams and events down to their audio regions, gathers the names of wave
 * files marked missing, and asks the user to accept silence in their place.
 * AcceptSilenceForMissingAudio drives the steps: MissingAudioFiles collects the names through
 * AddMissingClipAudioFiles, then MissingAudioQuestionText builds the message. An empty list ends
 * the matter before a box is shown.
 */
#include "src32/wnx/shell/file/MissingAudio.h"

#include <algorithm>
#include <climits>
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

void AddMissingClipAudioFiles(const CAudEvent* clip, long clipStart, long fromSample, long thruSample,
                              std::vector<std::string>* files)
{
    const CAudEventImp* body = clip ? clip->GetImp() : nullptr;
    for (int r = 0; body && r < body->GetRegionCount(); ++r)
    {
        const CRegion& region = body->GetRegion(r);
        const long regionStart = clipStart + region.GetPosition();
        const long regionEnd = clipStart + region.GetEndPos();
        // The stretch is half open. With clipStart 1000, a region from 0 to 500 covers 1000 to
        // 1500, so it is left out when fromSample is 1500 or thruSample is 1000.
        if (!region.IsFileMissing() || regionEnd <= fromSample || (thruSample >= 0 && regionStart >= thruSample))
            continue;
        const char* name = region.GetLinkedFileRef()->GetFileName();
        const std::string file = name ? name : "";
        if (std::find(files->begin(), files->end(), file) == files->end())
            files->push_back(file);
    }
}

std::vector<std::string> MissingAudioFiles(CSeq* song)
{
    std::vector<std::string> files;
    CIntToTrackPtrDict* tracks = song ? song->GetTracks() : nullptr;
    for (int t = 0; tracks && t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            // LONG_MIN and -1 switch the range test off, so a clip start of 0 does no harm. A null
            // clip adds nothing.
            for (int e = 0; e < stream->GetLength(); ++e)
                AddMissingClipAudioFiles(stream->GetRefAt(e, nullptr).GetAudEvent(), 0, LONG_MIN, -1, &files);
        }
    }
    return files;
}

std::string MissingAudioQuestionText(const char* format, const std::vector<std::string>& files)
{
    std::string list;
    for (size_t i = 0; i < files.size() && i < kNamedFiles; ++i)
        list += files[i] + "\n";
    // Twelve files give ten lines and "(and 2 more)".
    if (files.size() > kNamedFiles)
    {
        char more[64];
        std::snprintf(more, sizeof more, "(and %u more)\n", static_cast<unsigned>(files.size() - kNamedFiles));
        list += more;
    }
    // The list is spliced in rather than printed, so its length is not bound by a buffer and a
    // percent sign in a file name stays plain text.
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
