#include "src32/wnx/shell/file/CurrentSong.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/effects/soundfont/SoundFontSupport.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/SongViewHooks.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

CSeq* SetCurrentSong(CSeq* song, const char* name, HWND sender, bool showInfo)
{
    CSeq* previous = CurrentSeq;
    CurrentSeq = song;
    // Times typed and shown are read against the new song's resolution and
    // meters before any view or dialog asks.
    SetValueSong(song);
    if (song != previous)
        ResetAutoPunch();
    SetSongFileName(name);
    if (song)
    {
        if (song->GetClockSource() != CSeq::ClockAudio)
            song->SetClockSource(CSeq::ClockInternal);
        if (song->GetTempoMap())
            song->GetTempoMap()->SetFrameOffset(0);
        // A song opened for editing never sends machine control on its own.
        CSeqOutputProps output = *song->GetOutputProps();
        output.m_bMmcOn = 0;
        song->SetOutputProps(output);
    }
    ChangeCounter = 0;
    UpdateFrameTitle();
    UpdateAllViews(sender, HINT_SONG_NEW, 0);
    ViewsAfterLoad();
    // A song saved with its information view open opens it again.
    if (showInfo && song && song->GetCommentsPopupOnFileOpen() && !IsAppViewOpen(CMD_FILE_INFO) && FrameWindow)
        ::PostMessageA(FrameWindow, WM_COMMAND, CMD_FILE_INFO, 0);
    if (song && !g_bPlaying)
        CTransport::SetPlaySeq(song);
    // The song's SoundFont banks replace the previous song's.
    if (song)
        LoadSongSoundFonts(name, song);
    return previous;
}

void ReleaseCurrentSong(bool resetSampleRate)
{
    UpdateAllViews(nullptr, HINT_SONG_CLOSED, 0);
    ClearUndoHistory();
    CSeq* empty = CSeq::Create();
    // The engine lets go of the old song before it is destroyed.
    CTransport::SetPlaySeq(empty);
    // Nothing reads times against the old song once it is gone.
    SetValueSong(empty);
    if (CurrentSeq && CurrentSeq != empty)
    {
        ForgetSongWindowData(CurrentSeq);
        CSeq::Destroy(CurrentSeq);
    }
    CurrentSeq = empty;
    CAudioRecordMapper::ClearAll();
    // Audio waiting on the clipboard keeps the sample rate; otherwise the
    // next song chooses it.
    if (resetSampleRate && !ClipboardSongHasAudio(ClipboardSong.song))
        CAudTransport::SetSampleRate(-1);
}

void CloseCurrentSong()
{
    ReleaseCurrentSong(true);
    ChangeCounter = 0;
    SetSongFileName(nullptr);
}
