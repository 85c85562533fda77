#include "src32/wnx/edit/audioexport/StreamAudioSave.h"

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/audioexport/AudioExport.h"
#include "src32/wnx/edit/audioexport/RtslMetafile.h"
#include "src32/wnx/edit/audioexport/StreamAudioExport.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "util/files/BufDiskFile.h"
#include "util/files/ReplacingSave.h"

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

// The box of a companion file of the metafile that could not be written
// (reason, a string id); nothing of it is left. 0, the save's result.
int streamSaveNotSaved(CReplacingSave& save, const char* path, unsigned reason)
{
    const CReplacingSave::OldFile left = save.FailureLeaves();
    save.Abandon();
    ReportNotSaved(reason, path, left);
    return 0;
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

    // The MIDI file and the metafile are written whole beside the files
    // they replace, and replace them only once the audio is encoded too: a
    // failure before then leaves every old file as it was. (The commits
    // that follow are renames; one that fails leaves the files before it
    // new and the rest old.)
    CReplacingSave midi(midiPath, AskWriteInPlace);
    if (midi.WritesNowhere())
        return 0;
    if (!writeMidiFile(song, midi.WritePath()))
        return streamSaveNotSaved(midi, midiPath, IDS_EDIT_CANNOT_WRITE_FILE);
    std::vector<std::string> media{midiPath};
    if (hasAudio)
        media.push_back(audioPath);
    CReplacingSave metafile(metafilePath, AskWriteInPlace);
    if (metafile.WritesNowhere())
        return 0;
    if (const unsigned failure = WriteRtslMetafile(metafilePath, metafile.WritePath(), media))
        return streamSaveNotSaved(metafile, metafilePath, failure);
    // The encoder shows its own failures and puts an old audio file back.
    if (hasAudio && stream.Render(&tracks, from, thru) != CStreamAudioExport::Encoded)
        return 0;
    for (auto* written : {&midi, &metafile})
    {
        const CReplacingSave::CommitResult committed = written->Commit();
        if (committed != CReplacingSave::Committed)
        {
            ReportNotSaved(CommitFailureReason(committed), written == &midi ? midiPath : metafilePath,
                           written->FailureLeaves());
            return 0;
        }
    }
    return 1;
}
