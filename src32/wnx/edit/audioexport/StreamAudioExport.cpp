#include "src32/wnx/edit/audioexport/StreamAudioExport.h"

#include "audio/engine/tracks/AudTrack.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/netcast/NetcastEncoder.h"
#include "util/files/ReplacingSave.h"

namespace {

// A fresh temporary file name ("WAV" prefix), or "tempwav.tmp" in the
// temporary folder when none can be had.
std::string temporaryWavePath()
{
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    char path[MAX_PATH] = "";
    if (::GetTempFileNameA(folder, "WAV", 0, path))
        return path;
    return std::string(folder) + "tempwav.tmp";
}

} // namespace

CStreamAudioExport::CStreamAudioExport(const char* outputPath) : m_outputPath(outputPath ? outputPath : "")
{
}

CStreamAudioExport::~CStreamAudioExport()
{
    m_encoder.reset();
    if (!m_wavePath.empty())
        ::DeleteFileA(m_wavePath.c_str());
}

CStreamAudioExport::Start CStreamAudioExport::Begin()
{
    m_wavePath = temporaryWavePath();
    m_encoder = std::make_unique<NetcastEncoder>(m_wavePath.c_str(), m_outputPath.c_str());
    if (!m_encoder->IsLoaded())
    {
        ErrorBoxId(IDS_NETCAST_MISSING);
        return Failed;
    }
    return m_encoder->EditSettings() == 1 ? Ready : Cancelled;
}

CStreamAudioExport::Finish CStreamAudioExport::Render(CAudTrackDict* tracks, long from, long thru)
{
    // An old output file waits aside under a fresh name while the new one
    // is made: it comes back when that fails or is stopped, and goes only
    // once the new one is whole. Where it cannot be moved aside the user
    // is asked before it goes first; an old folder of outputs goes first.
    const char* output = m_outputPath.c_str();
    const bool oldFile = FileExists(output);
    char aside[MAX_PATH] = "";
    const bool keptAside = oldFile && MoveAsideUnderFreshName(output, aside, sizeof aside);
    if (oldFile && !keptAside && !AskWriteInPlace(output))
        return Aborted;
    if (!keptAside)
        DeleteFileOrFolder(output);
    const auto failed = [&](Finish result) {
        DeleteFileOrFolder(output);
        if (keptAside)
            ::MoveFileA(aside, output);
        return result;
    };
    if (!CAudTrack::ExportRiffWave(m_wavePath.c_str(), tracks, from, thru))
    {
        ReportAudioExportFailure(IDS_AUDIO_EXPORT_FAILED);
        return failed(RenderFailed);
    }
    const NetcastEncoder::EncodeResult encoded = m_encoder->Encode();
    if (encoded == NetcastEncoder::EncodeDone)
    {
        if (keptAside)
            ::DeleteFileA(aside);
        return Encoded;
    }
    if (encoded == NetcastEncoder::EncodeCancelled)
        return failed(Aborted);
    // A failed encode fails the export even where the encoder said why.
    ErrorBoxId(IDS_AUDIO_EXPORT_FAILED);
    return failed(RenderFailed);
}
