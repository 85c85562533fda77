// A song with audio for the user-run checks: a clip of the test's samples
// from the song's start on an audio track, and beside it, as in a song a
// person inserts a wave into, a MIDI track of a note on every beat. The wave
// file lies in a folder of the test's own, named after the process, and the
// song names it by its full path; the program that plays the song logs its
// MIDI there too, apart from the shared capture log that the step script
// compares with the example song.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

class UserRunClipSong
{
public:
    explicit UserRunClipSong(const std::string& name) : m_name(name)
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    ~UserRunClipSong()
    {
        ::DeleteFileA(WavePath().c_str());
        ::DeleteFileA(m_songPath.c_str());
        ::DeleteFileA(CaptureLogPath().c_str());
        ::RemoveDirectoryA(m_folder.c_str());
    }
    UserRunClipSong(const UserRunClipSong&) = delete;
    UserRunClipSong& operator=(const UserRunClipSong&) = delete;

    // The song at the timebase given (0: the song's own), the clip on track
    // 0 and on track 1 a note on each of the first beats beats (keys rising
    // by semitones within an octave), each held for ppq / heldDivisor ticks;
    // the caller may set its maps and save it. Null when it cannot be made.
    CSeq* Create(const std::vector<int16_t>& samples, long rate, int ppq, int beats, int heldDivisor)
    {
        if (!PictureTestWriteWave(WavePath(), samples, static_cast<uint32_t>(rate)))
            return nullptr;
        CRegion region;
        if (region.Init(WavePath().c_str()) != 1)
            return nullptr;
        region.GetFileRef()->SetExternal(TRUE);
        CAudEvent* clip = CAudEvent::Create();
        if (!clip || CAudEventImp::AllocImp(clip->GetImpRef()) != 1 || clip->GetImp()->PasteRegion(region, 0) != 1)
            return nullptr;
        CSeq* song = CSeq::Create();
        if (song && ppq > 0)
            song->SetPPQ(ppq);
        CTrack* track = song ? CTrack::Create(song, 0) : nullptr;
        CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
        if (!stream)
        {
            if (song)
                CSeq::Destroy(song);
            return nullptr;
        }
        track->SetPort(-1);
        CEvent event(clip);
        event.SetStartSample(song, 0);
        CTrack* tune = stream->Append(event) ? CTrack::Create(song, 1) : nullptr;
        CStream* notes = tune ? CStream::Create(tune, beats, CStream::RecordInTrack) : nullptr;
        if (!notes)
        {
            CSeq::Destroy(song);
            return nullptr;
        }
        for (int beat = 0; beat < beats; ++beat)
        {
            CEvent note(CEvent::Note);
            note.SetTime(static_cast<long>(beat) * song->GetPPQ());
            note.SetKey(KeyOfBeat(beat));
            note.SetVel(100);
            note.SetDur(static_cast<uint16_t>(song->GetPPQ() / heldDivisor));
            notes->InsertAt(notes->GetLength(), note);
        }
        return song;
    }

    // Saves the song as a work file (SaveProgramSong, which destroys it),
    // deleted with the folder; empty when it cannot be written.
    std::string Save(CSeq* song)
    {
        m_songPath = SaveProgramSong(song, m_name.c_str());
        return m_songPath;
    }

    static int KeyOfBeat(int beat) { return 60 + beat % 12; }
    std::string CaptureLogPath() const { return m_folder + "\\capture.log"; }

private:
    std::string WavePath() const { return m_folder + "\\clip.wav"; }
    std::string m_name;
    std::string m_folder;
    std::string m_songPath;
};
