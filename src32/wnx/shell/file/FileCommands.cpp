#include "src32/wnx/shell/file/FileCommands.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/audioexport/StreamAudioSave.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/bundle/BundleSong.h"
#include "src32/wnx/shell/bundle/BundleWriteCommand.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/file/CurrentSong.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/FileResult.h"
#include "src32/wnx/shell/file/FileStats.h"
#include "src32/wnx/shell/file/MissingAudio.h"
#include "src32/wnx/shell/file/RecentFiles.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "src32/wnx/shell/file/SaveFormatDialog.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/file/TemplateDialog.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/views/track/sysx/SysxBankSend.h"
#include "util/files/BufDiskFile.h"
#include "util/files/ReplacingSave.h"

#include <commdlg.h>

namespace {

const long kFileBuffer = 8192;

// What writing a bundle of the current song needs of the program.
class CBundleHost : public IBundleWriteHost
{
public:
    bool CurrentSongChanged() override { return ChangeCounter != 0; }
    std::string CurrentSongTitle() override { return GetSongFileName(SongTitle); }
    bool SaveCurrentSong() override { return SaveSongFileAs(false, nullptr); }
    HWND BoxOwner() override { return MessageOwner(); }
    std::string BoxCaption() override { return kFrameCaption; }
};

// Reads path into the new song: a song file, or else a bundle. Returns the
// file result; *fromBundle tells which; *cancelled that the user stopped
// the audio engine (nothing is to be reported then).
int readSongFile(CSeq*& song, const char* path, bool* fromBundle, bool* cancelled)
{
    *fromBundle = false;
    *cancelled = false;
    CBufDiskFile file(kFileBuffer);
    if (!file.Open(path, CFile::OpenRead))
        return CSeq::CannotOpen;
    int result = song->Load(file, path);
    file.Close();
    if (result != CSeq::BadFormat)
        return result;
    // Not a song file: perhaps a bundle. It is read into a fresh song, as
    // the failed read may have left parts behind.
    CSeq* fresh = CSeq::Create();
    if (!fresh)
        return CSeq::OutOfMemory;
    CSeq::Destroy(song);
    song = fresh;
    if (LoadBundle(song, path))
    {
        *fromBundle = true;
        return CSeq::Ok;
    }
    UINT code = 0;
    long hr = 0;
    const AudStatus status = AudGetLastError(&code, &hr);
    if (status == AudStatusAborted)
        *cancelled = true;
    else if (status == AudStatusEngineError && code == 262)
        return CSeq::WriteError;
    return CSeq::BadFormat;
}

// The user's name as the author of a song made from a template, and a
// copyright line of this year after it.
void fillAuthorAndCopyright(CSeq* song)
{
    if (!song)
        return;
    if (song->GetAuthorString()->IsEmpty())
    {
        CRegKey key(nullptr, CRegKey::Read, CRegKey::Machine);
        char name[256] = "";
        key.GetString("User Name", "", name, sizeof name);
        *song->GetAuthorString() = name;
    }
    if (song->GetCopyrightString()->IsEmpty() && !song->GetAuthorString()->IsEmpty())
    {
        int year = 1995;
        const std::time_t now = std::time(nullptr);
        if (const std::tm* local = std::localtime(&now))
            year = local->tm_year + 1900;
        char text[512];
        std::snprintf(text, sizeof text, LoadProgramString(IDS_COPYRIGHT_FORMAT).c_str(), year);
        *song->GetCopyrightString() = (std::string(text) + static_cast<const char*>(*song->GetAuthorString())).c_str();
    }
}

// Whether the template path names the Normal template, whose absence is no
// error (a new song is then simply empty).
bool isNormalTemplate(const char* path)
{
    char title[MAX_PATH] = "";
    if (::GetFileTitleA(path, title, sizeof title) != 0)
        return false;
    const std::string normal = LoadProgramString(IDS_TEMPLATE_NORMAL);
    return lstrcmpiA(title, (normal + ".tpl").c_str()) == 0 || lstrcmpiA(title, "NORMAL.TPL") == 0 ||
           lstrcmpiA(title, normal.c_str()) == 0;
}

bool askSampleRateQuestion()
{
    return ShellMessageBox(MessageOwner(), LoadProgramString(IDS_CLIPBOARD_RATE_QUESTION).c_str(),
                           LoadProgramString(IDS_FILE_LOAD_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool confirmReplaceFile(const char* path)
{
    std::string text = std::string(path) + LoadProgramString(IDS_REPLACE_FILE);
    if (text.size() > 516)
        text.resize(516);
    return ShellMessageBox(MessageOwner(), text.c_str(), kFrameCaption,
                           MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

// Writes song as type through save; the song keeps its own FileType.
int writeSongFileThrough(CReplacingSave& save, CSeq* song, CSeq::FileType type)
{
    if (save.WritesNowhere())
        return FileSaveDeclined;
    CBufDiskFile file(kFileBuffer);
    if (!file.Open(save.WritePath(), CFile::OpenCreate))
        return CReplacingSave::FailedAsInUse() ? FileHeldOpen : CSeq::CannotOpen;
    const CSeq::FileType kept = song->GetFileType();
    song->SetFileType(type);
    int result = song->Save(file);
    song->SetFileType(kept);
    if (!file.Close() && result == CSeq::Ok)
        result = CSeq::WriteError;
    if (result != CSeq::Ok)
        return result;
    switch (save.Commit())
    {
    case CReplacingSave::Committed:
        return CSeq::Ok;
    case CReplacingSave::NotOnDisk:
        return CSeq::WriteError;
    case CReplacingSave::InUse:
        return FileHeldOpen;
    default:
        // The file there could not be replaced (read-only, a folder), as it
        // could not have been opened for writing.
        return CSeq::CannotOpen;
    }
}

// Writes song to path as type. The new file replaces one already at path
// only once it is whole; *oldFile tells what a failure left of such a file.
int writeSongFileAs(CSeq* song, const char* path, CSeq::FileType type, CReplacingSave::OldFile* oldFile)
{
    CReplacingSave save(path, AskWriteInPlace);
    const int result = writeSongFileThrough(save, song, type);
    *oldFile = save.FailureLeaves();
    return result;
}

// The file type a save type writes.
CSeq::FileType fileTypeOfSaveType(int type)
{
    switch (type)
    {
    case SaveOldFormat:
        return CSeq::WorkFileV2;
    case SaveMidi0:
        return CSeq::MidiFile0;
    case SaveMidi1:
        return CSeq::MidiFile1;
    case SaveRiffMidi0:
        return CSeq::RiffMidi0;
    case SaveRiffMidi1:
        return CSeq::RiffMidi1;
    default:
        return CSeq::WorkFile;
    }
}

// The older format embeds each clip's audio: clips whose files are missing
// would be saved as silence, which the user is asked to accept.
bool acceptOlderFormatSilence(CSeq* song)
{
    return AcceptSilenceForMissingAudio(song, LoadProgramString(IDS_OLDER_FORMAT_MISSING_AUDIO).c_str(),
                                        MessageOwner(), kFrameCaption);
}

void removeFileStats(CSeq* song)
{
    CSeqBag* bag = nullptr;
    if (song->GetBags()->Find(kFileStatsBag, &bag))
        song->GetBags()->Remove(bag, 1);
}

bool isMidiFileType(CSeq::FileType type)
{
    return type == CSeq::MidiFile0 || type == CSeq::MidiFile1 || type == CSeq::RiffMidi0 || type == CSeq::RiffMidi1;
}

// Whether a save of type writes the song file itself in the type the song
// takes (not a template, a bundle or a metafile, which have writers and
// rules of their own).
bool writesSongFileItself(int type)
{
    return type != SaveTemplate && type != SaveBundle && type != SaveMetafile;
}

// What a MIDI file of song would leave out (the text of it), 0 for
// nothing: the audio of its clips and, for the current song, the panels
// it keeps with its views.
UINT midiLeavesOut(CSeq* song, bool current)
{
    const bool audio = ClipboardSongHasAudio(song);
    const bool panels = current && HasLiveView(CMD_VIEW_PANEL);
    if (audio)
        return panels ? IDS_MIDI_LEAVES_BOTH : IDS_MIDI_LEAVES_AUDIO;
    return panels ? IDS_MIDI_LEAVES_PANELS : 0;
}

// The question before a MIDI file at path leaves out what (a string id):
// IDYES saves a work file instead, IDNO the MIDI file alone, IDCANCEL
// nothing. Yes, which keeps everything, is the default.
int askMidiLeavesOut(const char* path, UINT what)
{
    const char* slash = std::strrchr(path, '\\');
    const std::string thing = LoadProgramString(what);
    char text[1536] = "";
    std::snprintf(text, sizeof text, LoadProgramString(IDS_MIDI_LEAVES_OUT).c_str(), slash ? slash + 1 : path,
                  thing.c_str(), thing.c_str());
    ::MessageBeep(MB_ICONEXCLAMATION);
    return ShellMessageBox(MessageOwner(), text, kFrameCaption, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

// Where a save writes and what: the path, the save dialog's type (0: the
// song's own FileType) and the FileType the song takes once written.
struct SaveTarget
{
    char path[MAX_PATH];
    int type;
    CSeq::FileType newType;
};

// The save dialog over target (its path and type to start with); false
// when the user cancelled there or in a question that follows.
bool chooseSaveTarget(CSeq* song, SaveTarget& target)
{
    if (!RunSaveDialog(target.path, nullptr, &target.type))
        return false;
    RememberFolder(target.path);
    // Until the write has succeeded the song keeps the type of the file it
    // came from, so that a refused or failed save leaves File Save writing
    // what it did before.
    target.newType = song->GetFileType();
    if (target.type == SaveOldFormat && song->GetFileType() == CSeq::WorkFileV2)
    {
        const int format = AskSaveFormat();
        if (format < 0)
            return false;
        target.newType = format == 0 ? CSeq::WorkFile : CSeq::WorkFileV2;
    }
    else if (writesSongFileItself(target.type))
        target.newType = fileTypeOfSaveType(target.type);
    AddDefaultExtension(target.path, SaveTypeExtension(target.type), true);
    return !FileExists(target.path) || confirmReplaceFile(target.path);
}

// A work file of the same name (any extension replaced), to start the save
// dialog on when a MIDI file would leave something out.
void offerWorkFile(char* path, int* type)
{
    lstrcpynA(path, (PathWithoutExtension(path) + SaveTypeExtension(SaveNormal)).c_str(), MAX_PATH);
    *type = SaveNormal;
}

} // namespace

bool NewSongFromTemplate(const char* templateName)
{
    std::string folder = GetTemplateFolder();
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    std::string name;
    if (templateName)
        name = templateName;
    else if (!RunTemplateDialog(GetTemplateFolder(), &name))
        return false;
    folder += name;
    char path[MAX_PATH];
    lstrcpynA(path, folder.c_str(), MAX_PATH);
    AddDefaultExtension(path, ".tpl", true);
    OpenSongFile(path, true);
    ResetTakeCounter();
    return true;
}

bool OpenFileCommand(const char* path)
{
    if (path && *path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (::GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
            !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeLow == 0 && data.nFileSizeHigh == 0)
        {
            // An empty file becomes a new song that will be saved there.
            if (!QuerySaveChanges())
                return false;
            ChangeCounter = 0;
            NewSongFromTemplate("NORMAL.TPL");
            SetSongFileName(path);
            return true;
        }
    }
    return OpenSongFile(path, false);
}

bool OpenSongFile(const char* path, bool asTemplate)
{
    char file[MAX_PATH] = "";
    if (path)
    {
        if (!QuerySaveChanges())
            return false;
        lstrcpynA(file, path, MAX_PATH);
        PutLastFolderInFront(file);
        // A file that exists under the name given is opened as it is (a
        // ".mff" file from the recent list, a file dropped on the frame);
        // only a name without it gets the default extension.
        if (!FileExists(file))
            AddDefaultExtension(file, ".wrk", false);
    }
    else
    {
        const std::string inFolder = std::string(GetLastFolder()) + "\\" + GetSongFileName(SongFileName);
        if (!IsSongUntitled() && FileExists(inFolder.c_str()))
            lstrcpynA(file, GetSongFileName(SongFileName), MAX_PATH);
        if (!RunOpenDialog(file, nullptr))
            return false;
        RememberFolder(file);
        if (!QuerySaveChanges())
            return false;
    }

    CWaitCursor wait;
    bool asked = false;
    bool made = false;
    int result;
    do
    {
        // The current song stays until the new one is read; its sample
        // rate is given up for the read unless the clipboard holds audio.
        const bool clipboardAudio = ClipboardSongHasAudio(ClipboardSong.song);
        const long rate = CAudTransport::GetSampleRate();
        if (!clipboardAudio)
            CAudTransport::SetSampleRate(-1);

        bool fromBundle = false, cancelled = false, answeredYes = false;
        CSeq* song = CSeq::Create();
        result = song ? readSongFile(song, file, &fromBundle, &cancelled) : CSeq::OutOfMemory;
        switch (result)
        {
        case CSeq::AudioMissing:
            ErrorBoxId(IDS_AUDIO_FILES_MISSING);
            result = CSeq::Ok;
            break;
        case CSeq::LoopsTruncated:
            ErrorBoxId(IDS_LOOPS_NOT_EXPANDED);
            result = CSeq::Ok;
            break;
        case CSeq::EffectsLost:
            ErrorBoxId(IDS_EFFECTS_CLEARED);
            result = CSeq::Ok;
            break;
        case CSeq::ClipboardRateMismatch:
            // Asked once: a read that still finds another rate after the
            // clipboard was emptied cannot open, which also ends the loop.
            if (clipboardAudio && !asked && askSampleRateQuestion())
            {
                ClearClipboardSong();
                asked = answeredYes = true;
            }
            else
                result = CSeq::CannotOpen;
            break;
        default:
            break;
        }
        if (result != CSeq::Ok && song)
        {
            CSeq::Destroy(song);
            song = nullptr;
        }
        if (asTemplate)
            fillAuthorAndCopyright(song ? song : CurrentSeq);

        bool templateMissing = false;
        if (song)
        {
            CheckFileCreationDate(song);
            const bool titled = !asTemplate && !fromBundle;
            if (titled)
                AddRecentFile(file);
            ReleaseCurrentSong();
            CSeq* previous = SetCurrentSong(song, titled ? file : "", nullptr, true);
            if (previous && previous != song)
                CSeq::Destroy(previous);
            made = true;
        }
        else
        {
            // The kept song's rate again: a read that failed part way may
            // have fixed the rate of its first audio.
            if (rate > 0 && !clipboardAudio)
            {
                CAudTransport::SetSampleRate(-1);
                CAudTransport::SetSampleRate(rate);
            }
            // A template that cannot be read still gives a new (empty)
            // song; any other file leaves the current song as it was.
            if (asTemplate)
                CloseCurrentSong();
            templateMissing = asTemplate && result == CSeq::CannotOpen && isNormalTemplate(file);
            if (!templateMissing && !cancelled && !answeredYes)
                ReportFileResult(result, FileRead);
        }
        UpdateFileStats(CurrentSeq, false);
        if (templateMissing)
        {
            // Without its template a new song opens a staff view of all its
            // tracks; the tracks are selected only while that view opens.
            if (SelectAllSongTracks)
                SelectAllSongTracks(1);
            OpenAppView(CMD_VIEW_STAFF);
            if (SelectAllSongTracks)
                SelectAllSongTracks(0);
            if (TrackViewWindow)
                ::InvalidateRect(TrackViewWindow, nullptr, TRUE);
            ChangeCounter = 0;
            UpdateFrameTitle();
        }
        if (song)
        {
            if (GetIniInt(nullptr, "CachePatches", 1) != 0 && song->RequiresPatchCaching() && !song->CachePatches())
                ErrorBoxId(IDS_PATCH_CACHE_FAILED);
            // The song's auto-send banks go out now, under a progress box.
            SendAutoSendSysxBanks(1);
            if (fromBundle)
            {
                // A bundle's song has no file yet: it is a change to save.
                ++ChangeCounter;
                UpdateFrameTitle();
            }
        }
        ResetTakeCounter();
    } while (asked && result == CSeq::ClipboardRateMismatch);
    return made;
}

bool QuerySaveChanges()
{
    if (!ChangeCounter)
        return true;
    const std::string text = std::string(GetSongFileName(SongTitle)) + LoadProgramString(IDS_SAVE_CHANGES);
    ::MessageBeep(MB_ICONEXCLAMATION);
    switch (ShellMessageBox(MessageOwner(), text.c_str(), kFrameCaption, MB_YESNOCANCEL | MB_ICONEXCLAMATION))
    {
    case IDYES:
        return SaveSongFileAs(false, nullptr);
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool SaveSongFileAs(bool saveAs, const char* name)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return false;
    SaveTarget target = {"", 0, song->GetFileType()};
    // A script that names its file is never stopped by a question.
    const bool named = saveAs && name;
    if (named)
    {
        lstrcpynA(target.path, name, MAX_PATH);
        PutLastFolderInFront(target.path);
        AddDefaultExtension(target.path, ".wrk", false);
    }
    else if (saveAs || IsSongUntitled())
    {
        if (!IsSongUntitled())
            lstrcpynA(target.path, GetSongFileName(SongFileName), MAX_PATH);
        target.type = SaveTypeOfFileType(song->GetFileType());
        if (!chooseSaveTarget(song, target))
            return false;
    }
    else
    {
        if (song->GetFileType() == CSeq::WorkFileV2)
        {
            const int format = AskSaveFormat();
            if (format < 0)
                return false;
            if (format == 0)
                target.newType = CSeq::WorkFile;
        }
        lstrcpynA(target.path, GetSongFileName(SongFullPath), MAX_PATH);
    }
    // A MIDI file cannot hold the song's audio and panels: the user is told
    // and may save a work file (or a bundle) instead.
    const auto writesMidi = [&] { return writesSongFileItself(target.type) && isMidiFileType(target.newType); };
    const UINT leftOut = writesMidi() ? midiLeavesOut(song, true) : 0;
    while (!named && leftOut && writesMidi())
    {
        const int answer = askMidiLeavesOut(target.path, leftOut);
        if (answer == IDNO)
            break;
        if (answer != IDYES)
            return false;
        offerWorkFile(target.path, &target.type);
        if (!chooseSaveTarget(song, target))
            return false;
    }
    const bool midiLeftOut = leftOut && writesMidi();
    if (writesSongFileItself(target.type) && target.newType == CSeq::WorkFileV2 && !acceptOlderFormatSilence(song))
        return false;

    CWaitCursor wait;
    if (saveAs)
        removeFileStats(song);
    PrepareSongForSave();

    int result = CSeq::Ok;
    CReplacingSave::OldFile oldFile = CReplacingSave::NoOldFile;
    if (target.type == SaveBundle)
    {
        CBundleHost host;
        const BundleCommandResult written = WriteBundle(song, target.path, host, &oldFile);
        // A cancel anywhere in it is no save: a caller that asked whether
        // to save the song first keeps it.
        if (written == BundleCommandDeclined)
            return false;
        if (written == BundleCommandFailed)
            result = CSeq::WriteError;
    }
    else if (target.type == SaveMetafile)
    {
        // The MIDI file and the RealAudio file lie beside the metafile under
        // its name; the song keeps its own name and unsaved state.
        std::string midi, audio;
        MetafileCompanions(target.path, &midi, &audio);
        for (const std::string& companion : {midi, audio})
            if (FileExists(companion.c_str()) && !confirmReplaceFile(companion.c_str()))
                return false;
        // It shows its own failures.
        return SaveSongWithStreamAudio(song, target.path, midi.c_str(), audio.c_str()) != 0;
    }
    else
    {
        result = writeSongFileAs(song, target.path, target.type == SaveTemplate ? CSeq::WorkFile : target.newType,
                                 &oldFile);
        if (result == CSeq::Ok)
        {
            song->SetFileType(target.newType);
            SetSongFileName(target.path);
            AddRecentFile(target.path);
            // A MIDI file that left out the song's audio or panels holds
            // less than the song: it stays marked changed, so that closing
            // it asks again.
            if (!midiLeftOut)
                ChangeCounter = 0;
            else if (!ChangeCounter)
                ++ChangeCounter;
            UpdateFrameTitle();
        }
    }
    ReportFileNotSaved(result, target.path, oldFile);
    return result == CSeq::Ok;
}

bool LoadMergeFile(const char* path)
{
    char file[MAX_PATH] = "";
    if (path)
    {
        lstrcpynA(file, path, MAX_PATH);
        if (!FileExists(file))
            AddDefaultExtension(file, ".wrk", false);
    }
    else if (!RunOpenDialog(file, LoadProgramString(IDS_MERGE_CAPTION).c_str()))
        return false;
    RememberFolder(file);
    CWaitCursor wait;

    ClearClipboardSong();
    int result = CSeq::Ok;
    bool cancelled = false;
    if (CreateClipboardSong())
    {
        bool fromBundle = false;
        result = readSongFile(ClipboardSong.song, file, &fromBundle, &cancelled);
        if (result == CSeq::AudioMissing)
        {
            ErrorBoxId(IDS_AUDIO_FILES_MISSING);
            result = CSeq::Ok;
        }
    }
    else
        result = CSeq::OutOfMemory;
    if (result == CSeq::Ok)
    {
        ClipboardSong.hasTempoChanges = ClipboardSong.hasMeterChanges = true;
        NoteClipboardSongEnd();
        return true;
    }
    ClearClipboardSong();
    if (!cancelled)
        ReportFileResult(result, FileRead);
    return false;
}

bool ExtractClipboardSong(const char* path)
{
    CSeq* song = ClipboardSong.song;
    if (!song)
        return false;
    char file[MAX_PATH] = "";
    int type = SaveNormal;
    if (path)
    {
        lstrcpynA(file, path, MAX_PATH);
        PutLastFolderInFront(file);
        AddDefaultExtension(file, ".wrk", false);
        static const struct
        {
            const char* extension;
            int type;
        } kByExtension[] = {{".wrk", SaveNormal}, {".tpl", SaveTemplate}, {".bun", SaveBundle},
                            {".mid", SaveMidi1},  {".rmi", SaveRiffMidi1}};
        const char* dot = std::strrchr(file, '.');
        type = 0;
        for (const auto& entry : kByExtension)
            if (dot && lstrcmpiA(dot, entry.extension) == 0)
                type = entry.type;
        if (!type)
            return false;
    }
    else if (!RunSaveDialog(file, LoadProgramString(IDS_EXTRACT_CAPTION).c_str(), &type))
        return false;
    // A MIDI file cannot hold the clips' audio: the user is told and may
    // extract a work file (or a bundle) instead.
    const bool holdsAudio = ClipboardSongHasAudio(song);
    while (!path && holdsAudio && isMidiFileType(fileTypeOfSaveType(type)))
    {
        AddDefaultExtension(file, SaveTypeExtension(type), true);
        const int answer = askMidiLeavesOut(file, IDS_MIDI_LEAVES_AUDIO);
        if (answer == IDNO)
            break;
        if (answer != IDYES)
            return false;
        offerWorkFile(file, &type);
        if (!RunSaveDialog(file, LoadProgramString(IDS_EXTRACT_CAPTION).c_str(), &type))
            return false;
    }
    if (type == SaveMetafile)
        return false;
    RememberFolder(file);
    if (type != SaveTemplate && type != SaveBundle)
        song->SetFileType(fileTypeOfSaveType(type));
    AddDefaultExtension(file, SaveTypeExtension(type), true);
    if (FileExists(file) && !confirmReplaceFile(file))
        return false;
    if (type == SaveOldFormat && !acceptOlderFormatSilence(song))
        return false;

    CWaitCursor wait;
    int result;
    CReplacingSave::OldFile oldFile = CReplacingSave::NoOldFile;
    if (type == SaveBundle)
    {
        CBundleHost host;
        const BundleCommandResult written = WriteBundle(song, file, host, &oldFile);
        if (written == BundleCommandDeclined)
            return false;
        result = written == BundleCommandWritten ? CSeq::Ok : CSeq::WriteError;
    }
    else
        result = writeSongFileAs(song, file, type == SaveTemplate ? CSeq::WorkFile : song->GetFileType(), &oldFile);
    ReportFileNotSaved(result, file, oldFile);
    return result == CSeq::Ok;
}
