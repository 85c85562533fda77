/*
 * Finds the selected clips whose wave files are missing and turns them into a refusal. The
 * selection overload of RefuseMissingClipAudio gathers the names through the walk and hands them
 * to the list overload, which shows the box. An empty list shows nothing and refuses nothing.
 */
#include "src32/wnx/edit/audio/MissingClipAudio.h"

#include "audio/engine/clips/AudEvent.h"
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
        // The start is fetched in samples, the unit of the range it is passed on with.
        const CEvent& event = stream->GetRefAtSamples(index, &start, nullptr);
        if (const CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr)
            AddMissingClipAudioFiles(clip, start, m_from, m_thru, &files);
        // The walk goes on after a find, so that the box can name the files of all the clips
        // visited.
        return VisitNext;
    }

    std::vector<std::string> files;

private:
    long m_from, m_thru;
};

} // namespace

std::vector<std::string> MissingClipAudioFiles(CSelection* selection, long fromSample, long thruSample)
{
    CMissingClipAudioWalk walk(fromSample, thruSample);
    // Without a selection the list stays empty, so the command is not refused.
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
