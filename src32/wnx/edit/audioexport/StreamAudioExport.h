// One export of audio tracks as RealAudio in two steps, so that a caller
// can ask for the settings before it writes anything: Begin makes the
// encoder and runs its settings sheet; Finish renders the tracks into a
// temporary wave file and encodes it into the output path.
#pragma once

#include <memory>
#include <string>

#include "src32/wnx/edit/audioexport/AudioExport.h"

class NetcastEncoder;

class CStreamAudioExport
{
public:
    enum Start
    {
        Ready,     // the settings were confirmed
        Cancelled, // the user cancelled the settings: nothing was touched
        Failed     // the encoder library is missing (shown)
    };
    enum Finish
    {
        Encoded,
        Aborted,    // the user stopped the encoding
        RenderFailed // shown when the audio engine gave a reason, and
                     // always when the encoder failed
    };

    explicit CStreamAudioExport(const char* outputPath);
    ~CStreamAudioExport();
    CStreamAudioExport(const CStreamAudioExport&) = delete;
    CStreamAudioExport& operator=(const CStreamAudioExport&) = delete;

    Start Begin();
    // After Ready only. An earlier file or folder at the output path is
    // replaced; output of a failed or stopped encode is removed and an
    // earlier file comes back as it was.
    Finish Render(CAudTrackDict* tracks, long from, long thru);

private:
    std::string m_outputPath;
    std::string m_wavePath;
    std::unique_ptr<NetcastEncoder> m_encoder;
};
