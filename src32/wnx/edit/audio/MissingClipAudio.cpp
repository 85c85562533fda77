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
        long start = 0, end = 0;
        const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
        const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
        const CAudEventImp* body = clip ? clip->GetImp() : nullptr;
        for (int r = 0; body && r < body->GetRegionCount(); ++r)
        {
            const CRegion& region = body->GetRegion(r);
            const long regionStart = start + region.GetPosition();
            const long regionEnd = start + region.GetEndPos();
            if (!region.IsFileMissing() || regionEnd <= m_from || (m_thru >= 0 && regionStart >= m_thru))
                continue;
            CFileRef* file = region.GetLinkedFileRef();
            if (std::find(m_seen.begin(), m_seen.end(), file) != m_seen.end())
                continue;
            m_seen.push_back(file);
            files.push_back(file->GetFileName() ? file->GetFileName() : "");
        }
        return VisitNext;
    }

    std::vector<std::string> files;

private:
    long m_from, m_thru;
    std::vector<CFileRef*> m_seen;
};

} // namespace

std::vector<std::string> MissingClipAudioFiles(CSelection* selection, long fromSample, long thruSample)
{
    CMissingClipAudioWalk walk(fromSample, thruSample);
    if (selection)
        selection->ForEachEvent(&walk, 0);
    return walk.files;
}

bool RefuseMissingClipAudio(CSelection* selection, long fromSample, long thruSample)
{
    const std::vector<std::string> files = MissingClipAudioFiles(selection, fromSample, thruSample);
    if (files.empty())
        return false;
    ErrorBox(MissingAudioQuestionText(LoadProgramString(IDS_AUDCMD_CLIP_FILES_MISSING).c_str(), files).c_str());
    return true;
}
