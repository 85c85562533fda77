#include "src32/wnx/edit/audioexport/StreamAudioSave.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/edit/audioexport/RtslMetafile.h"
#include "src32/wnx/edit/audioexport/StreamAudioExport.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "util/files/BufDiskFile.h"

namespace {

const long kFileBuffer = 8192;

// The song as a Standard MIDI File of format 1. Its own save format is put
// back: the song keeps its name, and a later File Save must write what it
// wrote before, not a MIDI file under a work file's name.
bool writeMidiFile(CSeq* song, const char* path)
{
    CBufDiskFile file(kFileBuffer);
    if (!file.Open(path, CFile::OpenCreate))
        return false;
    const CSeq::FileType kept = song->GetFileType();
    song->SetFileType(CSeq::MidiFile1);
    const int result = song->Save(file);
    song->SetFileType(kept);
    const bool closed = file.Close() != 0;
    return result == CSeq::Ok && closed;
}

} // namespace

int SaveSongWithStreamAudio(CSeq* song, const char* metafilePath, const char* midiPath, const char* audioPath)
{
    if (!song)
        return 0;
    CAudTrackDict tracks;
    long from = 0, thru = -1;
    UINT message = 0;
    const bool hasAudio = GatherAudioTracks(song, &tracks, &from, &thru, &message) != 0;
    if (!hasAudio && message != IDS_NO_AUDIO_SELECTED)
        return 0;

    // The RealAudio settings come first, so that their Cancel (or a missing
    // encoder) leaves every file as it was.
    CStreamAudioExport stream(audioPath);
    if (hasAudio && stream.Begin() != CStreamAudioExport::Ready)
        return 0;

    if (!writeMidiFile(song, midiPath))
    {
        ErrorBoxId(IDS_EDIT_CANNOT_WRITE_FILE);
        return 0;
    }
    std::vector<std::string> media{midiPath};
    if (hasAudio)
    {
        if (stream.Render(&tracks, from, thru) != CStreamAudioExport::Encoded)
        {
            // The audio file is gone: an earlier metafile must not name it.
            ::DeleteFileA(metafilePath);
            return 0;
        }
        media.push_back(audioPath);
    }
    if (const unsigned failure = WriteRtslMetafile(metafilePath, media))
    {
        ErrorBoxId(failure);
        return 0;
    }
    return 1;
}
