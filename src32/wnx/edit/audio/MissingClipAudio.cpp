#include "src32/wnx/edit/audio/MissingClipAudio.h"

#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/MissingAudio.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// Collects the missing files of the selected clips within the range.
class CMissingClipAudioWalk : public IForEachEvent
{
public:
    CMissingClipAudioWalk(long from, long thru) : m_from(from), m_thru(thru) {}

    int Visit(CSelection*, CStream* stream, int index) override
    {
        long start = 0;
        const CEvent& event = stream->GetRefAtSamples(index, &start, nullptr);
        if (const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr)
            AddMissingClipAudioFiles(clip, start, m_from, m_thru, &files);
        return VisitNext;
    }

    std::vector<std::string> files;

private:
    long m_from, m_thru;
};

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
        if (!region.IsFileMissing() || regionEnd <= fromSample || (thruSample >= 0 && regionStart >= thruSample))
            continue;
        const char* name = region.GetLinkedFileRef()->GetFileName();
        const std::string file = name ? name : "";
        if (std::find(files->begin(), files->end(), file) == files->end())
            files->push_back(file);
    }
}

std::vector<std::string> MissingClipAudioFiles(CSelection* selection, long fromSample, long thruSample)
{
    CMissingClipAudioWalk walk(fromSample, thruSample);
    if (selection)
        selection->ForEachEvent(&walk, 0);
    return walk.files;
}

bool RefuseMissingClipAudio(const std::vector<std::string>& files)
{
    if (files.empty())
        return false;
    ErrorBox(MissingAudioQuestionText(LoadProgramString(IDS_AUDCMD_CLIP_FILES_MISSING).c_str(), files).c_str());
    return true;
}

bool RefuseMissingClipAudio(CSelection* selection, long fromSample, long thruSample)
{
    return RefuseMissingClipAudio(MissingClipAudioFiles(selection, fromSample, thruSample));
}
