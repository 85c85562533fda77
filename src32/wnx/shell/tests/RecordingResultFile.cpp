/*
 * Writes the song through the engine's own Save, then walks its tracks, streams and events to list
 * the notes. The list doesn't pass through the MIDI writer, so a fault there shows up as a
 * difference between the two files. Without the folder variable or a song, nothing is written.
 */
#include "src32/wnx/shell/tests/RecordingResultFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "util/files/BufDiskFile.h"

void SaveRecordingResult(CSeq* song)
{
    const char* folder = std::getenv("VLW_RECORDING_OUT");
    if (!folder || !*folder || !song)
        return;
    // This is null outside a running test, so call it from a test body.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = std::string(folder) + "\\" + test->test_suite_name() + "." + test->name();

    CBufDiskFile file(8192);
    ASSERT_TRUE(file.Open((base + ".mid").c_str(), CFile::OpenCreate));
    // Save takes its format from the song, so the type is changed for this save and then put back.
    const CSeq::FileType kept = song->GetFileType();
    song->SetFileType(CSeq::MidiFile1);
    EXPECT_EQ(CSeq::Ok, song->Save(file));
    song->SetFileType(kept);
    EXPECT_TRUE(file.Close());

    // A track's own channel stands for its events' channels in the file.
    std::vector<std::string> notes;
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CTrack* track = tracks->GetAt(t);
        for (int s = 0; s < track->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = track->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent& e = stream->GetAt(i);
                if (e.GetType() != CEvent::Note)
                    continue;
                const int chan = track->GetChan() >= 0 ? track->GetChan() : e.GetMidiChan();
                notes.push_back(std::to_string(e.GetTime()) + "," + std::to_string(chan) + "," +
                                std::to_string(e.GetKey()));
            }
        }
    }
    // Sorted as text, not by number: "1000,0,60" comes before "200,0,60". A list compared with
    // this one needs the same order.
    std::sort(notes.begin(), notes.end());
    std::ofstream list(base + ".notes", std::ios::binary);
    list << "division," << song->GetPPQ() << "\n";
    for (const std::string& note : notes)
        list << note << "\n";
}
