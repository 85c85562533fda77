// The fixture of the marker, meter/key and lyrics view tests: the grid
// tests' frame (sandbox, frame with MDI client, a new 480-tick song), the
// view types registered, tracks with notes, and the song saved as a MIDI
// file and read back on the host by midicsv.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/tests/HostShell.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "util/files/BufDiskFile.h"

class ListViewsFixture : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        m_oldCurrentTrack = CurrentTrackNumber;
        CurrentTrackNumber = [] { return 0; };
    }
    void TearDown() override
    {
        CurrentTrackNumber = m_oldCurrentTrack;
        GridTestFrame::TearDown();
    }

    // Track number with a clip of notes at the given ticks (a quarter note
    // long each, key 60).
    CTrack* MakeTrack(int number, const std::vector<long>& ticks)
    {
        CTrack* track = CTrack::Create(Song(), number);
        CStream* clip = CStream::Create(track, 4, CStream::RecordInTrack);
        for (long t : ticks)
        {
            CEvent note(CEvent::Note);
            note.SetKey(60);
            note.SetVel(100);
            note.SetTime(t);
            note.SetDur(240);
            clip->Append(note);
        }
        return track;
    }

    // The song saved as a Standard MIDI File and read by midicsv on the
    // host, the lines whose record type (third field) is one of types, as
    // "track,tick,type,rest" with the spaces after the commas removed.
    std::string Midicsv(const std::string& types)
    {
        const std::string folder = hostshell::TestDriveUnixFolder();
        if (folder.empty())
            return "no test drive";
        const std::string name = "listviews-" + std::to_string(::GetCurrentProcessId());
        {
            CBufDiskFile file;
            if (!file.Open(("T:\\" + name + ".mid").c_str(), CFile::OpenCreate))
                return "not written";
            CSeq::FileResult result = CSeq::Ok;
            WriteSmf1(file, Song(), result);
            file.Close();
            if (result != CSeq::Ok)
                return "not written";
        }
        const int status = hostshell::Run("midicsv " + name + ".mid | sed 's/, /,/g' | awk -F, '$3 ~ /^(" + types +
                                          ")$/' | tr -d '\\r' > " + name + ".txt");
        std::string lines = hostshell::ReadText("T:\\" + name + ".txt");
        ::DeleteFileA(("T:\\" + name + ".mid").c_str());
        ::DeleteFileA(("T:\\" + name + ".txt").c_str());
        return status == 0 ? lines : "midicsv failed";
    }

    // Runs the message loop until nothing is left in it (posted commands
    // of the views' list boxes).
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

private:
    int (*m_oldCurrentTrack)() = nullptr;
};
