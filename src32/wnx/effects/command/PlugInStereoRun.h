// The stereo forms of the offline plug-in command, on the command's mirror
// selection: the filter's two output channels of each selected audio track
// go to a pair of new tracks (which the command places after their source
// track once the edit is swapped in), or the selected tracks are mixed and
// processed once into a stereo pair of return tracks. Without "keep", the
// processed range is then cut out of the source clips.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "util/containers/TypedDict.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

struct IUnknown;
class CAudEvent;
class CAudTrack;
class CCommand;
class CSeq;
class CStream;
class CTrack;

// The three ways the processed audio is written back.
enum PlugInMixMode
{
    PlugInMixInPlace = 0,     // the clips' range replaced, mono to mono
    PlugInMixStereoTracks = 1, // a new stereo pair of tracks per source track
    PlugInMixSubmix = 2        // all sources mixed into one return pair
};

// The number the new tracks of stereo mode have while the command is done
// but not yet placed: above every real track number.
inline int TemporaryTrackNumber(int position) { return 512 - position; }

struct PlugInStereoSettings
{
    int mode = PlugInMixStereoTracks;
    int returnTrack = 0;   // first track of the submix pair
    bool keepOriginal = false;
    long fromSample = 0;
    long thruSample = 0;
    std::string commandName; // names the new tracks
};

class CPlugInStereoRun : public IForEachTrack, public IForEachStream, public IForEachEvent
{
public:
    // command receives the tracks and streams the run makes or removes.
    CPlugInStereoRun(CCommand& command, IUnknown* filter, const PlugInStereoSettings& settings);
    ~CPlugInStereoRun();
    CPlugInStereoRun(const CPlugInStereoRun&) = delete;
    CPlugInStereoRun& operator=(const CPlugInStereoRun&) = delete;

    // The edit on the mirror's song; newTrackNumbers receives the final
    // numbers of the tracks made in stereo-tracks mode, in order of making.
    // false with the engine's error set (or a failed visit).
    bool Run(CSelection* mirror, std::vector<int>* newTrackNumbers);

    // The new tracks would not fit in the track numbers (more than 128
    // source tracks, a track pushed past 255, or a return pair past 255):
    // Run failed before anything was made.
    bool WasRefused() const { return m_refused; }

    int Visit(CSelection* sel, CTrack* track) override;
    int Visit(CSelection* sel, CStream* stream) override;
    int Visit(CSelection* sel, CStream* stream, int index) override;

private:
    struct NewTrack
    {
        int finalNumber;
        int sourceTrack;
        std::string sourceName;
    };

    bool fits(const std::vector<std::pair<int, CAudTrack*>>& used) const;
    bool writeOutputs(CSeq* song);
    bool writeOutput(CSeq* song, int key, CAudTrack* output, int entry);
    int gather(CStream* stream, int index);
    int cut(CStream* stream, int index);
    void freeTracks();

    CCommand& m_command;
    IUnknown* m_filter;
    PlugInStereoSettings m_settings;
    int m_phase = 0;
    bool m_refused = false;
    CDict<int, CAudTrack*> m_sources;
    CDict<int, CAudTrack*> m_outputs;
    CDict<CAudEvent*, CStream*> m_clipStreams;
    std::vector<NewTrack> m_newTracks; // by position a (key 512 - a)
};

// Whether stereo-tracks mode may insert two tracks after each of the
// source tracks (ascending or not) of a song whose occupied numbers are
// given: refused for more than 128 sources, or when a track would be
// pushed past 255.
bool CanInsertStereoPairs(const std::vector<int>& occupied, const std::vector<int>& sources);
